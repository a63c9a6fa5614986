// ProjectileTemplates: the recipes of the thrown and launched projectiles and of what they leave (the
// grenade blasts, the level blast, the fire area, the smoke cloud), and of the bullet-hole decals.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine
class MapLayout;

namespace Zarn::Content {

inline constexpr std::string_view kFireBombTemplate = "FireBomb";
inline constexpr std::string_view kSmokeGrenadeTemplate = "SmokeGrenade";
inline constexpr std::string_view kLauncherGrenadeTemplate = "LauncherGrenade";
inline constexpr std::string_view kGrenadeExplosionTemplate = "GrenadeExplosion";
inline constexpr std::string_view kLauncherExplosionTemplate = "LauncherExplosion";
inline constexpr std::string_view kLevelExplosionTemplate = "LevelExplosion";
inline constexpr std::string_view kFireAreaTemplate = "FireArea";
inline constexpr std::string_view kSmokeCloudTemplate = "SmokeCloud";
inline constexpr std::string_view kLevelExplosionsObjectName = "Level Explosions";
inline constexpr std::string_view kBulletDecalTemplate = "BulletDecal";
inline constexpr std::string_view kBulletDecalsObjectName = "Bullet Decals";
inline constexpr std::string_view kBulletDecalListAsset = "BulletDecals";

// Hand grenade: a 3 s fuse, a 7 m blast. Fire bomb: bursts on impact into a 2.5 m fire that burns
// 5 a second for 8 s. Smoke: a 2 s fuse, a cloud for 12 s. Launcher shell: a blast at first contact.
inline constexpr int kHandGrenadeFuse = 3;
inline constexpr float kGrenadeRadius = 7.0f;
inline constexpr float kFireAreaRadius = 2.5f;
inline constexpr int kFireDamagePerSecond = 5;
inline constexpr float kFireBurnSeconds = 8.0f;
inline constexpr float kLevelExplosionDamage = 60.0f;
inline constexpr float kLevelExplosionRadius = 5.0f;

// The hand grenade's recipe, for whoever throws the same grenade under a template of its own.
engine::GameObject* BuildHandGrenade(engine::World& world);
// Registers every template above and the hand grenade ("HandGrenade").
void RegisterProjectileTemplates(engine::World& world);
// One explosion point per hazard of the map, under "Level Explosions"; called by the match scene.
void BuildLevelExplosions(engine::World& world, const MapLayout& map);
// The scene's decal manager with its ring of "BulletDecal" holes; called by the match scene.
void BuildBulletDecals(engine::World& world);

}  // namespace Zarn::Content
