// ProjectileTemplates: the projectile, blast, fire and smoke recipes.
#include "game/weapons/ProjectileTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/MapLayout.h"
#include "game/player/ShakerPresent.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_BulletDecal.h"
#include "game/weapons/kx_BulletDecalList.h"
#include "game/weapons/kx_BulletDecalManager.h"
#include "game/weapons/kx_DamageArea.h"
#include "game/weapons/kx_ExplosionDamage.h"
#include "game/weapons/kx_ExplosionPoint.h"
#include "game/weapons/kx_GrenadeLauncherProjectile.h"
#include "game/weapons/kx_Projectile.h"

namespace Zarn::Content {

namespace {
constexpr int kSmokeFuse = 2;
constexpr float kSmokeSeconds = 12.0f;
constexpr float kBlastSeconds = 3.0f;  // the blast object stays half of it

// The body shared by the hand-thrown projectiles and the launcher shell: tag, small solid sphere
// and rigid body. Callers add the component that decides when it bursts.
engine::GameObject* Thrown(engine::World& world, std::string_view name, float mass) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->SetTag(std::string(kProjectileTag));
    object->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    object->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return object;
}

// Common recipe for grenade, fire bomb and smoke, which differ only in the arguments. The effect
// is stored as a template name, so building a projectile does not build its blast, fire or cloud.
engine::GameObject* BuildThrown(engine::World& world, std::string_view name, ProjectileType type,
                                ExplosionMethod method, int fuse, std::string_view effect) {
    // The mass sets the throw speed, since the push is an impulse: the 22 x 0.4 = 8.8 forward push
    // tuned for the hand grenade gives 8.8 / 0.4 = 22 m/s. A heavier body would fly slower.
    engine::GameObject* object = Thrown(world, name, 0.4f);
    auto* projectile = object->AddComponent<kx_Projectile>();
    projectile->m_Type = type;
    projectile->explosionMethod = method;
    // Whole seconds, meant for the Timer method: 3 for the hand grenade and 2 for smoke. The fire
    // bomb passes 0 because it goes off by OnCollision.
    projectile->TimeToExploit = fuse;
    projectile->explosion = std::string(effect);
    return object;
}

engine::GameObject* BuildLauncherGrenade(engine::World& world) {
    engine::GameObject* object = Thrown(world, kLauncherGrenadeTemplate, 0.25f);
    object->AddComponent<kx_GrenadeLauncherProjectile>()->explosionPrefab =
        std::string(kLauncherExplosionTemplate);
    return object;
}

// One recipe for the grenade, launcher and level blasts; type, damage and radius are what tell
// them apart. The damage itself is left to the kx_ExplosionDamage component configured here.
engine::GameObject* BuildExplosion(engine::World& world, std::string_view name, ExplosionType type,
                                   float damage, float radius) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    // One second of particles fits inside the object's life of half kBlastSeconds, 1.5 s. A longer
    // effect needs a larger kBlastSeconds too, or it is cut off.
    object->AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
    object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    auto* blast = object->AddComponent<kx_ExplosionDamage>();
    blast->explosionType = type;
    blast->explosionDamage = damage;
    blast->explosionRadius = radius;
    blast->DisappearIn = kBlastSeconds;
    blast->shakerPresent =
        world.resources().Load<Zarn::Core::Motion::ShakerPresent>(Zarn::Core::Motion::kExplosionShakePreset);
    return object;
}

engine::GameObject* BuildFireArea(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kFireAreaTemplate));
    object->SetLayer(engine::Physics::IgnoreRaycastLayer);  // shots and blasts pass through flames
    auto* volume = object->AddComponent<engine::SphereCollider>();
    volume->SetRadius(kFireAreaRadius);
    // As a trigger the volume reports who is inside without blocking them, so players can walk
    // into and out of the fire.
    volume->SetIsTrigger(true);
    // On a kinematic body the volume is tested against movers every step, so a player standing still
    // where the fire lands is caught too.
    object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The flames and the damage area's BurnOut below share one constant, which keeps what is seen
    // and what hurts in step. A full burn amounts to 5 x 8 = 40 damage.
    object->AddComponent<engine::ParticleSystem>()->SetDuration(kFireBurnSeconds);
    auto* area = object->AddComponent<kx_DamageArea>();
    area->m_Type = AreaType::Repeting;
    area->Damage = kFireDamagePerSecond;
    area->BurnOut = kFireBurnSeconds;
    return object;
}

