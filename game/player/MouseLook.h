// MouseLook: the local player's view rotation from the touch look pad: smoothing, clamps, offsets, aim.
#pragma once

#include <deque>
#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/player/MouseLookBase.h"
#include "game/player/MouseLookSettings.h"

class kx_PlayerReferences;

namespace Zarn::PlayerController {

// Yaw turns the body, pitch turns the camera pivot. Owned and driven by the first-person controller;
// the recoil drives the pitch offset. The invert settings are applied here only: the touch pad hands
// over the raw drag, and an enabled invert setting reverses that axis.
class MouseLook : public MouseLookBase {
public:
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;
    float MaximumX = 90.0f;
    bool InvertVertical = false;
    bool InvertHorizontal = false;
    float sensitivity = 3.0f;
    float aimSensitivity = 3.0f;
    bool ClampHorizontal = false;
    engine::Vec2 horizontalClamp{-360.0f, 360.0f};
    std::shared_ptr<Zarn::Internal::Scriptables::MouseLookSettings> lookSettings;

    void UpdateLook(engine::Transform* body, engine::Transform* camera,
                    Zarn::Runtime::Level::kx_LadderBase* ladder) override;
    void Init(engine::Transform* body, engine::Transform* camera) override;
    void SetTiltAngle(float angle) override { tiltTarget = angle; }
    void SetVerticalOffset(float angle) override;
    void CommitVerticalOffset() override;
    void LoadSettings() override;
    void UpdateTilt() override;
    void SetAiming(bool aiming) override;
    void LockBodyRotation() override { onlyCameraTransform_ = true; }
    void UnlockBodyRotation() override;
    float VerticalAngle() override;

    // One look step from an input already read (the pad's drag times the sensitivity).
    void ApplyRotation(float x, float y, engine::Transform* body, engine::Transform* camera,
                       Zarn::Runtime::Level::kx_LadderBase* ladder);

    float CurrentSensitivity() const { return currentSensitivity_; }
    bool onlyCameraTransform() const { return onlyCameraTransform_; }
    const engine::Quat& CharacterTargetRot() const { return m_CharacterTargetRot; }
    const engine::Quat& CameraTargetRot() const { return m_CameraTargetRot; }
    const engine::Quat& extraRotation() const { return extraRotation_; }
    std::size_t SmoothingSamplesX() const { return rotArrayX.size(); }
    std::size_t SmoothingSamplesY() const { return rotArrayY.size(); }
    float tiltValue() const { return tiltValue_; }
    float verticalOffset() const { return verticalOffset_; }

    // Pitch clamp about the local x axis of a rotation, in degrees.
    static engine::Quat ClampRotationAroundXAxis(engine::Quat q, float minimum, float maximum);

private:
    float Smooth(std::deque<float>& window, float& average, float value) const;
    const Zarn::Internal::Scriptables::MouseLookSettings& Settings() const;

    engine::Quat m_CharacterTargetRot = engine::Quat::Identity();
    engine::Quat m_CameraTargetRot = engine::Quat::Identity();
    engine::Quat extraRotation_ = engine::Quat::Identity();
    engine::Ref<engine::Transform> m_CameraTransform;
    engine::Ref<engine::Transform> m_CharacterBody;
    engine::Ref<kx_PlayerReferences> playerReferences;
    std::deque<float> rotArrayX;
    std::deque<float> rotArrayY;
    float rotAverageX = 0.0f;
    float rotAverageY = 0.0f;
    float verticalRotation = 0.0f;
    float horizontalRotation = 0.0f;
    float currentSensitivity_ = 3.0f;
    float tiltValue_ = 0.0f;
    float tiltTarget = 0.0f;
    float verticalOffset_ = 0.0f;
    bool onlyCameraTransform_ = false;
};

}  // namespace Zarn::PlayerController
