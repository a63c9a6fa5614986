// kx_WeaponMovements: moves one weapon's model into its sprint pose while the player runs on the
// ground without firing or aiming, and back out otherwise.
#pragma once

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/kx_Behaviour.h"

class kx_Gun;
class kx_FirstPersonControllerBase;

class kx_WeaponMovements : public Zarn::Internal::kx_Behaviour {
public:
    engine::Vec3 moveTo;
    engine::Vec3 rotateTo;
    engine::Vec3 moveToReload;
    engine::Vec3 rotateToReload;
    float accelerationMultiplier = 2.5f;
    float InSpeed = 15.0f;
    float OutSpeed = 12.0f;
    float rotationSpeedMultiplier = 1.0f;
    engine::AnimationCurve accelerationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void Awake() override;
    void OnLateUpdate() override;

    // Running faster than 1 on the ground, with the weapon neither firing nor aiming.
    bool SprintWanted();
    // One late frame with the smoothed frame time `s`.
    void Pose(float s, bool sprint);

    float progress() const { return progress_; }
    const engine::Vec3& restPosition() const { return restPosition_; }

private:
    kx_FirstPersonControllerBase* controller();

    engine::Ref<kx_Gun> weapon_;
    engine::Ref<kx_FirstPersonControllerBase> controller_;
    engine::Quat restRotation_ = engine::Quat::Identity();
    engine::Quat sprintRotation_ = engine::Quat::Identity();
    engine::Quat reloadRotation_ = engine::Quat::Identity();
    engine::Vec3 restPosition_;
    float progress_ = 1.0f;
    bool leftPose_ = true;
};