// The cloud has no behaviour component to end it, so the recipe schedules its removal itself. The
// 12 s start when the object is built, not when it is first shown, so a cloud built ahead of use
// would lose part of its time.
engine::GameObject* BuildSmokeCloud(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kSmokeCloudTemplate));
    object->AddComponent<engine::ParticleSystem>()->SetDuration(kSmokeSeconds);
    world.Destroy(object, kSmokeSeconds);
    return object;
}
engine::GameObject* BuildBulletDecal(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kBulletDecalTemplate));
    // Flattened along local z to an eighth of its width, so the hole lies as a thin plate on the
    // surface that local z points through.
    object->transform()->SetLocalScale({0.08f, 0.08f, 0.01f});
    // The renderer is added in the argument and bound at once, so the decal holds its own renderer
    // when the recipe returns.
    object->AddComponent<kx_BulletDecal>()->meshRender.Reset(object->AddComponent<engine::MeshRenderer>());
    return object;
}
}  // namespace

// Already has the signature RegisterTemplate takes, so it can be registered directly under another
// template name; the object it builds is still named after kHandGrenadeTemplate.
engine::GameObject* BuildHandGrenade(engine::World& world) {
    return BuildThrown(world, kHandGrenadeTemplate, ProjectileType::Grenade, ExplosionMethod::Timer,
                       kHandGrenadeFuse, kGrenadeExplosionTemplate);
}

// Hands the resources one builder per template name. Lambdas fix the extra arguments of the shared
// recipes, and capture nothing because they get the world when called. Projectiles come before the
// effects they name, which works because the link between them is a string.
void RegisterProjectileTemplates(engine::World& world) {
    engine::Resources& r = world.resources();
    r.RegisterTemplate(std::string(kHandGrenadeTemplate), BuildHandGrenade);
    r.RegisterTemplate(std::string(kFireBombTemplate), [](engine::World& w) {
        return BuildThrown(w, kFireBombTemplate, ProjectileType::Molotov, ExplosionMethod::OnCollision, 0,
                           kFireAreaTemplate);
    });
    r.RegisterTemplate(std::string(kSmokeGrenadeTemplate), [](engine::World& w) {
        return BuildThrown(w, kSmokeGrenadeTemplate, ProjectileType::Smoke, ExplosionMethod::Timer,
                           kSmokeFuse, kSmokeCloudTemplate);
    });
    r.RegisterTemplate(std::string(kLauncherGrenadeTemplate), BuildLauncherGrenade);
    // The hand grenade and launcher blasts share the 7 m radius and differ in damage, 100 against
    // 110, so a change to kGrenadeRadius affects both weapons.
    r.RegisterTemplate(std::string(kGrenadeExplosionTemplate), [](engine::World& w) {
        return BuildExplosion(w, kGrenadeExplosionTemplate, ExplosionType::Normal, 100.0f, kGrenadeRadius);
    });
    r.RegisterTemplate(std::string(kLauncherExplosionTemplate), [](engine::World& w) {
        return BuildExplosion(w, kLauncherExplosionTemplate, ExplosionType::Normal, 110.0f, kGrenadeRadius);
    });
    r.RegisterTemplate(std::string(kLevelExplosionTemplate), [](engine::World& w) {
        return BuildExplosion(w, kLevelExplosionTemplate, ExplosionType::Level, kLevelExplosionDamage,
                              kLevelExplosionRadius);
    });
    r.RegisterTemplate(std::string(kFireAreaTemplate), BuildFireArea);
    r.RegisterTemplate(std::string(kSmokeCloudTemplate), BuildSmokeCloud);
    r.RegisterTemplate(std::string(kBulletDecalTemplate), BuildBulletDecal);
}

// A map without hazards gets no parent object either. Otherwise each entry becomes a child
// numbered from 0 in map order: two entries give "Level Explosion 0" and "Level Explosion 1".
void BuildLevelExplosions(engine::World& world, const MapLayout& map) {
    if (map.explosions.empty()) return;
    engine::GameObject* parent = world.CreateGameObject(std::string(kLevelExplosionsObjectName));
    int index = 0;
    for (const MapLayout::Explosion& entry : map.explosions) {
        engine::GameObject* object = world.CreateGameObject(engine::Str("Level Explosion ", index++));
        object->transform()->SetParent(parent->transform(), false);
        // Parent first, position second: the map's coordinates are applied last, so attaching
        // cannot shift the point afterwards.
        object->transform()->SetPosition(MapLayout::ToVec3(entry.position));
        auto* point = object->AddComponent<kx_ExplosionPoint>();
        // The point stores the blast's template name and the map's own interval; damage and radius
        // come from the level blast recipe, the same for every hazard.
        point->explosion = std::string(kLevelExplosionTemplate);
        point->interval = entry.interval;
    }
}

// Creates the manager but no holes: it is given the hole's template by name, which
// RegisterProjectileTemplates registers, and the decal list as a loaded asset.
void BuildBulletDecals(engine::World& world) {
    auto* manager =
        world.CreateGameObject(std::string(kBulletDecalsObjectName))->AddComponent<kx_BulletDecalManager>();
    manager->decalPrefab = std::string(kBulletDecalTemplate);
    manager->decalList =
        world.resources().Load<Zarn::Internal::Scriptables::kx_BulletDecalList>(kBulletDecalListAsset);
}

}  // namespace Zarn::Content
