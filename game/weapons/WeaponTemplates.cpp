// WeaponTemplates: the bullet and impact recipes, the pools of a match scene and the weapon objects.
#include "game/weapons/WeaponTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPooling.h"
#include "game/player/ShakerPresent.h"
#include "game/player/kx_AnimatorReloadEvent.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_DropCaller.h"
#include "game/weapons/kx_GrenadeLauncher.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_GunPickUp.h"
#include "game/weapons/kx_GunPickUpManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "game/weapons/kx_PlayerClassLoadout.h"
#include "game/weapons/kx_SniperScope.h"
#include "game/weapons/kx_WeaponAnimation.h"
#include "game/weapons/kx_WeaponFX.h"
#include "game/weapons/kx_WeaponMovements.h"

namespace Zarn::Content {

namespace {
// The remote characters' root layer when no configuration is cached yet (content/GameData.json).
constexpr std::uint32_t kDefaultRemoteRootMask = 1u << 9;
constexpr std::string_view kImpactTemplatePrefix = "Impact_";
constexpr std::string_view kImpactPools[] = {"decal",  "decalm",  "decalw", "decalc",
                                             "decals", "decalwt", "blood"};
// The marker over a fallen team mate (the health managers' kDeathIconPoolName pool): its template
// and how long it shows.
constexpr std::string_view kDeathIconTemplate = "DeathIcon";
constexpr float kDeathIconSeconds = 3.0f;
constexpr int kDeathIconPoolSize = 10;
const engine::Vec3 kWeaponOffset{0.15f, -0.15f, 0.3f};
const engine::Vec3 kMuzzleOffset{0.0f, 0.03f, 0.45f};
// Where a remote body holds its weapon model, from its root, and the model's left-hand grip.
const engine::Vec3 kThirdPersonHandOffset{0.2f, 1.35f, 0.35f};
const engine::Vec3 kLeftHandGripOffset{0.0f, -0.02f, 0.25f};
constexpr std::string_view kLeftHandGripName = "LeftHandGrip";
constexpr std::string_view kGrenadeInHandName = "GrenadeInHand";
constexpr std::string_view kMuzzleSmokeName = "MuzzleSmoke";
// How fast a weapon moves into and out of its aiming pose (the step of the pose blend per second).
constexpr float kAimSpeed = 8.0f;
// The model of a first-person weapon: what the sprint pose turns, lowered and swung aside.
constexpr std::string_view kWeaponModelName = "Model";
constexpr engine::Vec3 kSprintPosition{0.06f, -0.04f, 0.0f};
constexpr engine::Vec3 kSprintRotation{10.0f, -35.0f, 0.0f};
constexpr engine::Vec3 kReloadSprintPosition{0.02f, -0.06f, 0.0f};
constexpr engine::Vec3 kReloadSprintRotation{15.0f, -10.0f, 0.0f};
const engine::Vec3 kPickUpSize{0.7f, 0.15f, 0.25f};
constexpr float kPickUpTriggerRadius = 0.8f;
constexpr std::string_view kPickUpTriggerName = "PickUpArea";
constexpr std::string_view kAssaultLoadout = "Loadouts/Assault";
constexpr std::string_view kReconLoadout = "Loadouts/Recon";
constexpr std::string_view kSupportLoadout = "Loadouts/Support";
constexpr std::string_view kEngineerLoadout = "Loadouts/Engineer";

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

// A weapon lying in the level: a solid body that falls and lands, with a trigger around it that the
// player walks into.
engine::GameObject* BuildWeaponPickUp(engine::World& world, const std::string& name, int gunId) {
    engine::GameObject* object = world.CreateGameObject(name);
    object->AddComponent<engine::BoxCollider>()->SetSize(kPickUpSize);
    object->AddComponent<engine::Rigidbody>()->SetMass(3.0f);
    auto* pickUp = object->AddComponent<kx_GunPickUp>();
    pickUp->GunID = gunId;
    pickUp->m_DetectMode = DetectMode::Trigger;
    engine::GameObject* area = world.CreateGameObject(std::string(kPickUpTriggerName));
    area->transform()->SetParent(object->transform(), false);
    auto* trigger = area->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kPickUpTriggerRadius);
    trigger->SetIsTrigger(true);
    return object;
}

// The supply-drop caller: a small rigid marker the throw pushes, which calls the drop where it lands.
engine::GameObject* BuildDropCaller(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kDropCallerTemplate));
    object->AddComponent<engine::SphereCollider>()->SetRadius(0.06f);
    object->AddComponent<engine::Rigidbody>()->SetMass(1.0f);
    object->AddComponent<kx_DropCaller>();
    return object;
}

