// kx_PlayerAnimations: the third-person body animator: parameters, transitions, reload pacing and steps.
#include "game/player/kx_PlayerAnimations.h"

#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_AnimatorReloadEvent.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerIKBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_NetworkGunBase.h"

namespace A = BodyAnimator;

namespace {
// Hashed at compile time because UpdateAnimatorParameters sets these each frame; the rarely used
// parameters are passed by name instead.
constexpr int kBodyStateHash = engine::AnimatorHash(A::BodyState);
constexpr int kVerticalHash = engine::AnimatorHash(A::Vertical);
constexpr int kHorizontalHash = engine::AnimatorHash(A::Horizontal);
constexpr int kSpeedHash = engine::AnimatorHash(A::Speed);
constexpr int kTurnHash = engine::AnimatorHash(A::Turn);
constexpr int kIsGroundHash = engine::AnimatorHash(A::IsGround);
constexpr int kUpperStateHash = engine::AnimatorHash(A::UpperState);
constexpr int kGunTypeHash = engine::AnimatorHash(A::GunTypeParam);
constexpr int kMoveHash = engine::AnimatorHash(A::Move);
constexpr std::string_view kWeaponHandInvoke = "RestoreWeaponHands";
constexpr float kSlideExitFade = 0.2f;
constexpr float kGlideFade = 0.33f;
constexpr float kMovingSpeed = 0.1f;
constexpr float kDropTiltRate = 4.0f;
// Taken off the configured drop speed in DropTilt, so the full lean is reached before the body
// gets to that speed.
constexpr float kDropSpeedMargin = 10.0f;
}  // namespace

std::string_view kx_PlayerAnimations::FireStateFor(GunType type) {
    switch (type) {
        case GunType::Machinegun:
            return A::RifleFire;
        case GunType::Pistol:
            return A::PistolFire;
        case GunType::Burst:
            return A::BurstFire;
        case GunType::Knife:
            return A::FireKnife;
        case GunType::Launcher:
            return A::LauncherFire;
        default:
            return {};
    }
}

// Every state but FireAiming goes to the animator as its own enum number, so renumbering
// PlayerFPState would change what the controller's conditions see.
int kx_PlayerAnimations::UpperStateFor(PlayerFPState state) {
    return state == PlayerFPState::FireAiming ? static_cast<int>(PlayerFPState::Firing)
                                              : static_cast<int>(state);
}

// Looked up on first use and repeated while nothing has been found, so callers may come before
// Awake but must handle null.
kx_PlayerReferences* kx_PlayerAnimations::References() {
    if (!references_) references_.Reset(GetComponentInParent<kx_PlayerReferences>(true));
    return references_.Get();
}

void kx_PlayerAnimations::Awake() {
    kx_PlayerAnimationsBase::Awake();
    const kx_GameData* data = kx_GameData::Instance();
    useFootSteps_ = data && data->CalculateNetworkFootSteps;
    if (kx_PlayerReferences* refs = References()) {
        playerRoot_.Reset(refs->Transform());
        if (useFootSteps_ && refs->firstPersonController)
            footstep_.Reset(refs->firstPersonController->GetFootStep());
    }
    // Seeds the yaw sample; without it the first Blend would read the spawn facing as a turn.
    if (playerRoot_) lastYaw_ = playerRoot_->eulerAngles().y;
}

void kx_PlayerAnimations::OnEnable() {
    kx_PlayerAnimationsBase::OnEnable();
    // The flag pairs each Add with one Remove, so a repeated enable does not make OnTPReload run
    // twice per event.
    if (!listening_) {
        kx_AnimatorReloadEvent::OnTPReload().Add(this, &kx_PlayerAnimations::OnTPReload);
        listening_ = true;
    }
}

void kx_PlayerAnimations::OnDisable() {
    if (listening_) {
        kx_AnimatorReloadEvent::OnTPReload().Remove(this, &kx_PlayerAnimations::OnTPReload);
        listening_ = false;
    }
    kx_PlayerAnimationsBase::OnDisable();
}

