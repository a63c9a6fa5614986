// kx_GunPickUpBase: the contract of a weapon lying in the level: which weapon, its ammunition, its life.
#pragma once

#include "game/core/kx_Behaviour.h"
#include "game/core/kx_GunInfo.h"
#include "game/weapons/kx_GunPickUpManagerBase.h"

class kx_GunPickUpBase : public Zarn::Internal::kx_Behaviour {
public:
    int GunID = 0;
    // Clips counts whole magazines, Bullets the rounds in the magazine, whatever the game's unit.
    AmmoInformation Ammunition;
    bool AutoDestroy = true;

    // The configured definition of GunID, or a default one when the identifier is unknown.
    const kx_GunInfo& GunInfo();

    virtual void DestroyAfter(float seconds) = 0;
    virtual void PickUp() = 0;

private:
    bool looked_ = false;
    kx_GunInfo info_;
};
