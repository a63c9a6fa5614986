// kx_PlayerRagdoll: limb bodies held kinematic while alive; on death the body detaches and falls, or is blown
// away.
#include "game/player/kx_PlayerRagdoll.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerReferences.h"

namespace {
// The configuration's own default respawn time, for a world without one.
constexpr float kDefaultRemovalTime = 5.0f;
}  // namespace

// Rebuilds both lists from nothing, so running it twice leaves no duplicates. The true argument
// takes in inactive children too, so limbs that are switched off are still listed.
void kx_PlayerRagdoll::SetUpHitBoxes() {
    rigidBodys.clear();
    playerColliders.clear();
    for (engine::Rigidbody* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
        rigidBodys.emplace_back(body);
    for (engine::Collider* collider : gameObject()->GetComponentsInChildren<engine::Collider>(true))
        playerColliders.emplace_back(collider);
    // The lists have just changed, so the separate cache behind AllChildColliders is dropped too
    // and the next caller searches the hierarchy afresh.
    collidersGathered_ = false;
    GetRequireBones();
}

// Without a references hub or an animator the bones already assigned are kept. SetLocalRagdoll
// relies on RightHand to carry the guns.
void kx_PlayerRagdoll::GetRequireBones() {
    kx_PlayerReferences* refs = playerReferences.Get();
    engine::Animator* animator = refs ? refs->PlayerAnimator() : nullptr;
    if (!animator) return;
    RightHand.Reset(animator->GetBoneTransform(engine::HumanBodyBones::RightHand));
    PelvisBone.Reset(animator->GetBoneTransform(engine::HumanBodyBones::Hips));
}

void kx_PlayerRagdoll::Awake() {
    // A body that has already been released must not have its limbs frozen again by a late Awake.
    if (!ragdolled_) SetKinematic(true);
}

void kx_PlayerRagdoll::Update() {
    if (!ragdolled_) return;
    // A character spawned while this body still lies here must walk through it as well.
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* local = manager ? manager->LocalPlayer() : nullptr;
    engine::Collider* mover = local ? local->GetComponent<engine::Collider>() : nullptr;
    // Comparing with the last ignored collider limits the pair-by-pair work to the frame where the
    // local player's collider changes, for example after a respawn. With no local player nothing
    // is recorded, and the check runs again next frame.
    if (mover && mover != ignoredMover_.Get()) IgnorePlayerCollider();
}

// Switches colliders and bodies together: active means colliders on and limbs driven by physics.
// SetKinematic below changes the bodies alone and leaves the colliders as they are.
void kx_PlayerRagdoll::SetActiveRagdollPhysics(bool active) {
    for (const auto& collider : playerColliders)
        if (collider) collider->SetEnabled(active);
    for (const auto& body : rigidBodys)
        if (body) body->SetIsKinematic(!active);
}

void kx_PlayerRagdoll::SetKinematic(bool kinematic) {
    for (const auto& body : rigidBodys)
        if (body) body->SetIsKinematic(kinematic);
}

// Searches the children once and then returns the same list by reference. Unlike playerColliders,
// it doesn't depend on the set-up tool having been run.
const std::vector<engine::Collider*>& kx_PlayerRagdoll::AllChildColliders() {
    if (!collidersGathered_) {
        allColliders_ = gameObject()->GetComponentsInChildren<engine::Collider>(true);
        collidersGathered_ = true;
    }
    return allColliders_;
}

void kx_PlayerRagdoll::IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) {
    const std::vector<engine::Collider*>& mine = AllChildColliders();
    for (engine::Collider* other : colliders) {
        if (!other) continue;
        // The caller's list may contain one of these limbs, and a collider can't be paired with
        // itself.
        for (engine::Collider* limb : mine)
            if (limb != other) engine::Physics::IgnoreCollision(other, limb, ignore);
    }
}

void kx_PlayerRagdoll::IgnorePlayerCollider() {
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* local = manager ? manager->LocalPlayer() : nullptr;
    engine::Collider* mover = local ? local->GetComponent<engine::Collider>() : nullptr;
    if (!mover) return;
    IgnoreColliders({mover}, true);
    // Remembered so that Update can tell this collider from that of a later local player.
    ignoredMover_.Reset(mover);
}

void kx_PlayerRagdoll::IgnoreOwnCharacter() {
    kx_PlayerReferences* refs = playerReferences.Get();
    if (!refs) return;
    const std::vector<engine::Collider*>& mine = AllChildColliders();
    std::vector<engine::Collider*> own;
    // The hub's hierarchy can include the ragdoll's own limbs. They are filtered out so that limbs
    // still collide with one another and the body doesn't fold through itself.
    for (engine::Collider* collider : refs->gameObject()->GetComponentsInChildren<engine::Collider>(true))
        if (std::find(mine.begin(), mine.end(), collider) == mine.end()) own.push_back(collider);
    IgnoreColliders(own, true);
}

