// IDamageable: the interface of whatever a bullet, blade or blast can hurt (hit boxes, breakables).
#pragma once

#include "game/weapons/DamageInfo.h"

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ReceiveDamage(DamageInfo info) = 0;
};
