// kx_WeaponBob: the figure-eight bob of the first-person weapons (and, through the camera motion, of
// the camera) while walking, running or standing, with a footstep at each end of the sideways wave.
#include "game/weapons/kx_WeaponBob.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/EventHub.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/player/kx_CameraMotionBase.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerReferences.h"

namespace {
// Turns the player's movement into a small periodic motion of the weapon's local position and
// rotation. OnUpdate picks the walk, run or idle parameters through Use, and OnFixedUpdate
// recomputes the speeds, advances one shared angle, shapes two sine waves from it and passes them
// to ApplyBob and Footstep. ApplyBob eases toward the resulting pose and hands a reduced rotation
// to the camera motion. Awake must capture the rest pose first, since the offsets are added to it.
constexpr float kMoving = 0.1f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kStepWave = 0.97f;  // how close to its end the sideways wave sounds a footstep
constexpr float kIdleOscillationFactor = 0.1f;
constexpr float kWalkSpeedFactor = 0.06f;
constexpr float kRunSpeedFactor = 0.03f;
constexpr float kCameraPitchShare = 0.33f;

// The wave through its curve, kept in [-1, 1]; a negative curve value gives -1.
float Shape(const engine::AnimationCurve& curve, float wave) {
    // The wave is moved from [-1, 1] to the curve's [0, 1] input and the result is stretched back,
    // so a curve value of 0.75 gives 0.5. Values above 1 are cut to 1.
    const float value = curve.Evaluate((wave + 1.0f) * 0.5f);
    return value < 0.0f ? -1.0f : 2.0f * std::min(value, 1.0f) - 1.0f;
}
}  // namespace

const kx_WeaponBobSettings& kx_WeaponBob::Settings() {
    if (settings) return *settings;
    // Built once and kept, so without assigned settings the reference handed out stays valid for
    // as long as this component lives.
    if (!defaults_) defaults_ = std::make_shared<kx_WeaponBobSettings>();
    return *defaults_;
}

kx_FirstPersonControllerBase* kx_WeaponBob::controller() {
    if (!references_) references_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    return references_ ? references_->firstPersonController.Get() : nullptr;
}

void kx_WeaponBob::Awake() {
    kx_WeaponBobBase::Awake();
    restPosition_ = transform()->localPosition();
    restEuler_ = transform()->localEulerAngles();
    targetPosition_ = restPosition_;
    SetIntensitity(1.0f);
    rotationIntensity_ = 1.0f;
    UseIdle();
}

void kx_WeaponBob::OnEnable() {
    kx_WeaponBobBase::OnEnable();
    // The flag keeps a single subscription, so aim changes are handled once and OnDisable removes
    // exactly what was added.
    if (subscribed_) return;
    subscribed_ = true;
    EventHub::LocalAimChanged().Add(this, &kx_WeaponBob::OnAimChanged);
}

void kx_WeaponBob::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::LocalAimChanged().Remove(this, &kx_WeaponBob::OnAimChanged);
    }
    kx_WeaponBobBase::OnDisable();
}

void kx_WeaponBob::OnAimChanged(bool aiming) {
    SetIntensitity(aiming ? Settings().AimIntensity : 1.0f);
    rotationIntensity_ = aiming ? Settings().aimRotationIntensity : 1.0f;
}

void kx_WeaponBob::AnimatedThis(AnimatedCallback callback, bool animated) {
    animatedCallback_ = std::move(callback);
    animated_ = animated;
}

void kx_WeaponBob::Use(float speed, float oscillation, float lerpSpeed, float eulerZ, float eulerX) {
    // This copies the speed, so a value recomputed in OnFixedUpdate reaches the angle only after a
    // later OnUpdate has selected it again.
    bobSpeed_ = speed;
    oscillation_ = oscillation;
    lerpSpeed_ = lerpSpeed;
    eulerZ_ = eulerZ;
    eulerX_ = eulerX;
}

void kx_WeaponBob::UseWalk() {
    const kx_WeaponBobSettings& s = Settings();
    Use(walkSpeed_, s.WalkOscillationAmount, s.WalkLerpSpeed, s.EulerZAmount, s.EulerXAmount);
}

void kx_WeaponBob::UseRun() {
    const kx_WeaponBobSettings& s = Settings();
    Use(runSpeed_, s.RunOscillationAmount, s.RunLerpSpeed, s.RunEulerZAmount, s.RunEulerXAmount);
}

void kx_WeaponBob::UseIdle() {
    const kx_WeaponBobSettings& s = Settings();
    Use(idleSpeed_, s.WalkOscillationAmount * kIdleOscillationFactor, s.WalkLerpSpeed, s.EulerZAmount,
        s.EulerXAmount);
}

void kx_WeaponBob::Stop() {
    UseIdle();
    ResetTowardsRest(engine::Time::smoothDeltaTime());
}

void kx_WeaponBob::OnUpdate() {
    kx_FirstPersonControllerBase* c = controller();
    if (!c) return;
    if (animated_) {
        if (animatedCallback_) animatedCallback_(c->State());
        ResetTowardsRest(engine::Time::smoothDeltaTime());
        // ResetTowardsRest only sets the target position, and ApplyBob returns early while
        // animated, so the move back to rest has to happen here.
        transform()->SetLocalPosition(
            engine::Vec3::Lerp(transform()->localPosition(), restPosition_,
                               engine::Mathf::Clamp01(engine::Time::deltaTime() * lerpSpeed_)));
    }
    const PlayerState state = c->State();
    // Leaving here keeps the parameters of the last walk, run or idle choice in use.
    if (state == PlayerState::Jumping || state == PlayerState::InVehicle) return;
    const float speed = c->VelocityMagnitude();
    if (speed <= kMoving) {
        UseIdle();
        return;
    }
    if (state == PlayerState::Running)
        UseRun();
    else
        UseWalk();
    kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance();
    // With the cursor free, as when a menu is open, a moving player still gets the idle bob.
    if (menu && !menu->isCursorLocked()) UseIdle();
}

