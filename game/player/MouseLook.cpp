// MouseLook: smoothing windows, pitch and yaw clamps, tilt and recoil offsets, aim sensitivity, ladders.
#include "game/player/MouseLook.h"

#include <cmath>
#include <numeric>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "game/settings/kx_TouchPad.h"
#include "game/weapons/kx_LadderBase.h"

namespace Zarn::PlayerController {

namespace {
using Zarn::Internal::Scriptables::AimSensitivityAdjust;
using Zarn::Internal::Scriptables::MouseLookSettings;
using Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase;

constexpr std::string_view kSensitivityKey = "Sensitivity";
constexpr std::string_view kInvertHorizontalKey = "MouseH Invert";
constexpr std::string_view kInvertVerticalKey = "MouseV Invert";
constexpr float kDefaultSensitivity = 3.0f;
constexpr float kAimSensitivityShare = 0.7f;
constexpr float kLadderTurnRate = 5.0f;
constexpr float kTiltRate = 4.0f;

// The look's settings as the user stored them, with the look's own defaults while no profile is set.
struct LookUserSettings {
    float sensitivity = kDefaultSensitivity;
    bool invertHorizontal = false;
    bool invertVertical = false;
};

// Each value falls back on its own: a missing key or a sensitivity that isn't finite keeps the
// default. The invert flags are stored as floats, and just exactly 1 turns them on.
LookUserSettings ReadUserSettings() {
    LookUserSettings s;
    const kx_RuntimeSettingsProfileBase* profile = kx_RuntimeSettingsProfileBase::Current();
    if (!profile) return s;
    float value = 0.0f;
    if (profile->TryGetFloat(kSensitivityKey, value) && std::isfinite(value)) s.sensitivity = value;
    if (profile->TryGetFloat(kInvertHorizontalKey, value)) s.invertHorizontal = value == 1.0f;
    if (profile->TryGetFloat(kInvertVerticalKey, value)) s.invertVertical = value == 1.0f;
    return s;
}

// Brings an angle into [0, 360). fmod keeps the sign of its input, hence the second step: 725
// gives 5, while -30 stays -30 and becomes 330.
float PositiveAngle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}
}  // namespace

// The fallback covers calls made before Init and the case where no settings are configured, so
// callers needn't test for null.
const MouseLookSettings& MouseLook::Settings() const {
    static const MouseLookSettings kDefaults;
    return lookSettings ? *lookSettings : kDefaults;
}

void MouseLook::Init(engine::Transform* body, engine::Transform* camera) {
    m_CharacterBody.Reset(body);
    m_CameraTransform.Reset(camera);
    // The targets start from the present pose. Otherwise the first look step would snap the view
    // to the identity rotation.
    if (body) m_CharacterTargetRot = body->localRotation();
    if (camera) m_CameraTargetRot = camera->localRotation();
    LoadSettings();
    currentSensitivity_ = sensitivity;
    playerReferences.Reset(body ? body->gameObject()->GetComponent<kx_PlayerReferences>() : nullptr);
    lookSettings = MouseLookSettings::Configured();
}

void MouseLook::LoadSettings() {
    const LookUserSettings s = ReadUserSettings();
    sensitivity = s.sensitivity;
    InvertHorizontal = s.invertHorizontal;
    InvertVertical = s.invertVertical;
    // Also ends the aim sensitivity: after a reload the normal one applies until SetAiming runs
    // again. With a sensitivity of 3 the aim value is 2.1.
    currentSensitivity_ = sensitivity;
    aimSensitivity = sensitivity * kAimSensitivityShare;
}

void MouseLook::UpdateTilt() {
    // Covers a share of the remaining roll each frame. At 0.05 s the share is 0.2, so a target of
    // 10 gives 2, then 3.6. The clamp stops a frame longer than 0.25 s from overshooting.
    tiltValue_ += (tiltTarget - tiltValue_) * engine::Mathf::Clamp01(engine::Time::deltaTime() * kTiltRate);
    extraRotation_ = engine::Quat::Euler(verticalOffset_, 0.0f, tiltValue_);
}

