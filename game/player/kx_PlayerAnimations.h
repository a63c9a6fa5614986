// kx_PlayerAnimations: the third-person body animator of a character: locomotion blend, turn, state
// transitions, fire, hit and equip, reload pacing, drop tilt and the remote body's footsteps.
#pragma once

#include <string_view>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"
#include "game/core/Multicast.h"
#include "game/player/kx_PlayerAnimationsBase.h"

class kx_Footstep;
class kx_PlayerReferences;

// The body animator's names; the human character's controller in content uses the same ones.
namespace BodyAnimator {
inline constexpr std::string_view kControllerAsset = "PlayerAnimators/HumanBody";
inline constexpr std::string_view BodyState = "BodyState";
inline constexpr std::string_view Vertical = "Vertical";
inline constexpr std::string_view Horizontal = "Horizontal";
inline constexpr std::string_view Speed = "Speed";
inline constexpr std::string_view Turn = "Turn";
inline constexpr std::string_view IsGround = "isGround";
inline constexpr std::string_view UpperState = "UpperState";
inline constexpr std::string_view GunTypeParam = "GunType";
inline constexpr std::string_view HitType = "HitType";
inline constexpr std::string_view Hit = "Hit";
inline constexpr std::string_view ReloadSpeed = "ReloadSpeed";
inline constexpr std::string_view Move = "Move";
inline constexpr std::string_view Slide = "Slide";
inline constexpr std::string_view Gliding = "gliding-1";
inline constexpr std::string_view EmptyUpper = "EmptyUpper";
inline constexpr std::string_view Equip = "Equip";
inline constexpr std::string_view RifleFire = "RifleFire";
inline constexpr std::string_view PistolFire = "PistolFire";
inline constexpr std::string_view BurstFire = "BurstFire";
inline constexpr std::string_view FireKnife = "FireKnife";
inline constexpr std::string_view LauncherFire = "LauncherFire";
inline constexpr std::string_view RightHit = "Right Hit";
inline constexpr std::string_view LeftHit = "Left Hit";
inline constexpr int kBaseLayer = 0;
inline constexpr int kUpperLayer = 1;
inline constexpr int kHitLayer = 2;
}  // namespace BodyAnimator

class kx_PlayerAnimations : public kx_PlayerAnimationsBase {
public:
    // Editor data.
    engine::AnimationCurve dropTiltAngleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float blendSmoothness = 10.0f;

    // Seconds the arm IK stays off after a weapon change, while the equip pose plays.
    static constexpr float kWeaponHandDelay = 0.3f;
    // Turning on the spot shows only once the body has stood still this long.
    static constexpr float kTurnSettleTime = 1.0f;
    static constexpr int kYawSampleFrames = 7;
    static constexpr float kFootstepMinSpeed = 0.3f;
    static constexpr float kMaxDropTilt = 70.0f;

    kx_NetworkGunBase* CurrentNetworkGun() const { return currentNetworkGun_.Get(); }
    bool useFootSteps() const { return useFootSteps_; }
    void SetuseFootSteps(bool on) { useFootSteps_ = on; }
    float VelocityMagnitude() const { return velocityMagnitude_; }
    GunType GetCurretWeaponType() const { return currentGunType_; }
    float CurrentReloadSpeed() const { return reloadSpeed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetNetworkGun(GunType gunType, kx_NetworkGunBase* gun) override;
    void PlayFireAnimation(GunType gunType) override;
    void UpdateAnimatorParameters() override;
    void OnGetHit() override;
    void BlockWeapons(int blockState) override;
    void HitPlayer();

    bool OnEnterPlayerState(PlayerState state) const {
        return BodyState() == state && previousState_ != state;
    }
    bool OnExitPlayerState(PlayerState state) const {
        return previousState_ == state && BodyState() != state;
    }

    // The fire state a weapon type plays on the upper body; empty for the types without one.
    static std::string_view FireStateFor(GunType type);
    // The upper-body state id the animator is given: aimed fire animates as plain fire.
    static int UpperStateFor(PlayerFPState state);

private:
    void Blend();
    void Transitions();
    void Footsteps();
    void DropTilt();
    void OnTPReload(bool entering, engine::Animator& animator, const engine::AnimatorStateInfo& info);
    kx_PlayerReferences* References();

    engine::Ref<kx_NetworkGunBase> currentNetworkGun_;
    bool useFootSteps_ = false;
    float velocityMagnitude_ = 0.0f;
    float deltaTime_ = 0.02f;
    PlayerState previousState_ = PlayerState::Idle;
    GunType currentGunType_ = GunType::Machinegun;
    bool hitToggle_ = false;
    float reloadSpeed_ = 1.0f;
    float vertical_ = 0.0f;
    float horizontal_ = 0.0f;
    float speed_ = 0.0f;
    float turn_ = 0.0f;
    float rawTurn_ = 0.0f;
    float lastYaw_ = 0.0f;
    float lastMoveTime_ = -1000.0f;
    long long yawFrames_ = 0;
    engine::Ref<kx_Footstep> footstep_;
    engine::Ref<engine::Transform> playerRoot_;
    engine::Ref<kx_PlayerReferences> references_;
    bool listening_ = false;
};