// Needs an active animator: without one the call changes nothing, and the recorded gun and type
// stay as they were. A null gun is allowed; it clears the reference and skips the equip pose.
void kx_PlayerAnimations::SetNetworkGun(GunType gunType, kx_NetworkGunBase* gun) {
    engine::Animator* animator = Animator();
    if (!animator || !animator->isActiveAndEnabled()) return;
    currentGunType_ = gunType;
    currentNetworkGun_.Reset(gun);
    if (gun) {
        animator->SetInteger(kGunTypeHash, gun->GetUpperStateID());
        animator->Play(A::Equip, A::kUpperLayer, 0.0f);
    }
    // OnTPReload ignores guns without a local reload time, so a pace left by the previous weapon
    // has to be cleared here or it would stay in the animator.
    if (!gun || !gun->LocalGunReloadTime()) {
        reloadSpeed_ = 1.0f;
        animator->SetFloat(A::ReloadSpeed, reloadSpeed_);
    }
    // The hands follow the equip pose for a moment, then grip the new weapon; a newer change
    // restarts the wait.
    kx_PlayerReferences* refs = References();
    if (kx_PlayerIKBase* ik = refs ? refs->playerIK() : nullptr) {
        ik->ControlArmsWithIK = false;
        CancelInvoke(kWeaponHandInvoke);
        // The delayed call holds a reference that it checks again, because the IK component may be
        // gone by the time the 0.3 s are over.
        engine::Ref<kx_PlayerIKBase> ikRef(ik);
        Invoke(kWeaponHandInvoke, kWeaponHandDelay, [ikRef] {
            if (kx_PlayerIKBase* target = ikRef.Get()) target->ControlArmsWithIK = true;
        });
    }
}

// A custom state named by the held gun wins over the one for the weapon type. If neither gives a
// name, the upper body keeps what it is playing.
void kx_PlayerAnimations::PlayFireAnimation(GunType gunType) {
    engine::Animator* animator = Animator();
    if (!animator) return;
    if (kx_NetworkGunBase* model = currentNetworkGun_.Get()) {
        if (const std::string_view custom = model->CustomFireAnimation(); !custom.empty()) {
            animator->Play(custom, A::kUpperLayer, 0.0f);
            return;
        }
    }
    const std::string_view state = FireStateFor(gunType);
    if (!state.empty()) animator->Play(state, A::kUpperLayer, 0.0f);
}

void kx_PlayerAnimations::OnGetHit() {
    engine::Animator* animator = Animator();
    if (!animator) return;
    // The upper bound is exclusive, so this draws 0 or 1 and each side has an even chance.
    const bool right = engine::World::Current()->random().Range(0, 2) == 0;
    animator->Play(right ? A::RightHit : A::LeftHit, A::kHitLayer, 0.0f);
}

void kx_PlayerAnimations::HitPlayer() {
    engine::Animator* animator = Animator();
    if (!animator) return;
    // Successive hits alternate between type 1 and type 0, starting with 1. The type is set before
    // the trigger so the transition it fires already sees the new value.
    hitToggle_ = !hitToggle_;
    animator->SetInteger(A::HitType, hitToggle_ ? 1 : 0);
    animator->SetTrigger(A::Hit);
}

// State 1 takes the arms off IK and sets gun type -1. State 2 gives the arms back and leaves the
// gun type alone. Any other value does both in reverse, restoring the recorded gun type. Without
// an IK component nothing changes, the animator included.
void kx_PlayerAnimations::BlockWeapons(int blockState) {
    kx_PlayerReferences* refs = References();
    kx_PlayerIKBase* ik = refs ? refs->playerIK() : nullptr;
    if (!refs || !ik) return;
    ik->ControlArmsWithIK = blockState != 1;
    if (blockState == 2) return;
    if (engine::Animator* animator = Animator())
        animator->SetInteger(kGunTypeHash, blockState == 1 ? -1 : static_cast<int>(currentGunType_));
}

