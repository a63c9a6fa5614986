// kx_PlayerIK: head look and foot placement on the base layer, weapon grip and aim on the upper body.
#include "game/player/kx_PlayerIK.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_NetworkGunBase.h"

namespace {
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Mathf::Clamp01;
using engine::Mathf::MoveTowards;

// Poses the body in two animator passes. The base-layer pass turns the head toward an eased look
// point and plants the feet on the floor found by a downward ray; the next layer's pass places the
// hands on the held gun. The arms read the look point that the head pass left behind, so layer 0
// has to run before layer 1 for the right hand to aim at the current point. Each hand and foot
// eases through its own weight, which is kept between passes. Init fills the references all of
// this depends on, and without an animator or a look target a pass does nothing.
constexpr AvatarIKGoal kFootGoals[2] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot};
constexpr AvatarIKHint kKneeHints[2] = {AvatarIKHint::LeftKnee, AvatarIKHint::RightKnee};
}  // namespace

// Entries without a live target are skipped and write nothing to the animator in this pass. Two
// entries for the same goal would overwrite each other, the later one in the list winning.
void kx_BodyIKHandler::OnAnimatorIK(float deltaTime) {
    engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    for (BodyBoneIK& bone : allBones) {
        engine::Transform* target = bone.Target.Get();
        if (!target) continue;
        if (bone.WeightTarget > 0.0f) {
            // Any positive WeightTarget only starts the ease: Weight climbs by one per second up
            // to 1, whatever the value was, and the request is then cleared. From 0 with 0.02 s
            // passes that takes about 50 passes.
            bone.Weight = MoveTowards(bone.Weight, 1.0f, deltaTime);
            if (bone.Weight >= 1.0f) bone.WeightTarget = 0.0f;
        }
        if (bone.DoPosition) {
            engine::Vec3 position = target->position();
            // Type 1 adds the offset along the world axes, while 2 and 3 use only its x along the
            // target's own right axis. With x = 0.1 and a target facing backwards, so that its
            // right is world -x, type 1 moves the goal to +x and type 2 to -x.
            switch (bone.offsetType) {
                case 1:
                    position = position + bone.PositionOffset;
                    break;
                case 2:
                    position = position + target->right() * bone.PositionOffset.x;
                    break;
                case 3:
                    position = position - target->right() * bone.PositionOffset.x;
                    break;
                default:
                    break;
            }
            animator->SetIKPositionWeight(bone.avatarIK, bone.Weight);
            animator->SetIKPosition(bone.avatarIK, position);
        }
        if (bone.DoRotation) {
            animator->SetIKRotationWeight(bone.avatarIK, bone.Weight);
            animator->SetIKRotation(bone.avatarIK, target->rotation());
        }
    }
}

// Besides choosing the target, this clears the custom flag once the custom target is gone, so
// IsCustomHeadTarget is brought up to date by the next call here. The result is null when neither
// target exists.
engine::Transform* kx_PlayerIK::HeadLookTarget() {
    if (engine::Transform* custom = customTarget_.Get()) return custom;
    isCustomHeadTarget_ = false;
    return Target.Get();
}

// Passing null drops the custom target, and the look returns to Target.
void kx_PlayerIK::SetHeadLookTarget(engine::Transform* target) {
    isCustomHeadTarget_ = target != nullptr;
    customTarget_.Reset(target);
}

void kx_PlayerIK::Awake() {
    kx_PlayerIKBase::Awake();
    Init();
}

// Each early return leaves the later references as they were, so a body without a references hub
// or an animator gets no bones and OnAnimatorIK stays idle.
void kx_PlayerIK::Init() {
    references_.Reset(GetComponentInParent<kx_PlayerReferences>(true));
    kx_PlayerReferences* refs = references_.Get();
    if (!refs) return;
    body_.Reset(refs->playerAnimations.Get());
    animator_.Reset(refs->PlayerAnimator());
    leftArmTarget_.Reset(refs->leftArmTarget.Get());
    engine::Animator* animator = animator_.Get();
    if (!animator) return;
    head_.Reset(animator->GetBoneTransform(engine::HumanBodyBones::Head));
    rightUpperArm_.Reset(animator->GetBoneTransform(engine::HumanBodyBones::RightUpperArm));
    // The foot bones are looked up only if placement is on at this moment. Turning it on later
    // needs another Init, since PlaceFoot treats a missing bone like a missed ray and lets the
    // foot go.
    if (useFootPlacement) {
        feet_[0].Reset(animator->GetBoneTransform(engine::HumanBodyBones::LeftFoot));
        feet_[1].Reset(animator->GetBoneTransform(engine::HumanBodyBones::RightFoot));
    }
}