// Picks the one velocity that every limb starts with. Without AutoDestroy the caller's value is
// used as given, even when zero. Otherwise the first non-zero source wins: with no root motion and
// an info.Velocity of (0, 0, 4), the limbs start at (0, 0, 4) and bodyVelocity is not consulted.
engine::Vec3 kx_PlayerRagdoll::ReleaseVelocity(const RagdollInfo& info,
                                               const engine::Vec3& bodyVelocity) const {
    if (!info.AutoDestroy) return info.Velocity;
    // Deaths always auto-destroy, so the animator's root motion would be the only velocity ever used;
    // a body without root motion carries what the death road measured, or the body's own last motion.
    const engine::Animator* animator = playerReferences ? playerReferences->PlayerAnimator() : nullptr;
    const engine::Vec3 rootMotion = animator ? animator->velocity() : engine::Vec3::Zero();
    if (rootMotion.SqrMagnitude() > 0.0f) return rootMotion;
    if (info.Velocity.SqrMagnitude() > 0.0f) return info.Velocity;
    return bodyVelocity;
}

void kx_PlayerRagdoll::Ragdolled(const RagdollInfo& info) {
    // A body is released once; a repeated death call changes nothing, including the removal timer.
    if (ragdolled_) return;
    gameObject()->SetActive(true);
    kx_PlayerReferences* refs = playerReferences.Get();
    engine::Animator* animator = refs ? refs->PlayerAnimator() : nullptr;
    kx_PlayerAnimationsBase* bodyAnimation = refs ? refs->playerAnimations.Get() : nullptr;
    if (!info.AutoDestroy && animator) {
        animator->SetSpeed(kPoseAnimatorSpeed);
        if (bodyAnimation) bodyAnimation->UpdateAnimatorParameters();
        // Steps the animator by hand, since the pose has to be reached within this call, before
        // the animator is switched off below.
        for (int i = 0; i < kPoseSteps; ++i) animator->Update(1.0f);
    }
    // Read while the animator still runs and the body animation still exists; both are shut down a
    // few lines further on.
    const engine::Vec3 velocity =
        ReleaseVelocity(info, bodyAnimation ? bodyAnimation->Velocity() : engine::Vec3::Zero());
    // Collisions are ignored before the limb colliders are enabled, so the limbs don't start out
    // overlapping the capsule and get thrown apart.
    IgnoreOwnCharacter();
    IgnorePlayerCollider();

    engine::World& world = *engine::World::Current();
    if (bodyAnimation) world.Destroy(bodyAnimation);
    // Keeps the world pose, so the body stays where the character died.
    transform()->SetParent(nullptr, true);
    // An enabled animator would go on writing the bones and fight the physics.
    if (animator) animator->SetEnabled(false);
    SetActiveRagdollPhysics(true);
    // Set before the blast push below, because AddExplosionPush ignores a body that isn't
    // released.
    ragdolled_ = true;

    for (const auto& ref : rigidBodys) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        if (ApplyVelocityToRagdoll) body->SetVelocity(velocity);
    }
    // Comes after the loop: SetVelocity replaces a limb's velocity, while the blast adds to it,
    // and kinematic bodies don't respond to forces.
    if (info.IsExplosion) AddExplosionPush(info.HitPosition);
    if (info.AutoDestroy) {
        const kx_GameData* data = kx_GameData::Instance();
        world.Destroy(gameObject(), data ? data->PlayerRespawnTime : kDefaultRemovalTime);
    }
}

void kx_PlayerRagdoll::AddExplosionPush(const engine::Vec3& center) {
    if (!ragdolled_) return;
    const float now = engine::Time::time();
    // The negative start value means no push yet. After a push at 10.0, one at 10.3 is dropped and
    // one at 10.5 is applied. A dropped push doesn't extend the window, as the time is stored only
    // below.
    if (lastPushTime_ >= 0.0f && now - lastPushTime_ < kPushWindow) return;
    lastPushTime_ = now;
    for (const auto& ref : rigidBodys)
        if (engine::Rigidbody* body = ref.Get())
            body->AddExplosionForce(kExplosionForce, center, kExplosionRadius);
}

void kx_PlayerRagdoll::SetLocalRagdoll(const RagdollInfo& info) {
    engine::Transform* guns = info.GunsRoot.Get();
    // The guns are hung on the hand before the release, so they leave the character together with
    // the body. If the hand or the guns are missing, the body still falls, just without them.
    if (engine::Transform* hand = RightHand.Get(); hand && guns) guns->SetParent(hand, false);
    Ragdolled(info);
}
