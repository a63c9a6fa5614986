// HumanBody: the recipe of the human character's third-person body (bones, limbs, animator, IK, ragdoll).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
class kx_PlayerReferences;

namespace Zarn::Content {

inline constexpr std::string_view kBodyName = "Body";
inline constexpr std::string_view kLeftArmTargetName = "LeftArmTarget";
inline constexpr std::string_view kHeadLookTargetName = "HeadLookTarget";
// How far ahead of the head target the body's look target sits, in metres.
inline constexpr float kLookAhead = 10.0f;

// The body under `parent` (the remote objects): humanoid bones mapped on its animator, whose
// controller is the shipped human one; the limbs carry kinematic rigid bodies and disabled colliders
// for the ragdoll. The IK looks at a target ahead of `headTarget` (none without one). The body
// animation, IK and ragdoll are wired into `references`; the body wakes once they are.
engine::GameObject* BuildHumanBody(engine::World& world, engine::Transform* parent,
                                   engine::Transform* headTarget, kx_PlayerReferences& references);

}  // namespace Zarn::Content
