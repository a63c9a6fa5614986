// kx_WeaponBob: the figure-eight bob of the first-person weapons (and, through the camera motion, of
// the camera) while walking, running or standing, with a footstep at each end of the sideways wave.
#pragma once

#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/weapons/kx_WeaponBobBase.h"
#include "game/weapons/kx_WeaponBobSettings.h"

class kx_FirstPersonControllerBase;
class kx_PlayerReferences;

class kx_WeaponBob : public kx_WeaponBobBase {
public:
    using AnimatedCallback = std::function<void(PlayerState)>;

    std::shared_ptr<kx_WeaponBobSettings> settings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    void Stop() override;
    // While animated the weapon's animator moves it; the callback hears the player's state each frame.
    void AnimatedThis(AnimatedCallback callback, bool animated);

    float rotationIntensity() const { return rotationIntensity_; }
    float bobSpeed() const { return bobSpeed_; }
    float oscillation() const { return oscillation_; }
    float rollWave() const { return rollWave_; }
    const engine::Vec3& restPosition() const { return restPosition_; }

private:
    const kx_WeaponBobSettings& Settings();
    kx_FirstPersonControllerBase* controller();
    void OnAimChanged(bool aiming);
    void Use(float speed, float oscillation, float lerpSpeed, float eulerZ, float eulerX);
    void UseWalk();
    void UseRun();
    void UseIdle();
    void ResetTowardsRest(float s);
    void ApplyBob();
    void Footstep();

    std::shared_ptr<kx_WeaponBobSettings> defaults_;
    engine::Ref<kx_PlayerReferences> references_;
    AnimatedCallback animatedCallback_;
    engine::Vec3 restPosition_;
    engine::Vec3 restEuler_;
    engine::Vec3 targetPosition_;
    engine::Quat cameraBobRotation_ = engine::Quat::Identity();
    float angle_ = 0.0f;
    float lerpSpeed_ = 2.0f;
    float bobSpeed_ = 0.0f;
    float oscillation_ = 0.0f;
    float walkSpeed_ = 0.0f;
    float runSpeed_ = 0.0f;
    float idleSpeed_ = 0.0f;
    float pitchWave_ = 0.0f;
    float rollWave_ = 0.0f;
    float eulerX_ = 0.0f;
    float eulerZ_ = 0.0f;
    float rotationIntensity_ = 1.0f;
    bool stepPhase_ = false;
    bool animated_ = false;
    bool subscribed_ = false;
};
