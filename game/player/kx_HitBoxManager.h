// kx_HitBoxManager: the set of a character's hit boxes and the road from them to its health owner.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/HumanBodyBones.h"
#include "game/weapons/DamageInfo.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class Transform;
}  // namespace engine

class kx_HitBoxBase;
class kx_PlayerHealthManagerBase;

inline constexpr std::string_view kNotRagdolledLog = "This player has not been ragdolled yet.";
inline constexpr std::string_view kBoneWithoutColliderLogStart = "The bone: ";
inline constexpr std::string_view kBoneWithoutColliderLogEnd = " doesn't have a collider.";
// Every part but the head deals the base damage.
inline constexpr float kHeadDamageMultiplier = 5.0f;

// floor(multiplier x damage), saturated to the int range so that a huge multiplier cannot overflow.
int ScaleHitBoxDamage(int damage, float multiplier);

// Until a body animation moves the bones, the hit boxes follow the mover's capsule: while it is
// lowered (crouching, sliding) each box keeps its standing place scaled by the capsule's height over
// its standing height, so a shot above a crouching head misses it.
class kx_HitBoxManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<kx_HitBoxBase>> hitBoxes;
    bool managerPerSegments = true;
    engine::Ref<kx_PlayerHealthManagerBase> healthManager;
    // The capsule followed; the one on the same object when not set.
    engine::Ref<engine::CharacterController> bodyCapsule;

    void Start() override;
    void LateUpdate() override;

    void OnHit(const DamageInfo& info, kx_HitBoxBase* hitBox);

    // Rebuilds the list from the animator's humanoid bones (legs, spine, arms, head).
    void SetupHitboxes(engine::Animator* animator);
    void AddHitBox(engine::HumanBodyBones bone, engine::Animator* animator);
    // The same for a collider known without an animator (the character template's parts). Null
    // collider: a warning, nothing added. Returns the hit box, existing or new.
    kx_HitBoxBase* AddHitBox(engine::HumanBodyBones bone, engine::Collider* collider);

    // Places every hit box for a capsule of this height (the standing places at the standing height).
    void FollowCapsuleHeight(float height);

private:
    struct StandingPlace {
        engine::Ref<engine::Transform> box;
        engine::Vec3 localPosition;
    };
    void TakeStandingPlaces();

    std::vector<StandingPlace> standing_;
    float standingHeight_ = 0;
    float followedHeight_ = 0;
};