// The order matters: deltaTime_ feeds Blend and DropTilt, and Blend refreshes the velocity
// magnitude and smoothed speed that Footsteps and DropTilt then use.
void kx_PlayerAnimations::OnUpdate() {
    deltaTime_ = engine::Time::deltaTime();
    if (!Animator()) return;
    UpdateAnimatorParameters();
    Footsteps();
    DropTilt();
}

void kx_PlayerAnimations::UpdateAnimatorParameters() {
    engine::Animator* animator = Animator();
    if (!animator) return;
    Blend();
    Transitions();
    animator->SetInteger(kBodyStateHash, static_cast<int>(BodyState()));
    animator->SetFloat(kVerticalHash, vertical_);
    animator->SetFloat(kHorizontalHash, horizontal_);
    animator->SetFloat(kSpeedHash, speed_);
    animator->SetFloat(kTurnHash, turn_);
    animator->SetBool(kIsGroundHash, IsGrounded());
    animator->SetInteger(kUpperStateHash, UpperStateFor(FPState()));
    // Stored last because Transitions compares against it. From here until the next state change
    // OnEnterPlayerState and OnExitPlayerState report nothing.
    previousState_ = BodyState();
}

void kx_PlayerAnimations::Blend() {
    engine::Transform* root = playerRoot_ ? playerRoot_.Get() : transform();
    // Velocity is turned into the root's own axes, so local z drives the forward blend and local x
    // the sideways one, whichever way the character faces.
    SetLocalVelocity(root->InverseTransformDirection(Velocity()));
    // With smoothness 10 and a 0.02 s frame each value covers a fifth of its remaining gap. The
    // clamp stops a long frame from overshooting.
    const float a = engine::Mathf::Clamp01(deltaTime_ * blendSmoothness);
    const engine::Vec3& local = LocalVelocity();
    velocityMagnitude_ = Velocity().Magnitude();
    vertical_ = engine::Mathf::Lerp(vertical_, local.z, a);
    horizontal_ = engine::Mathf::Lerp(horizontal_, local.x, a);
    speed_ = engine::Mathf::Lerp(speed_, velocityMagnitude_, a);
    const float now = engine::Time::time();
    if (velocityMagnitude_ > kMovingSpeed) lastMoveTime_ = now;

    const float yaw = root->eulerAngles().y;
    // Wraps the difference into -180..180, so crossing north stays a small turn: from 350 to 10 is
    // -340, which repeats to 20; from 10 to 350 is 340, which becomes -20.
    float raw = engine::Mathf::Repeat(yaw - lastYaw_, 360.0f);
    if (raw > 180.0f) raw -= 360.0f;
    rawTurn_ = raw;
    // lastMoveTime_ starts at -1000, so a freshly spawned idle body may show a turn without
    // waiting out the second.
    const bool turningOnTheSpot = BodyState() == PlayerState::Idle && now - lastMoveTime_ >= kTurnSettleTime;
    turn_ = turningOnTheSpot ? engine::Mathf::Lerp(turn_, rawTurn_, a) : 0.0f;
    // The reference yaw moves on only every seventh frame, so the raw turn is what has built up
    // since that sample. A single frame's change would be small and jittery.
    if (++yawFrames_ % kYawSampleFrames == 0) lastYaw_ = yaw;
}

