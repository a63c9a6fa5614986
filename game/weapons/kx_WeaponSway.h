// kx_WeaponSway: the first-person weapons lag behind the look, push with movement, tilt when
// strafing and dip after a landing; while aiming the motion shrinks.
#pragma once

#include "engine/Curve.h"
#include "engine/Math.h"
#include "game/weapons/kx_WeaponSwayBase.h"

class kx_WeaponSway : public kx_WeaponSwayBase {
public:
    float delayAmplitude = 2.0f;
    float pushAmplutide = 0.2f;
    float sideAngleAmplitude = 4.0f;
    float Smoothness = 3.0f;
    float aimMultiplier = 0.05f;
    float m_time = 0.2f;
    float m_ReturnSpeed = 5.0f;
    float SliderAmount = 12.0f;
    float DownAmount = 13.0f;
    engine::AnimationCurve downCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    static constexpr float kMaximumOffset = 0.05f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetMotionMultiplier(float multiplier) override { motionMultiplier_ = multiplier; }
    void UseAimSettings() override { motionMultiplier_ = aimMultiplier; }
    void ResetSettings() override;
    float Amount() const { return amount_; }
    void SetAmount(float amount) { amount_ = amount; }
    // The landing dip: full at a fall of 3.3 units or more.
    void FallEffect(float amount);

    // One frame of sway with the smoothed frame time `s` and the look and movement axes.
    void Sway(float s, float mouseX, float mouseY, float horizontal, float vertical);

    float motionMultiplier() const { return motionMultiplier_; }
    bool aiming() const { return aiming_; }
    bool falling() const { return fallT_ < 1.0f; }
    const engine::Vec3& restPosition() const { return restPosition_; }
    const engine::Vec3& targetPosition() const { return targetPosition_; }

private:
    void OnLanded(float fallDistance) { FallEffect(fallDistance); }
    void OnAimChanged(bool aiming) { aiming_ = aiming; }
    void OnWeaponChanged(int /*gunId*/) { aiming_ = false; }
    void StepFall(float dt);

    engine::Vec3 restPosition_;
    engine::Vec3 restEuler_;
    engine::Vec3 targetPosition_;
    engine::Quat tiltRotation_ = engine::Quat::Identity();
    engine::Quat swayRotation_ = engine::Quat::Identity();
    engine::Quat fallStart_ = engine::Quat::Identity();
    engine::Quat fallEnd_ = engine::Quat::Identity();
    float fallT_ = 1.0f;
    float fallRate_ = 5.0f;
    float amount_ = 2.0f;
    float motionMultiplier_ = 1.0f;
    bool aiming_ = false;
    bool subscribed_ = false;
};