// A muzzle effect object below the muzzle; the weapon's fire effect shows one set and hides the other.
engine::ParticleSystem* MuzzleEffect(engine::World& world, engine::Transform* muzzle, std::string_view name) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->transform()->SetParent(muzzle, false);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->SetDuration(0.1f);
    particles->SetLoop(false);
    particles->SetPlayOnAwake(false);
    return particles;
}

// Firearms flash at the muzzle: the full set carries a second burst (smoke), the phones' set one flash.
void AddFireEffects(engine::World& world, kx_Gun& gun, engine::Transform* muzzle) {
    auto* fx = gun.gameObject()->AddComponent<kx_WeaponFX>();
    fx->highFxParticles.emplace_back(MuzzleEffect(world, muzzle, kHighFxName));
    fx->highFxParticles.emplace_back(MuzzleEffect(world, muzzle, kMuzzleSmokeName));
    fx->lowFxParticles.emplace_back(MuzzleEffect(world, muzzle, kLowFxName));
    gun.weaponFX.Reset(fx);
}

// The sniper's sight: its model would block the view through the scope, so scoping in hides it.
void AddSniperScope(engine::World& world, engine::GameObject& weapon, engine::GameObject* model) {
    auto* scope = weapon.AddComponent<kx_SniperScope>();
    scope->scopeTexture = world.resources().Load<engine::Sprite>(kSniperScopeSprite);
    scope->OnScopeDisable.emplace_back(model);
}

engine::GameObject* BuildImpact(engine::World& world, std::string_view pool) {
    engine::GameObject* object = world.CreateGameObject(engine::Str(kImpactTemplatePrefix, pool));
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->SetDuration(0.5f);
    return object;
}

// The animator controller content of each weapon family.
std::string_view WeaponAnimatorFor(GunType type) {
    switch (type) {
        case GunType::Shotgun:
        case GunType::Sniper:
            return kShellLoadedAnimator;
        case GunType::Knife:
            return kKnifeAnimator;
        case GunType::Grenade:
            return kGrenadeAnimator;
        default:
            return kFirearmAnimator;
    }
}

std::shared_ptr<engine::AnimationClip> ClipOf(const engine::AnimatorController& controller,
                                              std::string_view state) {
    if (controller.layers().empty()) return nullptr;
    const engine::AnimatorControllerLayer& base = controller.layers().front();
    const int i = base.FindState(engine::AnimatorHash(state));
    return i >= 0 ? base.states[static_cast<std::size_t>(i)].clip : nullptr;
}

