// kx_CameraMotion: wiggle roll from look and strafing, breathing sway, the dip after landing.
#include "game/player/kx_CameraMotion.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/EventHub.h"
#include "game/core/GameUtility.h"
#include "game/core/kx_GameData.h"
#include "game/settings/GameInput.h"

// Builds the camera pivot's local rotation from a smoothed base, a rotation added from outside and
// a pitch dip after landing. OnUpdate puts breathing and roll into motionOffset_, eases
// baseRotation_ towards it and writes the pivot. While DownMotion runs, that coroutine writes the
// pivot instead, and dipping_ decides which of the two does. Without assigned settings a shared
// default object supplies the numbers.
const kx_CameraMotionSettings& kx_CameraMotion::Settings() const {
    static const kx_CameraMotionSettings kDefaults;
    return motionSettings ? *motionSettings : kDefaults;
}

void kx_CameraMotion::Awake() {
    kx_CameraMotionBase::Awake();
    baseRotation_ = transform()->localRotation();
    breathAmplitude_ = Settings().breatheAmplitude;
}

void kx_CameraMotion::OnEnable() {
    kx_CameraMotionBase::OnEnable();
    if (kx_GameData* data = kx_GameData::Instance()) wiggle_ = data->playerCameraWiggle;
    if (!subscribed_) {
        subscribed_ = true;
        EventHub::LocalPlayerLanded().Add(this, &kx_CameraMotion::OnLanded);
    }
}

void kx_CameraMotion::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::LocalPlayerLanded().Remove(this, &kx_CameraMotion::OnLanded);
    }
    // A dip cut short by disabling never reaches its own reset; left set, this flag would keep
    // OnUpdate from writing the pivot.
    dipping_ = false;
    kx_CameraMotionBase::OnDisable();
}

void kx_CameraMotion::AddCameraRotation(const engine::Quat& rotation) {
    addedRotation_ = rotation;
}

void kx_CameraMotion::SetActiveBreathing(bool active, float amplitude) {
    breathing_ = active;
    if (active) {
        breathAmplitude_ = amplitude;
        breathStart_ = engine::Time::time();
    } else {
        breathAmplitude_ = Settings().breatheAmplitude;
        motionOffset_ = engine::Vec3::Zero();
    }
}

void kx_CameraMotion::OnUpdate() {
    if (!GameUtility::IsCursorLocked()) return;
    const kx_CameraMotionSettings& s = Settings();
    if (breathing_ && s.breathePeriod > 0.0f) {
        // The period divides the time in radians: at 1, one vertical cycle takes about 6.28 s and
        // one sideways cycle twice that.
        const float t = (engine::Time::time() - breathStart_) / s.breathePeriod;
        motionOffset_ = engine::Vec3::Up() * (breathAmplitude_ * std::sin(t)) +
                        engine::Vec3::Right() * (breathAmplitude_ * std::cos(t / 2.0f));
    }
    if (wiggle_) {
        float roll = engine::Mathf::Clamp(s.tiltAngle * -GameInput::MouseX(), -s.tiltAngle, s.tiltAngle);
        // The strafe roll eases to its goal: effector 3, full right input, smooth 4 and a 0.02 s
        // frame move it from 0 to -0.48, 16% of the way to -3.
        if (s.sideMoveEffector > 0.0f) {
            sideRoll_ += (s.sideMoveEffector * -GameInput::Horizontal() - sideRoll_) *
                         engine::Mathf::Clamp01(engine::Time::deltaTime() * s.smooth * 2.0f);
            roll += sideRoll_;
        }
        // Aiming scales the applied roll, not the stored sideRoll_, so releasing aim brings the
        // full roll back.
        if (GameInput::Aim(PressType::Hold)) roll *= s.aimMultiplier;
        motionOffset_.z = roll;
        baseRotation_ =
            engine::Quat::Slerp(baseRotation_, engine::Quat::Euler(motionOffset_.x, motionOffset_.y, roll),
                                engine::Time::smoothDeltaTime() * s.smooth);
    }
    // While the dip runs it sets the pivot itself, after this hook.
    if (!dipping_) transform()->SetLocalRotation(baseRotation_ * addedRotation_);
}

void kx_CameraMotion::OnLanded(float /*fallDistance*/) {
    if (!isActiveAndEnabled()) return;
    // A second landing restarts the dip from the beginning instead of running two coroutines on
    // one pivot.
    if (dip_.IsRunning()) StopCoroutine(dip_);
    dip_ = StartCoroutine(DownMotion());
}

float kx_CameraMotion::DipPitch(float d) const {
    return Settings().downPitchMovement.Evaluate(d) * Settings().DownAmount;
}

engine::Coroutine kx_CameraMotion::DownMotion() {
    dipping_ = true;
    const float duration = Settings().downMotionDuration > 0.0f ? Settings().downMotionDuration : 1.0f;
    float d = 0.0f;
    while (d <= 1.0f) {
        d += engine::Time::deltaTime() / duration;
        transform()->SetLocalRotation(baseRotation_ * addedRotation_ *
                                      engine::Quat::Euler(DipPitch(d), 0.0f, 0.0f));
        co_await engine::NextFrame();
    }
    dipping_ = false;
    // OnUpdate skipped its write this frame because dipping_ was still set, so the pose without
    // the dip is written here.
    transform()->SetLocalRotation(baseRotation_ * addedRotation_);
}
