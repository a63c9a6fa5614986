// kx_PlayerRagdoll: the body's limb bodies, kinematic while the character lives, released as a ragdoll on
// death.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/player/kx_PlayerRagdollBase.h"

namespace engine {
class Rigidbody;
}
class kx_PlayerReferences;

class kx_PlayerRagdoll : public kx_PlayerRagdollBase {
public:
    static constexpr float kExplosionForce = 875.0f;
    static constexpr float kExplosionRadius = 7.0f;
    // The pose is settled by running the animator fast for a few seconds before the release.
    static constexpr float kPoseAnimatorSpeed = 5.0f;
    static constexpr int kPoseSteps = 4;

    // Editor data.
    bool ApplyVelocityToRagdoll = true;
    engine::Ref<kx_PlayerReferences> playerReferences;
    engine::Ref<engine::Transform> RightHand;
    engine::Ref<engine::Transform> PelvisBone;
    std::vector<engine::Ref<engine::Collider>> playerColliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidBodys;

    // Set-up tool: gathers the limb bodies and colliders under this object and the bones.
    void SetUpHitBoxes();
    void GetRequireBones();

    void Awake() override;
    void Update() override;

    void Ragdolled(const RagdollInfo& info) override;
    void SetLocalRagdoll(const RagdollInfo& info) override;
    void SetActiveRagdollPhysics(bool active) override;
    void SetKinematic(bool kinematic);
    void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) override;
    void IgnorePlayerCollider() override;
    // Pushes every limb away from `center`. A body takes one push per blast: the death of a blast's
    // victim and the blast itself may each ask, in either order, within a few frames.
    void AddExplosionPush(const engine::Vec3& center) override;
    static constexpr float kPushWindow = 0.5f;  // seconds in which a second push is the same blast

    bool IsRagdolled() const { return ragdolled_; }

private:
    const std::vector<engine::Collider*>& AllChildColliders();
    // The limbs never touch the character they came from (its capsule and hit boxes).
    void IgnoreOwnCharacter();
    engine::Vec3 ReleaseVelocity(const RagdollInfo& info, const engine::Vec3& bodyVelocity) const;

    std::vector<engine::Collider*> allColliders_;
    bool collidersGathered_ = false;
    bool ragdolled_ = false;
    float lastPushTime_ = -1.0f;
    engine::Ref<engine::Collider> ignoredMover_;
};