void kx_PlayerIK::OnAnimatorIK(int layer) {
    engine::Animator* animator = animator_.Get();
    // HeadLook dereferences the target without a check of its own and relies on this one.
    if (!animator || !HeadLookTarget()) return;
    deltaTime_ = engine::Time::deltaTime();
    if (layer == 0) {
        HeadLook(*animator);
        Feet(*animator);
    } else if (layer == 1) {
        Arms(*animator);
    }
}

void kx_PlayerIK::HeadLook(engine::Animator& animator) {
    animator.SetLookAtWeight(Weight, Body, Head, Eyes, Clamp);
    const engine::Vec3 target = HeadLookTarget()->position();
    // The first pass jumps straight to the target, so the head does not sweep in from the zero
    // vector. Later passes cover a share of the remaining way: at 0.02 s that is 0.02 * 8 = 0.16.
    lookPoint_ = lookStarted_ ? engine::Vec3::Slerp(lookPoint_, target, deltaTime_ * kLookRate) : target;
    lookStarted_ = true;
    animator.SetLookAtPosition(lookPoint_);
}

void kx_PlayerIK::Feet(engine::Animator& animator) {
    kx_PlayerAnimationsBase* body = body_.Get();
    const bool standing = body && body->IsGrounded() && body->LocalVelocity().Magnitude() <= kStillSpeed;
    if (useFootPlacement && standing) {
        PlaceFoot(animator, 0);
        PlaceFoot(animator, 1);
    } else {
        // In the air or on the move the feet are released at once, without the easing PlaceFoot
        // uses, so the walk animation is not held back.
        footWeights_[0] = footWeights_[1] = 0.0f;
    }
    // The weights are written in every pass, zeros included, so the animator is told when a foot
    // has been released.
    for (int foot = 0; foot < 2; ++foot) {
        animator.SetIKPositionWeight(kFootGoals[foot], footWeights_[foot]);
        animator.SetIKRotationWeight(kFootGoals[foot], footWeights_[foot]);
        animator.SetIKHintPositionWeight(kKneeHints[foot], footWeights_[foot]);
    }
}

void kx_PlayerIK::PlaceFoot(engine::Animator& animator, int foot) {
    engine::Transform* bone = feet_[foot].Get();
    engine::RaycastHit hit;
    const engine::Vec3 origin =
        bone ? bone->position() + engine::Vec3::Up() * FootHeight : engine::Vec3::Zero();
    // The ray starts FootHeight above the bone and is twice that long, so with 0.43 it finds
    // floors from 0.43 above the foot to 0.43 below it.
    if (!bone || !engine::Physics::Raycast(origin, engine::Vec3::Down(), hit, FootHeight * 2.0f, FootLayers,
                                           engine::QueryTriggerInteraction::Ignore)) {
        // Off an edge both feet let go alike: a foot kept at full weight would stay pinned to the
        // last floor it found.
        footWeights_[foot] = MoveTowards(footWeights_[foot], 0.0f, Clamp01(deltaTime_ * kFootLossRate));
        return;
    }
    const engine::Vec3 footPosition = bone->position();
    // Only the height comes from the floor; x and z stay with the animated foot. A hit at y = 1.0
    // with an offset of 0.13 puts the goal at 1.13.
    animator.SetIKPosition(kFootGoals[foot],
                           engine::Vec3(footPosition.x, hit.point.y + TerrainOffset, footPosition.z));
    // The body's forward is laid into the floor plane, so the foot tilts with a slope yet still
    // points where the body faces.
    const engine::Vec3 forward = engine::Vec3::ProjectOnPlane(transform()->forward(), hit.normal);
    const engine::Vec3& offset = foot == 0 ? leftFeetRotationOffset : rightFeetRotationOffset;
    animator.SetIKRotation(kFootGoals[foot],
                           engine::Quat::LookRotation(forward, hit.normal) * engine::Quat::Euler(offset));
    animator.SetIKHintPosition(kKneeHints[foot],
                               transform()->TransformPoint(foot == 0 ? leftKneeTarget : rightKneeTarget));
    // At 0.02 s a step is 0.2, so a foot is fully planted after about five passes; losing the
    // floor takes about thirteen at the slower rate.
    footWeights_[foot] = MoveTowards(footWeights_[foot], 1.0f, Clamp01(deltaTime_ * kFootGainRate));
}