void kx_WeaponBob::OnFixedUpdate() {
    kx_FirstPersonControllerBase* c = controller();
    if (!c) return;
    const kx_WeaponBobSettings& s = Settings();
    walkSpeed_ = runSpeed_ = idleSpeed_ = 0.0f;
    if (s.idleBobbingSpeed != 0.0f) {
        // At a current speed of 5 and a multiplier of 1 this gives 0.3 radians per physics step,
        // about 21 steps for a full cycle and so two footsteps.
        walkSpeed_ = c->GetCurrentSpeed() * kWalkSpeedFactor * s.WalkSpeedMultiplier;
        runSpeed_ = c->GetCurrentSpeed() * kRunSpeedFactor * s.RunSpeedMultiplier;
        idleSpeed_ = s.idleBobbingSpeed;
    }
    // Pitch runs at twice the roll frequency, which draws the figure eight. Both waves repeat
    // after 2 pi, so wrapping the angle below causes no jump.
    pitchWave_ = std::sin(2.0f * angle_);
    rollWave_ = std::sin(angle_);
    angle_ += bobSpeed_;
    if (angle_ > kTwoPi) angle_ -= kTwoPi;
    pitchWave_ = Shape(s.pitchCurve, pitchWave_);
    rollWave_ = Shape(s.rollCurve, rollWave_);
    ApplyBob();
    Footstep();
}

void kx_WeaponBob::ResetTowardsRest(float s) {
    targetPosition_ = restPosition_;
    transform()->SetLocalRotation(
        engine::Quat::Slerp(transform()->localRotation(), engine::Quat::Identity(), s * 12.0f));
    cameraBobRotation_ = engine::Quat::Slerp(cameraBobRotation_, engine::Quat::Identity(), s * lerpSpeed_);
}

void kx_WeaponBob::ApplyBob() {
    if (animated_) return;
    kx_FirstPersonControllerBase* c = controller();
    const float s = engine::Time::smoothDeltaTime();
    const float intensity = Intensitity();
    const float r = rotationIntensity_;
    engine::Transform* t = transform();
    // OnFixedUpdate has already checked the controller for null. A pitch wave of exactly zero, as
    // on the first step with the default curve, eases toward rest like being airborne does.
    if (pitchWave_ == 0.0f || !c->isGrounded() || c->State() == PlayerState::InVehicle) {
        ResetTowardsRest(s);
    } else {
        // With the default settings the walk peaks at 0.04 from the hip and at 0.04 * 0.01 =
        // 0.0004 while aiming.
        float v = pitchWave_ * oscillation_ * intensity;
        if (!Settings().pitchTowardUp) v = -v;
        if (c->VelocityMagnitude() > kMoving && c->State() != PlayerState::Idle) {
            targetPosition_ = restPosition_ + engine::Vec3(intensity * oscillation_ * rollWave_, v, 0.0f);
            const engine::Vec3 euler(r * pitchWave_ * eulerX_ + restEuler_.x, restEuler_.y,
                                     rollWave_ * eulerZ_ * r + restEuler_.z);
            const engine::Vec3 cameraEuler(
                r * pitchWave_ * eulerX_ * kCameraPitchShare * c->GetHeadBobMagnitudes(true), 0.0f,
                rollWave_ * eulerZ_ * r * c->GetHeadBobMagnitudes(false));
            t->SetLocalRotation(
                engine::Quat::Slerp(t->localRotation(), engine::Quat::Euler(euler), s * lerpSpeed_));
            cameraBobRotation_ =
                engine::Quat::Slerp(cameraBobRotation_, engine::Quat::Euler(cameraEuler), s * lerpSpeed_);
        } else {
            // Standing still drops the sideways part, leaving a slow vertical sway.
            targetPosition_ = restPosition_ + engine::Vec3(0.0f, v, 0.0f);
            t->SetLocalRotation(engine::Quat::Slerp(t->localRotation(), engine::Quat::Identity(), s * 10.0f));
            cameraBobRotation_ =
                engine::Quat::Slerp(cameraBobRotation_, engine::Quat::Identity(), s * lerpSpeed_);
        }
    }
    t->SetLocalPosition(
        engine::Vec3::Lerp(t->localPosition(), targetPosition_, engine::Mathf::Clamp01(s * lerpSpeed_)));
    // The rotation is passed on in the resting branches too, so the camera eases back instead of
    // keeping its last tilt.
    if (references_ && references_->cameraMotion)
        references_->cameraMotion->AddCameraRotation(cameraBobRotation_);
}

// One footstep at each end of the sideways wave.
void kx_WeaponBob::Footstep() {
    kx_FirstPersonControllerBase* c = controller();
    if (!c->isGrounded() || c->State() == PlayerState::InVehicle || c->VelocityMagnitude() <= kMoving) return;
    // The phase flips after each sound, so the next one needs the opposite end of the wave.
    // Without it, every step spent beyond 0.97 would sound again.
    if ((rollWave_ >= kStepWave && !stepPhase_) || (rollWave_ <= -kStepWave && stepPhase_)) {
        c->PlayFootStepSound();
        stepPhase_ = !stepPhase_;
    }
}
