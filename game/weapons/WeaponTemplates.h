// WeaponTemplates: the recipes of the bullet and its impact effects, the match scene's pools, and the
// first-person weapon objects of the character template.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Transform;
class World;
}  // namespace engine
class kx_GunManager;
class kx_NetworkGun;

namespace Zarn::Content {

inline constexpr std::string_view kBulletTemplate = "Bullet";
inline constexpr std::string_view kObjectPoolingObjectName = "Object Pooling";
inline constexpr std::string_view kWeaponHolderName = "Weapons";
inline constexpr std::string_view kMuzzleName = "Muzzle";
inline constexpr std::string_view kHandGrenadeTemplate = "HandGrenade";
inline constexpr std::string_view kPickUpManagerObjectName = "Pick Up Manager";
inline constexpr std::string_view kNetGunsName = "NetGuns";
// The thrown supply-drop caller of the throw kits.
inline constexpr std::string_view kDropCallerTemplate = "DropCaller";
inline constexpr std::string_view kSniperScopeSprite = "Sprites/SniperScope";
inline constexpr std::string_view kHighFxName = "MuzzleFxHigh";
inline constexpr std::string_view kLowFxName = "MuzzleFxLow";
// Animator controller content of the first-person weapons, by family.
inline constexpr std::string_view kFirearmAnimator = "WeaponAnimators/Firearm";
inline constexpr std::string_view kShellLoadedAnimator = "WeaponAnimators/ShellLoaded";
inline constexpr std::string_view kKnifeAnimator = "WeaponAnimators/Knife";
inline constexpr std::string_view kGrenadeAnimator = "WeaponAnimators/Grenade";
// Bullets in flight across every shooter of a peer; the ring takes back the oldest beyond this.
inline constexpr int kBulletPoolSize = 120;
inline constexpr int kImpactPoolSize = 20;
inline constexpr int kBloodPoolSize = 30;

// Registers "Bullet", the hand grenade, the drop caller, one effect template per impact pool, the team
// mate's death icon and the weapons' animator state behaviours.
void RegisterWeaponTemplates(engine::World& world);
// The pick-up template of every configured weapon (its PickUpPrefab name) and the scene's pick-up
// manager; called by the match scene recipe, once the configuration is loaded.
void BuildWeaponPickUps(engine::World& world);
// The scene's object pool with the bullet, impact and death icon pools; called by the match scene
// recipe.
void BuildObjectPool(engine::World& world);
// One inactive weapon object per configured weapon, under a "Weapons" holder below `camera`, and the
// weapon slot manager on the holder, which chooses which is active; null without a configuration.
kx_GunManager* BuildFirstPersonWeapons(engine::World& world, engine::Transform* camera);

// One hidden third-person model per first-person weapon of `manager`, under a "NetGuns" holder below
// `parent` (the character's remote objects), each mirroring its weapon; the player's network
// synchronisation shows the one the owner holds.
std::vector<kx_NetworkGun*> BuildThirdPersonWeapons(engine::World& world, engine::Transform* parent,
                                                    const kx_GunManager* manager);

}  // namespace Zarn::Content