void MouseLook::SetVerticalOffset(float angle) {
    if (!std::isfinite(angle)) return;
    verticalOffset_ = angle;
    extraRotation_ = engine::Quat::Euler(angle, 0.0f, tiltValue_);
}

void MouseLook::CommitVerticalOffset() {
    verticalOffset_ = 0.0f;
    // Folds the offset into the target so the view stays where the offset had moved it. This must
    // come before extraRotation_ is rebuilt without the pitch. The clamp follows because the sum
    // can pass the limit: -80 with an offset of -20 ends at -90.
    m_CameraTargetRot = m_CameraTargetRot * extraRotation_;
    extraRotation_ = engine::Quat::Euler(0.0f, 0.0f, tiltValue_);
    if (clampVerticalRotation)
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot, MinimumX, MaximumX);
}

void MouseLook::SetAiming(bool aiming) {
    currentSensitivity_ = aiming ? aimSensitivity : sensitivity;
    if (!aiming || Settings().aimSensitivityAdjust != AimSensitivityAdjust::Relative) return;
    kx_PlayerReferences* refs = playerReferences.Get();
    engine::Camera* camera = refs && refs->playerCamera ? refs->playerCamera.Get() : nullptr;
    const float defaultFov = refs ? refs->DefaultCameraFOV() : 0.0f;
    // Scales with the zoom at the moment of the call: an aim value of 2.1 at half the default
    // field of view becomes 1.05. A later change of the field of view has no effect until the next
    // call.
    if (camera && defaultFov > 0.0f) currentSensitivity_ *= camera->fieldOfView() / defaultFov;
}

void MouseLook::UnlockBodyRotation() {
    onlyCameraTransform_ = false;
    engine::Transform* body = m_CharacterBody.Get();
    engine::Transform* camera = m_CameraTransform.Get();
    if (!body || !camera) return;
    // While locked, yaw went to the camera alone. The body now takes over the camera's world yaw
    // and the camera keeps just its pitch, so the view direction carries over.
    body->SetRotation(engine::Quat::Euler(0.0f, camera->eulerAngles().y, 0.0f));
    camera->SetLocalRotation(engine::Quat::Euler(camera->localEulerAngles().x, 0.0f, 0.0f));
    // Re-read from the new poses. The old character target kept collecting yaw during the lock,
    // and the next look step would turn the body to it.
    m_CharacterTargetRot = body->localRotation();
    m_CameraTargetRot = camera->localRotation();
    camera->SetLocalRotation(camera->localRotation() * extraRotation_);
}

float MouseLook::VerticalAngle() {
    engine::Transform* camera = m_CameraTransform.Get();
    return camera ? camera->localEulerAngles().x : 0.0f;
}

void MouseLook::UpdateLook(engine::Transform* body, engine::Transform* camera,
                           Zarn::Runtime::Level::kx_LadderBase* ladder) {
    const engine::Vec2 input = kx_TouchPad::Instance()->GetInput(currentSensitivity_);
    ApplyRotation(input.x, input.y, body, camera, ladder);
}

float MouseLook::Smooth(std::deque<float>& window, float& average, float value) const {
    if (!Settings().useSmoothing) return value;
    window.push_back(value);
    // The new sample is counted before the test, so a setting of 5 keeps at most 4 samples. A
    // setting of 1 empties the window, and the raw value is returned.
    if (static_cast<float>(window.size()) >= Settings().framesOfSmoothing) window.pop_front();
    if (window.empty()) return value;
    average =
        (average + std::accumulate(window.begin(), window.end(), 0.0f)) / static_cast<float>(window.size());
    return average;
}