// A gun without a grip leaves the target where it last stood.
void kx_PlayerIK::FollowLeftHandGrip(engine::Transform* grip) {
    engine::Transform* target = leftArmTarget_.Get();
    if (!target) return;
    if (grip != leftHandSource_.Get()) leftHandSource_.Reset(grip);
    // The engine has no constraint component: the target is kept on its one source every pass.
    if (grip) {
        target->SetPosition(grip->position());
        target->SetRotation(grip->rotation());
    }
}

// A custom handler takes over completely: the hand weights and the aim weight below keep their
// last values until it is removed.
void kx_PlayerIK::Arms(engine::Animator& animator) {
    if (CustomArmsIKHandler) {
        CustomArmsIKHandler->OnAnimatorIK(deltaTime_);
        return;
    }
    kx_PlayerReferences* refs = references_.Get();
    kx_PlayerNetwork* network = refs ? refs->playerNetwork.Get() : nullptr;
    kx_NetworkGunBase* held = network ? network->CurrenGun() : nullptr;
    if (!held || !ControlArmsWithIK) {
        rightHandWeight_ = leftHandWeight_ = 0.0f;
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            animator.SetIKPositionWeight(goal, 0.0f);
            animator.SetIKRotationWeight(goal, 0.0f);
        }
        return;
    }
    FollowLeftHandGrip(held->LeftHandGrip());

    const PlayerFPState state = body_ ? body_->FPState() : PlayerFPState::Idle;
    const bool letGo = state == PlayerFPState::Running || state == PlayerFPState::Reloading;
    const float handStep = Clamp01(deltaTime_ * kHandRate);
    rightHandWeight_ = MoveTowards(rightHandWeight_, letGo ? 0.0f : 1.0f, handStep);
    leftHandWeight_ = MoveTowards(leftHandWeight_, letGo ? 0.0f : 1.0f, handStep);

    if (engine::Transform* target = leftArmTarget_.Get()) {
        animator.SetIKPosition(AvatarIKGoal::LeftHand, target->position());
        animator.SetIKRotation(AvatarIKGoal::LeftHand, target->rotation());
    }
    if (rightHandWeight_ > 0.0f && rightUpperArm_) {
        const engine::Vec3 toLook = lookPoint_ - rightUpperArm_->position();
        // A look point on top of the shoulder gives no direction to turn to, so the last rotation
        // goal is left in place.
        if (toLook.SqrMagnitude() > 1e-8f)
            animator.SetIKRotation(AvatarIKGoal::RightHand,
                                   engine::Quat::LookRotation(toLook) * engine::Quat::Euler(HandOffset));
    }
    const bool aiming = state == PlayerFPState::Aiming || state == PlayerFPState::FireAiming;
    aimWeight_ = MoveTowards(aimWeight_, aiming ? kAimWeight : 0.0f, Clamp01(deltaTime_ * kAimRate));
    if (engine::Transform* head = head_.Get())
        animator.SetIKPosition(AvatarIKGoal::RightHand, head->TransformPoint(AimSightPosition));

    // The right hand's rotation follows the grip weight but its position follows the aim weight,
    // so outside aiming the arm is turned toward the look point and not pulled to the sight
    // position.
    animator.SetIKRotationWeight(AvatarIKGoal::RightHand, rightHandWeight_);
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, aimWeight_);
    animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, leftHandWeight_);
    animator.SetIKRotationWeight(AvatarIKGoal::LeftHand, leftHandWeight_);
}
