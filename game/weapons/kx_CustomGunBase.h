// kx_CustomGunBase: the contract of a weapon whose fire logic replaces the built-in one.
#pragma once

#include "game/core/kx_Behaviour.h"

class kx_Gun;

class kx_CustomGunBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void OnFireDown() = 0;
    // Called once when the weapon it belongs to is set up.
    virtual void Initialitate(kx_Gun* /*gun*/) {}
};