// Expects the animator that UpdateAnimatorParameters has already checked. Exit and entry can both
// apply in one change: from Sliding to Gliding the blend to Move is requested first and the glide
// last.
void kx_PlayerAnimations::Transitions() {
    if (BodyState() == previousState_) return;
    engine::Animator* animator = Animator();
    if (OnExitPlayerState(PlayerState::Sliding))
        animator->CrossFadeInFixedTime(kMoveHash, kSlideExitFade, A::kBaseLayer);
    if (OnEnterPlayerState(PlayerState::Gliding)) {
        animator->Play(A::EmptyUpper, A::kUpperLayer);
        animator->CrossFadeInFixedTime(A::Gliding, kGlideFade, A::kBaseLayer);
    }
    if (OnEnterPlayerState(PlayerState::Dropping)) animator->Play(A::EmptyUpper, A::kUpperLayer);
    if (OnEnterPlayerState(PlayerState::Sliding)) animator->Play(A::Slide, A::kBaseLayer);
    // DropTilt works only while dropping, so the pitch it built up has to be cleared on the way
    // out or the body would stay tilted.
    if (OnExitPlayerState(PlayerState::Dropping)) transform()->SetLocalRotation(engine::Quat::Identity());
}

// Steps need real movement on the ground, or climbing; sliding is silent. The gate uses the
// unsmoothed speed, so steps stop at once when the body does, while the step rhythm follows the
// smoothed one.
void kx_PlayerAnimations::Footsteps() {
    kx_Footstep* footstep = footstep_.Get();
    if (!useFootSteps_ || !footstep || velocityMagnitude_ < kFootstepMinSpeed) return;
    if (BodyState() == PlayerState::Sliding) return;
    if (!IsGrounded() && BodyState() != PlayerState::Climbing) return;
    footstep->SetVolumeMuliplier(BodyState() == PlayerState::Stealth ? footstep->stealthModeVolumeMultiplier
                                                                     : 1.0f);
    footstep->UpdateStep(speed_);
}

void kx_PlayerAnimations::DropTilt() {
    if (BodyState() != PlayerState::Dropping) return;
    kx_PlayerReferences* refs = References();
    kx_FirstPersonControllerBase* controller = refs ? refs->firstPersonController.Get() : nullptr;
    const float span =
        controller ? controller->GetSpeedOnState(PlayerState::Dropping, false) - kDropSpeedMargin : 0.0f;
    // A drop speed at or under the margin would divide by nothing: lean fully.
    const float t = span > 0.0f ? engine::Mathf::Clamp01(velocityMagnitude_ / span) : 1.0f;
    // For a drop speed of 50 the span is 40; falling at 20 gives t = 0.5, and the default linear
    // curve then gives 35 of the 70 degrees. The clamp holds an authored curve to that maximum.
    const float pitch = engine::Mathf::Clamp01(dropTiltAngleCurve.Evaluate(t)) * kMaxDropTilt;
    engine::Transform* body = transform();
    const engine::Vec3 euler = body->localEulerAngles();
    const engine::Quat target = engine::Quat::Euler(pitch, euler.y, euler.z);
    body->SetLocalRotation(engine::Quat::Slerp(body->localRotation(), target, deltaTime_ * kDropTiltRate));
}

void kx_PlayerAnimations::OnTPReload(bool entering, engine::Animator& animator,
                                     const engine::AnimatorStateInfo& info) {
    // The event is shared by all bodies, so each one picks out its own animator's reloads.
    if (&animator != Animator()) return;
    kx_NetworkGunBase* model = currentNetworkGun_.Get();
    const std::optional<float> localReloadTime = model ? model->LocalGunReloadTime() : std::nullopt;
    if (!localReloadTime) return;
    // Leaving the state, or a length or time that is not a positive finite number, ends at normal
    // pace. When entering, a length of 1.5 s at multiplier 2 means 3 s as authored; a 2 s reload
    // then plays it at 1.5.
    reloadSpeed_ = 1.0f;
    if (entering) {
        // The state's length at its authored pace: the pacing of a previous reload is taken out.
        const float length = info.length * info.speedMultiplier;
        const float reloadTime = *localReloadTime;
        if (std::isfinite(length) && length > 0.0f && std::isfinite(reloadTime) && reloadTime > 0.0f)
            reloadSpeed_ = length / reloadTime;
    }
    animator.SetFloat(A::ReloadSpeed, reloadSpeed_);
}
