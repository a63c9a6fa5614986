// kx_CameraMotion: the camera pivot's procedural motion: look and strafe roll, breathing, landing dip.
#pragma once

#include <memory>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "game/player/kx_CameraMotionBase.h"
#include "game/player/kx_CameraMotionSettings.h"

class kx_CameraMotion : public kx_CameraMotionBase {
public:
    std::shared_ptr<kx_CameraMotionSettings> motionSettings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void AddCameraRotation(const engine::Quat& rotation) override;
    void SetActiveBreathing(bool active, float amplitude) override;

    bool wiggle() const { return wiggle_; }
    void SetWiggle(bool on) { wiggle_ = on; }
    bool breathing() const { return breathing_; }
    const engine::Vec3& motionOffset() const { return motionOffset_; }
    const engine::Quat& baseRotation() const { return baseRotation_; }
    float sideRoll() const { return sideRoll_; }
    bool isDipping() const { return dip_.IsRunning() && dipping_; }

    // The pitch of the landing dip at its normalised time d in [0, 1].
    float DipPitch(float d) const;

private:
    void OnLanded(float fallDistance);
    engine::Coroutine DownMotion();
    const kx_CameraMotionSettings& Settings() const;

    bool wiggle_ = true;
    bool breathing_ = false;
    bool subscribed_ = false;
    bool dipping_ = false;
    float breathAmplitude_ = 0.5f;
    float breathStart_ = 0.0f;
    engine::Vec3 motionOffset_;
    float sideRoll_ = 0.0f;
    engine::Quat baseRotation_ = engine::Quat::Identity();
    // Identity until a weapon adds its rotation: composing with a zero quaternion would wipe the
    // base rotation out.
    engine::Quat addedRotation_ = engine::Quat::Identity();
    engine::CoroutineHandle dip_;
};
