// kx_CustomGunBase: the contract of a weapon whose fire logic replaces the built-in one.
#pragma once

#include "game/core/kx_Behaviour.h"

class kx_CustomGunBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void OnFireDown() = 0;
};
