// WeaponTemplates: the bullet and impact recipes, the pools of a match scene and the weapon objects.
#include "game/weapons/WeaponTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPooling.h"
#include "game/player/ShakerPresent.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_Gun.h"

namespace Zarn::Content {

namespace {
// The remote characters' root layer when no configuration is cached yet (content/GameData.json).
constexpr std::uint32_t kDefaultRemoteRootMask = 1u << 9;
constexpr std::string_view kImpactTemplatePrefix = "Impact_";
constexpr std::string_view kImpactPools[] = {"decal",  "decalm",  "decalw", "decalc",
                                             "decals", "decalwt", "blood"};
const engine::Vec3 kWeaponOffset{0.15f, -0.15f, 0.3f};
const engine::Vec3 kMuzzleOffset{0.0f, 0.03f, 0.45f};

// A bullet flies through remote characters' mover capsules to the hit boxes inside them; the
// local root layer is left out per shot (IgnoreLocalPlayer).
std::uint32_t BulletHittableLayers() {
    std::uint32_t remoteRoot = kDefaultRemoteRootMask;
    if (kx_GameData::isDataCached()) {
        if (auto* layers = kx_GameData::TagsAndLayerSettings()) remoteRoot = layers->RemotePlayerRootLayer;
    }
    return engine::Physics::DefaultRaycastLayers & ~remoteRoot;
}

engine::GameObject* BuildBullet(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kBulletTemplate));
    auto* bullet = object->AddComponent<kx_Bullet>();
    bullet->HittableLayers = BulletHittableLayers();
    return object;
}

engine::GameObject* BuildImpact(engine::World& world, std::string_view pool) {
    engine::GameObject* object = world.CreateGameObject(engine::Str(kImpactTemplatePrefix, pool));
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->SetDuration(0.5f);
    return object;
}

// Per type values the configuration does not carry.
void Tune(kx_Gun& gun, GunType type) {
    switch (type) {
        case GunType::Shotgun:
            gun.bulletsPerClip = 8;
            gun.pelletsPerShot = 10;
            gun.spreadMinMax = {3, 6};
            gun.CanAuto = gun.CanSemi = false;
            break;
        case GunType::Sniper:
            gun.bulletsPerClip = 5;
            gun.bulletSpeed = 600;
            gun.spreadMinMax = {0.2f, 1};
            gun.CanAuto = gun.CanSemi = false;
            break;
        case GunType::Pistol:
            gun.bulletsPerClip = 15;
            gun.CanAuto = gun.CanSemi = false;
            break;
        case GunType::Burst:
            gun.bulletsPerClip = 30;
            break;
        case GunType::Machinegun:
            gun.bulletsPerClip = 30;
            break;
        case GunType::Knife:
        case GunType::Grenade:
            gun.bulletsPerClip = 1;
            gun.CanAuto = gun.CanSemi = false;
            break;
        default:
            break;
    }
}
}  // namespace

void RegisterWeaponTemplates(engine::World& world) {
    world.resources().RegisterTemplate(std::string(kBulletTemplate), BuildBullet);
    for (std::string_view pool : kImpactPools) {
        world.resources().RegisterTemplate(engine::Str(kImpactTemplatePrefix, pool),
                                           [pool](engine::World& w) { return BuildImpact(w, pool); });
    }
}

void BuildObjectPool(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kObjectPoolingObjectName));
    auto* pooling = object->AddComponent<kx_ObjectPooling>();
    pooling->pooledPrefabs.push_back({"bullet", std::string(kBulletTemplate), kBulletPoolSize});
    for (std::string_view pool : kImpactPools) {
        const int size = pool == kBloodEffectName ? kBloodPoolSize : kImpactPoolSize;
        pooling->pooledPrefabs.push_back({std::string(pool), engine::Str(kImpactTemplatePrefix, pool), size});
    }
}

void BuildFirstPersonWeapons(engine::World& world, engine::Transform* camera) {
    engine::GameObject* holder = world.CreateGameObject(std::string(kWeaponHolderName));
    holder->transform()->SetParent(camera, false);
    kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    // One preset for every gun: its run-time state lives on the preset, so a shot restarts the shake.
    auto fireShake =
        world.resources().Load<Zarn::Core::Motion::ShakerPresent>(Zarn::Core::Motion::kFireShakePreset);
    for (std::size_t id = 0; id < data->AllWeapons.size(); ++id) {
        const kx_GunInfo& info = data->AllWeapons[id];
        engine::GameObject* weapon = world.CreateGameObject(info.Name);
        // Inactive before anything is added, so nothing wakes until the slot manager draws it.
        weapon->SetActive(false);
        weapon->transform()->SetParent(holder->transform(), false);
        weapon->transform()->SetLocalPosition(kWeaponOffset);
        weapon->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        engine::GameObject* muzzle = world.CreateGameObject(std::string(kMuzzleName));
        muzzle->transform()->SetParent(weapon->transform(), false);
        muzzle->transform()->SetLocalPosition(kMuzzleOffset);
        auto* gun = weapon->AddComponent<kx_Gun>();
        gun->GunID = static_cast<int>(id);
        gun->muzzlePoint.Reset(muzzle->transform());
        gun->shakerPresent = fireShake;
        Tune(*gun, info.Type);
    }
}

}  // namespace Zarn::Content