// The weapon's animator with its family's controller, and the animation that reads the clip lengths
// from the same states it plays.
void AddWeaponAnimation(engine::GameObject& weapon, GunType type) {
    namespace N = Zarn::WeaponAnimationNames;
    auto* animator = weapon.AddComponent<engine::Animator>();
    auto* animation = weapon.AddComponent<kx_WeaponAnimation>();
    animation->m_AnimationType = AnimationType::Animator;
    // Automatic fire spans the fire state over the shot interval, so the clip keeps pace with the rate.
    animation->fireBlendMethod = type == GunType::Machinegun || type == GunType::Burst
                                     ? FireBlendMethod::FireRate
                                     : FireBlendMethod::FireSpeed;
    if (!animator->SetController(WeaponAnimatorFor(type))) return;
    const engine::AnimatorController& controller = *animator->runtimeAnimatorController();
    animation->DrawName = ClipOf(controller, N::Draw);
    animation->TakeOut = ClipOf(controller, N::Hide);
    animation->SoloFireClip = ClipOf(controller, N::Fire);
    animation->FireAimAnimation = ClipOf(controller, N::AimFire);
    animation->QuickFireAnim = ClipOf(controller, N::QuickFire);
    animation->ReloadName = ClipOf(controller, N::Reload);
    animation->StartReloadAnim = ClipOf(controller, N::StartReload);
    animation->InsertAnim = ClipOf(controller, N::Insert);
    animation->AfterReloadAnim = ClipOf(controller, N::EndReload);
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
            gun.bulletsPerClip = 1;
            gun.CanAuto = gun.CanSemi = false;
            break;
        case GunType::Grenade:
            gun.bulletsPerClip = 1;
            gun.numberOfClips = 2;
            gun.maxNumberOfClips = 4;
            gun.grenade = std::string(kHandGrenadeTemplate);
            // The throw pushes with 22 x speed forward and 33 x drop factor up: about 22 m/s and
            // 4 m/s on the 0.4 kg grenade.
            gun.bulletSpeed = 0.4f;
            gun.bulletDropFactor = 0.05f;
            gun.CanAuto = gun.CanSemi = false;
            break;
        case GunType::Launcher:
            // One shell in the tube; each leaves as its own copy of the shell template. The shell's
            // push is an impulse of the speed: 40 m/s on the 0.25 kg shell.
            gun.bulletsPerClip = 1;
            gun.numberOfClips = 6;
            gun.maxNumberOfClips = 10;
            gun.bulletInstanceMethod = BulletInstanceMethod::Instanced;
            gun.bulletPrefab = std::string(kLauncherGrenadeTemplate);
            gun.bulletSpeed = 10.0f;
            gun.CanAuto = gun.CanSemi = false;
            break;
        default:
            break;
    }
}
}  // namespace

void RegisterWeaponTemplates(engine::World& world) {
    world.resources().RegisterTemplate(std::string(kBulletTemplate), BuildBullet);
    RegisterProjectileTemplates(world);
    world.resources().RegisterTemplate(std::string(kDropCallerTemplate), BuildDropCaller);
    kx_AnimatorReloadEvent::Register(world);
    for (std::string_view pool : kImpactPools) {
        world.resources().RegisterTemplate(engine::Str(kImpactTemplatePrefix, pool),
                                           [pool](engine::World& w) { return BuildImpact(w, pool); });
    }
    world.resources().RegisterTemplate(std::string(kDeathIconTemplate), [](engine::World& w) {
        engine::GameObject* object = w.CreateGameObject(std::string(kDeathIconTemplate));
        object->AddComponent<engine::ParticleSystem>()->SetDuration(kDeathIconSeconds);
        return object;
    });
}

void BuildWeaponPickUps(engine::World& world) {
    if (kx_GameData* data = kx_GameData::Instance()) {
        for (std::size_t id = 0; id < data->AllWeapons.size(); ++id) {
            const std::string name = data->AllWeapons[id].PickUpPrefab;
            if (name.empty()) continue;
            const int gunId = static_cast<int>(id);
            world.resources().RegisterTemplate(
                name, [name, gunId](engine::World& w) { return BuildWeaponPickUp(w, name, gunId); });
        }
    }
    world.CreateGameObject(std::string(kPickUpManagerObjectName))->AddComponent<kx_GunPickUpManager>();
}

void BuildObjectPool(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kObjectPoolingObjectName));
    auto* pooling = object->AddComponent<kx_ObjectPooling>();
    pooling->pooledPrefabs.push_back({"bullet", std::string(kBulletTemplate), kBulletPoolSize});
    for (std::string_view pool : kImpactPools) {
        const int size = pool == kBloodEffectName ? kBloodPoolSize : kImpactPoolSize;
        pooling->pooledPrefabs.push_back({std::string(pool), engine::Str(kImpactTemplatePrefix, pool), size});
    }
    pooling->pooledPrefabs.push_back(
        {std::string(kDeathIconPoolName), std::string(kDeathIconTemplate), kDeathIconPoolSize});
}

