// kx_WeaponSway: the first-person weapons lag behind the look, push with movement, tilt when
// strafing and dip after a landing; while aiming the motion shrinks.
#include "game/weapons/kx_WeaponSway.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/EventHub.h"
#include "game/settings/GameInput.h"

namespace {
constexpr float kFullFall = 3.3f;       // a fall this long gives the full dip
constexpr float kAimPushFactor = 0.1f;  // the push while aiming
constexpr float kLookToDegrees = 100.0f;
}  // namespace

void kx_WeaponSway::Awake() {
    kx_WeaponSwayBase::Awake();
    engine::Transform* t = transform();
    restPosition_ = t->localPosition();
    targetPosition_ = restPosition_;
    tiltRotation_ = t->localRotation();
    restEuler_ = t->localEulerAngles();
    amount_ = delayAmplitude;
}

void kx_WeaponSway::OnEnable() {
    kx_WeaponSwayBase::OnEnable();
    if (subscribed_) return;
    subscribed_ = true;
    EventHub::LocalPlayerLanded().Add(this, &kx_WeaponSway::OnLanded);
    EventHub::LocalAimChanged().Add(this, &kx_WeaponSway::OnAimChanged);
    EventHub::LocalWeaponChanged().Add(this, &kx_WeaponSway::OnWeaponChanged);
}

void kx_WeaponSway::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::LocalPlayerLanded().Remove(this, &kx_WeaponSway::OnLanded);
        EventHub::LocalAimChanged().Remove(this, &kx_WeaponSway::OnAimChanged);
        EventHub::LocalWeaponChanged().Remove(this, &kx_WeaponSway::OnWeaponChanged);
    }
    kx_WeaponSwayBase::OnDisable();
}

void kx_WeaponSway::ResetSettings() {
    motionMultiplier_ = 1.0f;
    amount_ = delayAmplitude;
}

void kx_WeaponSway::OnUpdate() {
    Sway(engine::Time::smoothDeltaTime(), GameInput::MouseX(), GameInput::MouseY(), GameInput::Horizontal(),
         GameInput::Vertical());
    StepFall(engine::Time::deltaTime());
}

void kx_WeaponSway::Sway(float s, float mouseX, float mouseY, float horizontal, float vertical) {
    const float mm = motionMultiplier_;
    const float x = engine::Mathf::Clamp(s * -mouseX * amount_ * mm, -kMaximumOffset, kMaximumOffset);
    const float y = engine::Mathf::Clamp(s * -mouseY * amount_ * mm, -kMaximumOffset, kMaximumOffset);
    const float push = mm * (aiming_ ? pushAmplutide * kAimPushFactor : pushAmplutide) * -vertical;
    targetPosition_ = restPosition_ + engine::Vec3(x, y, push);
    swayRotation_ = engine::Quat::Euler(y * kLookToDegrees, -x * kLookToDegrees, 0.0f);
    engine::Transform* t = transform();
    // A straight line towards the target: an arc through the parent's origin would bulge past the
    // offset limit on the way between two clamped targets.
    t->SetLocalPosition(engine::Vec3::Lerp(t->localPosition(), targetPosition_, s * Smoothness));
    const float roll = sideAngleAmplitude * -horizontal * mm;
    tiltRotation_ = engine::Quat::Slerp(engine::Quat::Euler(restEuler_.x, restEuler_.y, roll),
                                        engine::Quat::Identity(), s * Smoothness);
    t->SetLocalRotation(
        engine::Quat::Slerp(t->localRotation(), tiltRotation_ * swayRotation_, s * m_ReturnSpeed));
}

void kx_WeaponSway::FallEffect(float amount) {
    if (!std::isfinite(amount)) return;
    const float a = engine::Mathf::Clamp(amount / kFullFall, 0.0f, 1.0f);
    fallStart_ = transform()->localRotation();
    const float yaw = world().random().Range(-a * SliderAmount, a * SliderAmount);
    fallEnd_ = fallStart_ * engine::Quat::Euler(a * DownAmount, yaw, fallStart_.z);
    fallRate_ = m_time > 0.0f ? 1.0f / m_time : 1e6f;
    fallT_ = 0.0f;
}

// The dip runs after the frame's sway, which brings the weapon back once it ends.
void kx_WeaponSway::StepFall(float dt) {
    if (fallT_ >= 1.0f) return;
    transform()->SetLocalRotation(engine::Quat::Slerp(fallStart_, fallEnd_, downCurve.Evaluate(fallT_)));
    fallT_ += dt * fallRate_;
}
