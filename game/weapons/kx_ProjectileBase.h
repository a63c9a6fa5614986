// kx_ProjectileBase: the contract of whatever a weapon launches with a shot record (bullets, grenades).
#pragma once

#include "game/core/kx_Behaviour.h"
#include "game/weapons/ShotParams.h"

class kx_ProjectileBase : public Zarn::Internal::kx_Behaviour {
public:
    // Starts a flight from the object's current pose. The projectile keeps its own copy of the
    // record: the weapon refills the same record for its next shot while this one is still flying.
    virtual void InitProjectile(const ShotParams& shot) = 0;
};