void MouseLook::ApplyRotation(float x, float y, engine::Transform* body, engine::Transform* camera,
                              Zarn::Runtime::Level::kx_LadderBase* ladder) {
    // The targets build on their own last value, so a single NaN would stay in them for good.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const float dt = engine::Time::deltaTime();
    if (!ladder) {
        horizontalRotation = currentSensitivity_ * x * (InvertHorizontal ? -1.0f : 1.0f);
        const float yaw = Smooth(rotArrayX, rotAverageX, horizontalRotation);
        m_CharacterTargetRot = m_CharacterTargetRot * engine::Quat::Euler(0.0f, yaw, 0.0f);
    } else {
        // On a ladder the horizontal drag is ignored and the body eases toward the ladder.
        // Dropping y keeps the body upright, and a direction with nothing left has no yaw to turn
        // to. A 0.02 s frame covers a tenth of the remaining angle.
        engine::Vec3 facing = ladder->GetLookDirection();
        facing.y = 0.0f;
        if (facing.SqrMagnitude() > 0.0f) {
            m_CharacterTargetRot = engine::Quat::Slerp(
                m_CharacterTargetRot, engine::Quat::LookRotation(facing), dt * kLadderTurnRate);
        }
    }

    verticalRotation = currentSensitivity_ * y * (InvertVertical ? -1.0f : 1.0f);
    const float pitch = Smooth(rotArrayY, rotAverageY, verticalRotation);
    // Positive pitch looks down, so the sign is flipped to make positive input look up. With the
    // body locked, the yaw goes here instead.
    m_CameraTargetRot = m_CameraTargetRot *
                        engine::Quat::Euler(-pitch, onlyCameraTransform_ ? horizontalRotation : 0.0f, 0.0f);

    if (clampVerticalRotation)
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot, MinimumX, MaximumX);

    if (ClampHorizontal) {
        engine::Vec3 euler = m_CharacterTargetRot.EulerAngles();
        euler = {PositiveAngle(euler.x), PositiveAngle(euler.y), PositiveAngle(euler.z)};
        const float lo = horizontalClamp.x;
        const float hi = horizontalClamp.y;
        // A sector across zero is written with lo above hi. With lo 300 and hi 60, a yaw of 100
        // goes to 60 and a yaw of 200 to 300.
        if (lo <= hi) {
            euler.y = engine::Mathf::Clamp(euler.y, lo, hi);
        } else if (euler.y > hi && euler.y < lo) {
            // An inverted range allows [lo, 360) and [0, hi]: outside it the nearer bound wins.
            euler.y = (euler.y - hi < lo - euler.y) ? hi : lo;
        }
        m_CharacterTargetRot = engine::Quat::Euler(euler);
    }

    if (!Settings().lerpMovement) {
        if (body && !onlyCameraTransform_) body->SetLocalRotation(m_CharacterTargetRot);
        // The extra rotation is applied on writing and not stored in the target, so tilt and
        // recoil can change or vanish without leaving a trace in the look.
        if (camera) camera->SetLocalRotation(m_CameraTargetRot * extraRotation_);
    } else {
        // smoothTime acts as a rate, not a duration: a larger value follows faster. At 10 and a
        // 0.02 s frame, a fifth of the remaining turn is covered.
        const float t = Settings().smoothTime * dt;
        if (body && !onlyCameraTransform_) {
            body->SetLocalRotation(engine::Quat::Slerp(body->localRotation(), m_CharacterTargetRot, t));
        }
        if (camera) {
            camera->SetLocalRotation(
                engine::Quat::Slerp(camera->localRotation(), m_CameraTargetRot * extraRotation_, t));
        }
    }
}

engine::Quat MouseLook::ClampRotationAroundXAxis(engine::Quat q, float minimum, float maximum) {
    if (q.w == 0.0f) return q;
    // Dividing by w leaves tan(angle / 2) in x, which atan turns back into degrees. A pitch of 100
    // with a maximum of 90 becomes 90, so x is tan(45) = 1. Normalizing at the end restores unit
    // length. A w of zero can't be divided by and returns unchanged.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angle = 2.0f * engine::Mathf::Rad2Deg * std::atan(q.x);
    angle = engine::Mathf::Clamp(angle, minimum, maximum);
    q.x = std::tan(0.5f * engine::Mathf::Deg2Rad * angle);
    return q.Normalized();
}

}  // namespace Zarn::PlayerController
