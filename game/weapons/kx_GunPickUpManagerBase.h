// kx_GunPickUpManagerBase: the contract of the scene's weapon pick-up service: throws and pick-ups.
#pragma once

#include <array>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_GunPickUpBase;

struct AmmoInformation {
    int Bullets = 0;
    int Clips = 0;
};

// Ammo is [0] magazines and [1] rounds in the magazine; the reserve always travels in magazines.
struct ThrowGunRequest {
    int GunID = 0;
    engine::Vec3 Origin;
    engine::Vec3 Direction;
    std::array<int, 2> Ammo{0, 0};
    bool AutoDestroy = true;
};

struct PickUpRequest {
    std::string Name;
    int GunID = 0;
    AmmoInformation Ammunition;
};

class kx_GunPickUpManagerBase : public kx_NetHelper {
public:
    static kx_GunPickUpManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_GunPickUpManagerBase>();
    }

    virtual void ThrowGun(const ThrowGunRequest& request) = 0;
    virtual void SendPickUp(const PickUpRequest& request) = 0;

    // The pick-up the local player entered last.
    engine::Ref<kx_GunPickUpBase> LastTrigger;
};