kx_GunManager* BuildFirstPersonWeapons(engine::World& world, engine::Transform* camera) {
    engine::GameObject* holder = world.CreateGameObject(std::string(kWeaponHolderName));
    holder->transform()->SetParent(camera, false);
    holder->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    std::vector<engine::Ref<kx_Gun>> guns;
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
        // Before the weapon, so the animator is ready when the weapon's draw plays on it.
        AddWeaponAnimation(*weapon, info.Type);
        auto* gun = weapon->AddComponent<kx_Gun>();
        engine::GameObject* model = world.CreateGameObject(std::string(kWeaponModelName));
        model->transform()->SetParent(weapon->transform(), false);
        auto* movements = model->AddComponent<kx_WeaponMovements>();
        movements->moveTo = kSprintPosition;
        movements->rotateTo = kSprintRotation;
        movements->moveToReload = kReloadSprintPosition;
        movements->rotateToReload = kReloadSprintRotation;
        gun->GunID = static_cast<int>(id);
        gun->muzzlePoint.Reset(muzzle->transform());
        gun->shakerPresent = fireShake;
        gun->AimSmooth = kAimSpeed;
        Tune(*gun, info.Type);
        if (info.Type == GunType::Launcher) {
            gun->customWeapon.Reset(weapon->AddComponent<kx_GrenadeLauncher>());
            gun->muzzleFlash.Reset(MuzzleEffect(world, muzzle->transform(), kHighFxName));
        } else if (info.Type != GunType::Knife && info.Type != GunType::Grenade) {
            AddFireEffects(world, *gun, muzzle->transform());
        }
        if (info.Type == GunType::Sniper) AddSniperScope(world, *weapon, model);
        guns.emplace_back(gun);
    }
    // The slot manager wakes after every weapon exists, so it builds its loadout from all of them.
    auto* manager = holder->AddComponent<kx_GunManager>();
    manager->AllGuns = std::move(guns);
    engine::Resources& resources = world.resources();
    manager->m_AssaultClass = resources.Load<kx_PlayerClassLoadout>(kAssaultLoadout);
    manager->m_ReconClass = resources.Load<kx_PlayerClassLoadout>(kReconLoadout);
    manager->m_SupportClass = resources.Load<kx_PlayerClassLoadout>(kSupportLoadout);
    manager->m_EngineerClass = resources.Load<kx_PlayerClassLoadout>(kEngineerLoadout);
    return manager;
}

std::vector<kx_NetworkGun*> BuildThirdPersonWeapons(engine::World& world, engine::Transform* parent,
                                                    const kx_GunManager* manager) {
    std::vector<kx_NetworkGun*> models;
    if (!manager) return models;
    engine::GameObject* holder = world.CreateGameObject(std::string(kNetGunsName));
    holder->transform()->SetParent(parent, false);
    holder->transform()->SetLocalPosition(kThirdPersonHandOffset);
    for (const auto& ref : manager->AllGuns) {
        kx_Gun* gun = ref.Get();
        if (!gun) continue;
        engine::GameObject* model = world.CreateGameObject(gun->gameObject()->name());
        // Hidden until the body holds it, so nothing wakes before the owner's weapon is known.
        model->SetActive(false);
        model->transform()->SetParent(holder->transform(), false);
        auto* networkGun = model->AddComponent<kx_NetworkGun>();
        networkGun->LocalGun.Reset(gun);
        engine::GameObject* grip = world.CreateGameObject(std::string(kLeftHandGripName));
        grip->transform()->SetParent(model->transform(), false);
        grip->transform()->SetLocalPosition(kLeftHandGripOffset);
        networkGun->LeftHandPosition.Reset(grip->transform());
        const GunType type = gun->Info().Type;
        if (type == GunType::Grenade) {
            networkGun->Bullet = gun->grenade;
            engine::GameObject* inHand = world.CreateGameObject(std::string(kGrenadeInHandName));
            inHand->transform()->SetParent(model->transform(), false);
            networkGun->DesactiveOnOffAmmo.Reset(inHand);
        } else if (type != GunType::Knife) {
            engine::GameObject* flash = world.CreateGameObject(std::string(kMuzzleName));
            flash->transform()->SetParent(model->transform(), false);
            flash->transform()->SetLocalPosition(kMuzzleOffset);
            networkGun->MuzzleFlash.Reset(flash->AddComponent<engine::ParticleSystem>());
        }
        models.push_back(networkGun);
    }
    return models;
}

}  // namespace Zarn::Content
