// kx_PlayerIK: the body's look, foot placement and weapon-hand IK, and the custom arm handler it may defer
// to.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/physics/Physics.h"
#include "game/player/kx_PlayerIKBase.h"

namespace engine {
// Declares the body IK component and the handler that can stand in for its arm pass. Tuning values
// are public for the editor, while the eased weights and the look point are private state carried
// from one animator pass to the next and exposed through read-only getters. Init fills the private
// references from the character's hub, and the animator passes then read them.
class Animator;
}
class kx_PlayerAnimationsBase;
class kx_PlayerReferences;

struct BodyBoneIK {
    engine::Ref<engine::Transform> Target;
    engine::AvatarIKGoal avatarIK = engine::AvatarIKGoal::LeftHand;
    float Weight = 1.0f;
    bool DoPosition = true;
    bool DoRotation = true;
    // Works as a request, not as a level: above zero it makes the handler raise Weight to 1 and is
    // then reset to 0.
    float WeightTarget = 0.0f;
    engine::Vec3 PositionOffset = engine::Vec3::Zero();
    int offsetType = 0;  // 1: add the offset; 2: along the target's right axis; 3: against it
};

// Replaces the arm IK while set: each entry drives one goal toward its target, easing its weight in.
class kx_BodyIKHandler {
public:
    std::vector<BodyBoneIK> allBones;
    // The handler writes its goals here; while this is empty its OnAnimatorIK does nothing.
    engine::Ref<engine::Animator> m_animator;

    void OnAnimatorIK(float deltaTime);
};

class kx_PlayerIK : public kx_PlayerIKBase {
public:
    // Share of the remaining way per second, not a speed: the look point slows down as it nears
    // the target.
    static constexpr float kLookRate = 8.0f;
    static constexpr float kFootGainRate = 10.0f;
    static constexpr float kFootLossRate = 4.0f;
    static constexpr float kHandRate = 6.0f;
    static constexpr float kAimRate = 7.0f;
    // The sight position pulls the right hand at half strength at most, so the animated pose still
    // counts while aiming.
    static constexpr float kAimWeight = 0.5f;
    static constexpr float kStillSpeed = 0.1f;

    // Editor data.
    engine::Ref<engine::Transform> Target;
    float Weight = 1.0f;
    float Body = 0.3f;
    float Head = 0.8f;
    float Eyes = 1.0f;
    float Clamp = 0.5f;
    float Lerp = 8.0f;  // kept for the editor; the look rate is fixed
    engine::Vec3 HandOffset = engine::Vec3::Zero();
    // A point in the head bone's local space, so the aiming hand moves with the head.
    engine::Vec3 AimSightPosition = engine::Vec3(0.02f, 0.19f, 0.02f);
    bool useFootPlacement = true;
    std::uint32_t FootLayers = engine::Physics::DefaultRaycastLayers;
    float FootHeight = 0.43f;
    float TerrainOffset = 0.13f;
    // The knee hints are in the local space of this component's transform and turn with it.
    engine::Vec3 leftKneeTarget = engine::Vec3(-0.1f, 0.5f, 0.3f);
    engine::Vec3 rightKneeTarget = engine::Vec3(0.1f, 0.5f, 0.3f);
    engine::Vec3 leftFeetRotationOffset = engine::Vec3::Zero();
    engine::Vec3 rightFeetRotationOffset = engine::Vec3::Zero();
    bool debugFootGizmos = true;                      // editor drawing only
    // The pointer is used unchecked beyond null, so it has to be cleared before the handler is
    // destroyed.
    kx_BodyIKHandler* CustomArmsIKHandler = nullptr;  // owned by whoever sets it

    engine::Transform* HeadLookTarget() override;
    void SetHeadLookTarget(engine::Transform* target) override;
    bool IsCustomHeadTarget() const { return isCustomHeadTarget_; }
    void Init() override;

    void Awake() override;
    void OnAnimatorIK(int layer) override;

    float LeftFootWeight() const { return footWeights_[0]; }
    float RightFootWeight() const { return footWeights_[1]; }
    float RightHandRotationWeight() const { return rightHandWeight_; }
    float LeftHandWeight() const { return leftHandWeight_; }
    float AimWeight() const { return aimWeight_; }
    const engine::Vec3& LookPoint() const { return lookPoint_; }

private:
    void HeadLook(engine::Animator& animator);
    void Feet(engine::Animator& animator);
    void PlaceFoot(engine::Animator& animator, int foot);
    void Arms(engine::Animator& animator);
    void FollowLeftHandGrip(engine::Transform* grip);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<kx_PlayerAnimationsBase> body_;
    engine::Ref<kx_PlayerReferences> references_;
    engine::Ref<engine::Transform> customTarget_;
    engine::Ref<engine::Transform> head_;
    engine::Ref<engine::Transform> rightUpperArm_;
    engine::Ref<engine::Transform> feet_[2];
    engine::Ref<engine::Transform> leftArmTarget_;
    engine::Ref<engine::Transform> leftHandSource_;
    bool isCustomHeadTarget_ = false;
    bool lookStarted_ = false;
    // World-space point written by HeadLook and read by Arms.
    engine::Vec3 lookPoint_ = engine::Vec3::Zero();
    float rightHandWeight_ = 1.0f;
    float leftHandWeight_ = 1.0f;
    float aimWeight_ = 0.0f;
    float footWeights_[2] = {0.0f, 0.0f};
    // Taken once per OnAnimatorIK call and shared by its steps.
    float deltaTime_ = 0.02f;
};
