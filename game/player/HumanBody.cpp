// HumanBody: the human character's third-person body: bone layout, limb bodies and the body components.
#include "game/player/HumanBody.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_PlayerAnimations.h"
#include "game/player/kx_PlayerIK.h"
#include "game/player/kx_PlayerRagdoll.h"
#include "game/player/kx_PlayerReferences.h"

namespace Zarn::Content {

namespace {
using engine::HumanBodyBones;
using engine::Vec3;

struct Limb {
    HumanBodyBones bone;
    Vec3 position;  // in the body's space, feet at the origin
    Vec3 size;      // box size; a head is a sphere of size.x radius
};

// Flat under the body: the engine has no joints, so each limb falls as its own body.
constexpr Limb kLimbs[] = {
    {HumanBodyBones::Hips, {0.0f, 0.95f, 0.0f}, {0.32f, 0.2f, 0.2f}},
    {HumanBodyBones::Spine, {0.0f, 1.25f, 0.0f}, {0.36f, 0.4f, 0.22f}},
    {HumanBodyBones::Head, {0.0f, 1.65f, 0.0f}, {0.12f, 0.0f, 0.0f}},
    {HumanBodyBones::LeftUpperLeg, {-0.11f, 0.68f, 0.0f}, {0.14f, 0.42f, 0.14f}},
    {HumanBodyBones::LeftLowerLeg, {-0.11f, 0.28f, 0.0f}, {0.12f, 0.38f, 0.12f}},
    {HumanBodyBones::RightUpperLeg, {0.11f, 0.68f, 0.0f}, {0.14f, 0.42f, 0.14f}},
    {HumanBodyBones::RightLowerLeg, {0.11f, 0.28f, 0.0f}, {0.12f, 0.38f, 0.12f}},
    {HumanBodyBones::LeftUpperArm, {-0.28f, 1.32f, 0.0f}, {0.1f, 0.3f, 0.1f}},
    {HumanBodyBones::LeftLowerArm, {-0.28f, 1.04f, 0.0f}, {0.09f, 0.26f, 0.09f}},
    {HumanBodyBones::RightUpperArm, {0.28f, 1.32f, 0.0f}, {0.1f, 0.3f, 0.1f}},
    {HumanBodyBones::RightLowerArm, {0.28f, 1.04f, 0.0f}, {0.09f, 0.26f, 0.09f}},
};

// End bones without bodies of their own, carried by their limb.
struct EndBone {
    HumanBodyBones bone;
    HumanBodyBones limb;
    Vec3 offset;
};
constexpr EndBone kEndBones[] = {
    {HumanBodyBones::LeftFoot, HumanBodyBones::LeftLowerLeg, {0.0f, -0.2f, 0.05f}},
    {HumanBodyBones::RightFoot, HumanBodyBones::RightLowerLeg, {0.0f, -0.2f, 0.05f}},
    {HumanBodyBones::LeftHand, HumanBodyBones::LeftLowerArm, {0.0f, -0.16f, 0.0f}},
    {HumanBodyBones::RightHand, HumanBodyBones::RightLowerArm, {0.0f, -0.16f, 0.0f}},
};
}  // namespace

engine::GameObject* BuildHumanBody(engine::World& world, engine::Transform* parent,
                                   engine::Transform* headTarget, kx_PlayerReferences& references) {
    engine::GameObject* body = CreateChild(world, kBodyName, parent);
    // Nothing on the body wakes before the references hub knows it.
    body->SetActive(false);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetController(BodyAnimator::kControllerAsset);
    for (const Limb& limb : kLimbs) {
        engine::GameObject* part =
            CreateChild(world, engine::HumanBodyBonesName(limb.bone), body->transform(), limb.position);
        auto* rigidbody = part->AddComponent<engine::Rigidbody>();
        rigidbody->SetIsKinematic(true);
        engine::Collider* collider = nullptr;
        if (limb.bone == HumanBodyBones::Head) {
            auto* sphere = part->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(limb.size.x);
            collider = sphere;
        } else {
            auto* box = part->AddComponent<engine::BoxCollider>();
            box->SetSize(limb.size);
            collider = box;
        }
        // Solid only once released: alive, the hit boxes take the shots and the capsule the floor.
        collider->SetEnabled(false);
        animator->SetBoneTransform(limb.bone, part->transform());
    }
    for (const EndBone& end : kEndBones) {
        engine::GameObject* part = CreateChild(world, engine::HumanBodyBonesName(end.bone),
                                               animator->GetBoneTransform(end.limb), end.offset);
        animator->SetBoneTransform(end.bone, part->transform());
    }
    engine::GameObject* leftArmTarget = CreateChild(world, kLeftArmTargetName, body->transform());

    auto* animations = body->AddComponent<kx_PlayerAnimations>();
    animations->SetAnimator(animator);
    auto* ik = body->AddComponent<kx_PlayerIK>();
    // A point ahead along the head target: where the owner looks, which it publishes as its look
    // point, and on the other peers a point on the line toward the look point they received.
    if (headTarget)
        ik->Target.Reset(
            CreateChild(world, kHeadLookTargetName, headTarget, {0.0f, 0.0f, kLookAhead})->transform());
    auto* ragdoll = body->AddComponent<kx_PlayerRagdoll>();
    ragdoll->playerReferences.Reset(&references);

    references.playerAnimations.Reset(animations);
    references.playerRagdoll.Reset(ragdoll);
    references.leftArmTarget.Reset(leftArmTarget->transform());
    references.SetPlayerAnimator(animator);
    ragdoll->SetUpHitBoxes();
    body->SetActive(true);
    return body;
}

}  // namespace Zarn::Content
