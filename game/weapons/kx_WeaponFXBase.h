// kx_WeaponFXBase: the contract of a weapon's fire effect (muzzle flash and the like).
#pragma once

#include "game/core/kx_Behaviour.h"

class kx_WeaponFXBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void PlayFireFX() = 0;
};
