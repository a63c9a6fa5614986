// kx_WeaponMovements: moves one weapon's model into its sprint pose while the player runs on the
// ground without firing or aiming, and back out otherwise.
#include "game/weapons/kx_WeaponMovements.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"

namespace {
// Each late frame OnLateUpdate asks SprintWanted whether the player is sprinting and hands the
// answer to Pose, which blends the local position and rotation part of the way to the sprint,
// reload or rest pose. Awake must run first, since it records the rest pose that Pose returns to.
// progress_ and leftPose_ carry the ease-in from frame to frame.
constexpr float kSprintSpeed = 1.0f;
}

void kx_WeaponMovements::Awake() {
    kx_Behaviour::Awake();
    engine::Transform* t = transform();
    restRotation_ = t->localRotation();
    restPosition_ = t->localPosition();
    if (engine::Transform* parent = t->parent()) weapon_.Reset(parent->gameObject()->GetComponent<kx_Gun>());
    // Converted once here, so later changes to rotateTo or rotateToReload have no effect, whereas
    // moveTo and moveToReload are read afresh while sprinting.
    sprintRotation_ = engine::Quat::Euler(rotateTo);
    reloadRotation_ = engine::Quat::Euler(rotateToReload);
}

kx_FirstPersonControllerBase* kx_WeaponMovements::controller() {
    if (!controller_) {
        auto* references = gameObject()->GetComponentInParent<kx_PlayerReferences>(true);
        if (references) controller_ = references->firstPersonController;
    }
    return controller_.Get();
}

bool kx_WeaponMovements::SprintWanted() {
    kx_FirstPersonControllerBase* c = controller();
    if (!c) return false;
    const kx_Gun* gun = weapon_.Get();
    const bool busy = gun && (gun->isFiring || gun->isAiming);
    return c->VelocityMagnitude() > kSprintSpeed && c->isGrounded() && c->State() == PlayerState::Running &&
           !busy;
}

void kx_WeaponMovements::OnLateUpdate() {
    // With no controller the weapon stays where it is; the lookup is tried again next frame.
    if (!controller()) return;
    Pose(engine::Time::smoothDeltaTime(), SprintWanted());
}

void kx_WeaponMovements::Pose(float s, bool sprint) {
    engine::Transform* t = transform();
    // Closes part of the remaining gap to 1: with s at 0.02 and a multiplier of 2.5, progress goes
    // 0, 0.05, 0.0975.
    progress_ += (1.0f - progress_) * engine::Mathf::Clamp01(s * accelerationMultiplier);
    float c = accelerationCurve.Evaluate(progress_);
    if (sprint) {
        // Each start of a run eases in from nothing.
        if (leftPose_) {
            progress_ = 0.0f;
            // c was evaluated before the reset, so it must be zeroed too, or the first frame would
            // move with the old progress.
            c = 0.0f;
            leftPose_ = false;
        }
        const bool reloading = weapon_ && weapon_->isReloading;
        const engine::Quat& rotation = reloading ? reloadRotation_ : sprintRotation_;
        const engine::Vec3& position = reloading ? moveToReload : moveTo;
        t->SetLocalRotation(
            engine::Quat::Slerp(t->localRotation(), rotation, c * s * InSpeed * rotationSpeedMultiplier));
        t->SetLocalPosition(
            engine::Vec3::Lerp(t->localPosition(), position, engine::Mathf::Clamp01(c * s * InSpeed)));
        return;
    }
    leftPose_ = true;
    t->SetLocalRotation(
        engine::Quat::Slerp(t->localRotation(), restRotation_, s * OutSpeed * rotationSpeedMultiplier));
    t->SetLocalPosition(
        engine::Vec3::Lerp(t->localPosition(), restPosition_, engine::Mathf::Clamp01(s * OutSpeed)));
}
