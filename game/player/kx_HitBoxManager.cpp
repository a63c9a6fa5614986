// kx_HitBoxManager: hit box set-up from the humanoid bones and the forwarding of scaled hits.
#include "game/player/kx_HitBoxManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_HitBox.h"
#include "game/player/kx_PlayerHealthManagerBase.h"

namespace {
// Makes hit boxes of the colliders on a humanoid's bones, hands their hits to the health manager
// and moves them with the capsule's height. SetupHitboxes walks this bone list and AddHitBox
// prepares each part and links it back to the manager. Start then records where the listed boxes
// stand, and LateUpdate rescales those places. The list has to be filled before Start, because the
// places are taken only there.
constexpr engine::HumanBodyBones kSetupOrder[] = {
    engine::HumanBodyBones::LeftUpperLeg,  engine::HumanBodyBones::LeftLowerLeg,
    engine::HumanBodyBones::RightUpperLeg, engine::HumanBodyBones::RightLowerLeg,
    engine::HumanBodyBones::Spine,         engine::HumanBodyBones::LeftUpperArm,
    engine::HumanBodyBones::LeftLowerArm,  engine::HumanBodyBones::Head,
    engine::HumanBodyBones::RightUpperArm, engine::HumanBodyBones::RightLowerArm,
};
}  // namespace

int ScaleHitBoxDamage(int damage, float multiplier) {
    // Floor rounds down, not toward zero: 1.5 x 25 gives 37, and 0.5 x -1 gives -1.
    const double scaled = std::floor(static_cast<double>(multiplier) * static_cast<double>(damage));
    // NaN multipliers (bad editor data) deal nothing rather than an undefined conversion.
    if (std::isnan(scaled)) return 0;
    // Both limits are tested before the cast, because converting an out-of-range double to int is
    // undefined; infinities end here too.
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

void kx_HitBoxManager::Start() {
    // A capsule that was assigned beforehand is kept.
    if (!bodyCapsule) bodyCapsule.Reset(GetComponent<engine::CharacterController>());
    TakeStandingPlaces();
}

void kx_HitBoxManager::TakeStandingPlaces() {
    standing_.clear();
    const engine::CharacterController* capsule = bodyCapsule.Get();
    // The height at this moment counts as standing, so the character must not be lowered yet.
    // Without a capsule it is 0, which makes FollowCapsuleHeight return at once.
    standingHeight_ = capsule ? capsule->height() : 0;
    followedHeight_ = standingHeight_;
    for (const auto& box : hitBoxes) {
        if (kx_HitBoxBase* b = box.Get())
            standing_.push_back({engine::Ref(b->transform()), b->transform()->localPosition()});
    }
}

void kx_HitBoxManager::LateUpdate() {
    if (const engine::CharacterController* capsule = bodyCapsule.Get())
        FollowCapsuleHeight(capsule->height());
}

void kx_HitBoxManager::FollowCapsuleHeight(float height) {
    // The first test rules out division by zero, the second keeps NaN or infinity out of the
    // positions, and the third skips the work while the height is unchanged.
    if (!(standingHeight_ > 0) || !std::isfinite(height) || height == followedHeight_) return;
    followedHeight_ = height;
    const float scale = height / standingHeight_;
    for (const StandingPlace& place : standing_) {
        if (engine::Transform* box = place.box.Get()) {
            // Scaling starts from the recorded place, not the current one, so repeated changes do
            // not add up. With a standing height of 1.8 and a capsule of 0.9, a box at y 1.6 moves
            // to 0.8 and returns to 1.6 on standing up.
            box->SetLocalPosition(
                {place.localPosition.x, place.localPosition.y * scale, place.localPosition.z});
        }
    }
}

// The damage was already scaled by the hit box's ReceiveDamage, so it must not be multiplied again
// here. Without a health manager the hit has no effect.
void kx_HitBoxManager::OnHit(const DamageInfo& info, kx_HitBoxBase* /*hitBox*/) {
    if (kx_PlayerHealthManagerBase* health = healthManager.Get()) health->DoDamage(info);
}

void kx_HitBoxManager::SetupHitboxes(engine::Animator* animator) {
    // The list is cleared before the collider check, so a character without body colliders ends up
    // with no hit boxes.
    hitBoxes.clear();
    bool anyBodyCollider = false;
    for (engine::Collider* collider : gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
        // The capsule mover is no body part.
        if (!dynamic_cast<engine::CharacterController*>(collider)) anyBodyCollider = true;
    }
    // Returning here gives one warning in place of one for each bone in the list.
    if (!anyBodyCollider) {
        engine::Log::Warning(kNotRagdolledLog);
        return;
    }
    for (engine::HumanBodyBones bone : kSetupOrder) AddHitBox(bone, animator);
}

void kx_HitBoxManager::AddHitBox(engine::HumanBodyBones bone, engine::Animator* animator) {
    // A null animator, an unmapped bone and a bone without a collider all end in the same warning,
    // and the remaining bones are still set up.
    engine::Transform* boneTransform = animator ? animator->GetBoneTransform(bone) : nullptr;
    engine::Collider* collider =
        boneTransform ? boneTransform->gameObject()->GetComponent<engine::Collider>() : nullptr;
    if (!collider) {
        engine::Log::Warning(engine::Str(kBoneWithoutColliderLogStart, engine::HumanBodyBonesName(bone),
                                         kBoneWithoutColliderLogEnd));
        return;
    }
    AddHitBox(bone, collider);
}

kx_HitBoxBase* kx_HitBoxManager::AddHitBox(engine::HumanBodyBones bone, engine::Collider* collider) {
    if (!collider) {
        engine::Log::Warning(engine::Str(kBoneWithoutColliderLogStart, engine::HumanBodyBonesName(bone),
                                         kBoneWithoutColliderLogEnd));
        return nullptr;
    }
    engine::GameObject* part = collider->gameObject();
    const int layer = part->world().NameToLayer(Zarn::Content::kPlayerLayerName);
    // A negative index means the layer name was not found, so the fixed layer number is used.
    part->SetLayer(layer >= 0 ? layer : Zarn::Content::kPlayerLayer);
    part->SetTag(std::string(Zarn::Content::kBodyPartTag));

    HitBoxInfo info;
    info.Bone = bone;
    info.collider.Reset(collider);
    info.DamageMultiplier = bone == engine::HumanBodyBones::Head ? kHeadDamageMultiplier : 1.0f;

    // The look-up by base type reuses any kind of hit box already on the part. A repeated call
    // therefore refreshes its bone, multiplier and manager without adding a second component.
    kx_HitBoxBase* hitBox = part->GetComponent<kx_HitBoxBase>();
    if (!hitBox) hitBox = part->AddComponent<kx_HitBox>();
    hitBox->hitBoxInfo = info;
    // ReceiveDamage forwards hits only through this reference, so a part without it would lose
    // them.
    hitBox->hitBoxManager.Reset(this);
    bool listed = false;
    // Keeps a hit box from being listed twice when the same part is added again.
    for (const auto& kept : hitBoxes) listed = listed || kept.Get() == hitBox;
    if (!listed) hitBoxes.emplace_back(hitBox);
    return hitBox;
}
