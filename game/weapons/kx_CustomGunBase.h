// kx_CustomGunBase: the contract of a weapon whose fire logic replaces the built-in one.
#pragma once

#include "game/core/kx_Behaviour.h"
#include "net/Value.h"

class kx_Gun;
class kx_NetworkGunBase;

class kx_CustomGunBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void OnFireDown() = 0;
    // Called once when the weapon it belongs to is set up.
    virtual void Initialitate(kx_Gun* /*gun*/) {}
    // Replays the owner's shot on a remote body's model from the table the owner sent.
    virtual void TPFire(kx_NetworkGunBase* /*gun*/, const net::Table& /*table*/) {}
};
