// Gun fixture: a character root with a camera, a started slot manager as weapon holder, recording
// bullets from a recording pool, and the times of the weapon's shots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/EventHub.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_ProjectileBase.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

using engine::Vec3;

class RecordingProjectile : public kx_ProjectileBase {
public:
    std::vector<ShotParams> shots;
    void InitProjectile(const ShotParams& shot) override { shots.push_back(shot); }
};

// Hands out a fresh recording projectile for every request and remembers where it was placed.
class RecordingPool : public kx_ObjectPoolingBase {
public:
    struct Request {
        std::string name;
        Vec3 position;
        engine::Ref<RecordingProjectile> projectile;
    };
    std::vector<Request> requests;
    engine::GameObject* Instantiate(std::string_view name, const Vec3& position,
                                    const engine::Quat& rotation) override {
        engine::GameObject* object = world().CreateGameObject(std::string(name));
        object->transform()->SetPositionAndRotation(position, rotation);
        auto* projectile = object->AddComponent<RecordingProjectile>();
        requests.push_back({std::string(name), position, engine::Ref<RecordingProjectile>(projectile)});
        return object;
    }
};

class StartedGunManager : public kx_GunManagerBase {
public:
    int GetCurrentGunID() override { return 0; }
    void SetInfinityAmmoToAllEquippeds(bool) override {}
};

// A character root with a camera at the origin looking along +z; the gun sits under the slot
// manager, which is the weapon holder, with its muzzle half a metre ahead of the camera.
class GunTest : public EngineTest {
protected:
    void SetUp() override {
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        touch = world().CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
        pool = world().CreateGameObject("Pool")->AddComponent<RecordingPool>();
        engine::GameObject* root = world().CreateGameObject("Player");
        references = root->AddComponent<kx_PlayerReferences>();
        engine::GameObject* eye = world().CreateGameObject("PlayerCamera");
        eye->transform()->SetParent(root->transform(), false);
        references->playerCamera.Reset(eye->AddComponent<engine::Camera>());
        engine::GameObject* holder = world().CreateGameObject("Weapons");
        holder->transform()->SetParent(eye->transform(), false);
        manager = holder->AddComponent<StartedGunManager>();
        manager->SetisGameStarted(true);
        fired = std::make_shared<std::vector<float>>();
        EventHub::LocalWeaponFired().Add([f = fired](int) { f->push_back(engine::Time::time()); });
    }

    // An inactive weapon object, so its fields can be set before it initialises.
    kx_Gun* MakeGun(GunType type, float fireRate) {
        weapon = world().CreateGameObject("Gun");
        weapon->SetActive(false);
        weapon->transform()->SetParent(manager->transform(), false);
        muzzle = world().CreateGameObject("Muzzle");
        muzzle->transform()->SetParent(weapon->transform(), false);
        muzzle->transform()->SetLocalPosition({0.2f, -0.2f, 0.5f});
        kx_Gun* gun = weapon->AddComponent<kx_Gun>();
        gun->muzzlePoint.Reset(muzzle->transform());
        gun->Info().Type = type;
        gun->Info().FireRate = fireRate;
        gun->bulletsPerClip = 1000;
        return gun;
    }
    kx_Gun* Draw(kx_Gun* gun) {
        weapon->SetActive(true);
        return gun;
    }

    kx_TouchHelper* touch = nullptr;
    RecordingPool* pool = nullptr;
    kx_PlayerReferences* references = nullptr;
    StartedGunManager* manager = nullptr;
    engine::GameObject* weapon = nullptr;
    engine::GameObject* muzzle = nullptr;
    std::shared_ptr<std::vector<float>> fired;
};

}  // namespace zarn::test
