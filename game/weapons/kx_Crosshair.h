// kx_Crosshair: the HUD's dynamic crosshair: spread size, shot kick, crouch and aim sizes, hit marker.
#pragma once

#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "game/weapons/kx_UCrosshairInfo.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// The order in weaponCrosshairs matters: the first entry with a matching type and a live graphic
// is selected.
struct WeaponCrosshair {
    GunType gunType = GunType::None;
    engine::Ref<Zarn::Internal::Structures::kx_UCrosshairInfo> crosshair;
};

class kx_Crosshair : public kx_CrosshairBase {
public:
    using CrosshairInfo = Zarn::Internal::Structures::kx_UCrosshairInfo;

    // Works only together with AllowFade; either one being false keeps the crosshair visible while
    // aiming.
    bool fadeOnAim = true;
    // Share of the remaining size gap closed per second, so higher values settle faster.
    float ScaleLerp = 5.0f;
    float RotationSpeed = 2.0f;  // kept for the editor; nothing turns the crosshair
    // Least time in seconds between two shot kicks.
    float OnFireScaleRate = 0.1f;
    // Taken off both axes, from the resting, aiming and kicked sizes alike.
    float OnCrouchReduce = 8.0f;
    float Duration = 1.0f;  // of the hit marker
    // The size the marker grows to, not an amount added to its base.
    float IncreaseAmount = 25.0f;
    // Copied to the marker's graphics in Awake only, so a later change has no effect on them.
    engine::Color HitMarkerColor = engine::Color(1, 1, 1, 1);
    // Input is the elapsed share of Duration; output is how far the size has moved from its base
    // toward IncreaseAmount.
    engine::AnimationCurve hitScaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve hitAlphaCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    engine::Ref<CrosshairInfo> genericCrosshair;
    std::vector<WeaponCrosshair> weaponCrosshairs;
    // Both elements must be wired before Awake, which reads their sizes and canvas groups.
    engine::Ref<engine::ui::RectTransform> RootContent;
    engine::Ref<engine::ui::RectTransform> HitMarkerRoot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Show(bool show) override;
    void SetupCrosshairForWeapon(kx_Gun* gun) override;
    // Switches the graphic only; the size offset of the last gun stays.
    void SetupCrosshairForWeapon(GunType type);
    void OnFire() override;
    void OnAim(bool aiming) override;
    void OnHit() override;
    void AllowFade(bool allow) { allowFade_ = allow; }
    void Reset();
    void ActiveGenericCrosshair();

    // The record whose sizes apply: the one selected last, the generic one until then.
    CrosshairInfo* GetCrosshair() const { return current_ ? current_.Get() : genericCrosshair.Get(); }
    bool isAiming() const { return aiming_; }
    const engine::Vec2& baseSize() const { return baseSize_; }
    bool hitMarkerRunning() const { return hitTime_ < 1.0f; }

private:
    void OnLocalPlayerDied();
    void OnLocalPlayerStateChanged(PlayerState from, PlayerState to);
    bool Crouching() const { return playerState_ == PlayerState::Crouching; }
    void StepHitMarker();

    // Falling back to the generic graphic does not clear this, so GetCrosshair keeps returning the
    // typed record.
    engine::Ref<CrosshairInfo> current_;
    engine::Ref<engine::ui::CanvasGroup> rootGroup_;
    engine::Ref<engine::ui::CanvasGroup> hitGroup_;
    engine::Vec2 baseSize_;
    engine::Vec3 baseAngles_;
    engine::Vec2 hitBaseSize_;
    engine::Vec2 weaponOffset_ = engine::Vec2::Zero();
    PlayerState playerState_ = PlayerState::Idle;
    // Game time before which OnFire gives no further kick.
    float nextFireScale_ = 0.0f;
    // Progress of the marker from 0 to 1; starting at 1 means nothing is running.
    float hitTime_ = 1.0f;
    bool aiming_ = false;
    bool allowFade_ = true;
    bool subscribed_ = false;
};
