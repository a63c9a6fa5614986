// CharacterParts: the names, layer and hit boxes that every character (human or bot) is built from.
#pragma once

#include <array>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
class kx_HitBoxManager;

namespace Zarn::Content {

// The names the configuration gives the realistic character pair (Realistic_Player1 and 2): both
// teams play the same human; the team travels as the character's instantiation data.
inline constexpr std::array<std::string_view, 2> kHumanCharacterTemplates = {"Realistic_Player1",
                                                                             "Realistic_Player2"};
// The layer hit boxes sit on; other components filter hits by its name.
inline constexpr std::string_view kPlayerLayerName = "Player";
inline constexpr int kPlayerLayer = 10;
inline constexpr std::string_view kBodyPartTag = "BodyPart";

inline constexpr std::string_view kLocalObjectsName = "LocalObjects";
inline constexpr std::string_view kRemoteObjectsName = "RemoteObjects";
inline constexpr std::string_view kHeadRootName = "HeadRoot";
inline constexpr std::string_view kCameraMotionName = "CameraMotion";
inline constexpr std::string_view kCameraShakerName = "CameraShaker";
inline constexpr std::string_view kPlayerCameraName = "PlayerCamera";
inline constexpr std::string_view kWeaponCameraName = "WeaponCamera";
inline constexpr std::string_view kWeaponSwayName = "WeaponSway";
inline constexpr std::string_view kWeaponBobName = "WeaponBob";
inline constexpr std::string_view kAimPositionName = "AimPosition";
inline constexpr std::string_view kFlagPositionName = "FlagPosition";
inline constexpr std::string_view kHeadTargetName = "HeadTarget";
inline constexpr std::string_view kHitBoxesName = "HitBoxes";
inline constexpr std::string_view kFootstepsName = "Footsteps";

// A new object under `parent` at a local position; characters and bots build their trees with it.
engine::GameObject* CreateChild(engine::World& world, std::string_view name, engine::Transform* parent,
                                const engine::Vec3& localPosition = engine::Vec3::Zero());
// The humanoid's trigger hit boxes (head, body, legs) under a new "HitBoxes" child of `parent`, on the
// "Player" layer and tagged "BodyPart": triggers, so the character's own mover never stands on them,
// while shots (which hit triggers) find them.
engine::Transform* BuildHitBoxes(engine::World& world, engine::Transform* parent);
// Registers every part under `hitBoxes` whose name is a humanoid bone with the manager, in build order.
void RegisterHitBoxes(kx_HitBoxManager& manager, engine::Transform* hitBoxes);

}  // namespace Zarn::Content
