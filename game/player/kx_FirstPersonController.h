// kx_FirstPersonController: the local character's movement: states, speeds, jumps, falls, slide, ladders.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Texture.h"
#include "game/player/MouseLook.h"
#include "game/player/kx_FirstPersonControllerBase.h"

namespace engine {
class AudioSource;
class CharacterController;
class Collider;
class Transform;
}  // namespace engine
namespace Zarn::Runtime::Level {
class kx_LadderBase;
}
class kx_PlayerReferences;

namespace Zarn::PlayerController {

inline constexpr std::string_view kCantDropOnSurface = "Can't drop when player is in a surface";
inline constexpr std::string_view kCantGlideOnSurface = "Can't gliding when player is in a surface";
// The interaction hint shown while climbing, with the key bound to "Jump".
inline constexpr std::string_view kJumpOffLadderHint = "Jump off of ladder";

// Runs only on the peer that owns the character's network view; on remote copies every hook does
// nothing and the body follows replicated data. The character's root is the bottom of the mover's
// capsule (the mover's centre is half its height up).
//
// Frame order: the physics step turns input into a state, a target speed and a move vector; the
// per-frame hook tracks falls and landings and raises state changes; the after-frame hook turns the
// view and moves the mover by the current velocity, which eases toward the move vector.
class kx_FirstPersonController : public kx_FirstPersonControllerBase {
public:
    // Editor data (the defaults are the authored values). Values the design leaves to the character
    // template: jumpSpeed 7 m/s with m_GravityMultiplier 2 makes a jump of about 1.25 m, and a
    // stick-to-ground speed of 10 m/s keeps the capsule on ramps and down small steps.
    float WalkSpeed = 4.5f;
    float runSpeed = 8.0f;
    float stealthSpeed = 1.0f;
    float crouchSpeed = 2.0f;
    float slideSpeed = 10.0f;
    float climbSpeed = 1.0f;
    float jumpSpeed = 7.0f;
    float acceleration = 9.0f;
    float crouchTransitionSpeed = 0.25f;  // seconds
    float crouchHeight = 1.4f;
    bool canSlide = true;
    float slideTime = 0.75f;
    float slideFriction = 10.0f;
    float slideCoolDown = 1.2f;  // the next slide waits slideTime x slideCoolDown after the last one ends
    float slideCameraTiltAngle = -22.0f;
    float JumpMinRate = 0.82f;  // touch jumps have no minimum interval: kept, not read
    float jumpMomentumBooster = 2.0f;
    float momentunDecaySpeed = 5.0f;
    float AirControlMultiplier = 0.8f;
    float m_StickToGroundForce = 10.0f;
    float m_GravityMultiplier = 2.0f;
    bool RunFovEffect = true;
    float runFOVAmount = 8.0f;
    bool canStealthMode = true;
    bool FallDamage = true;
    float SafeFallDistance = 3.0f;
    float DeathFallDistance = 15.0f;
    PlayerRunToAimBehave runToAimBehave = PlayerRunToAimBehave::StopRunning;
    float dropControlSpeed = 25.0f;
    engine::Vec2 dropTiltSpeedRange{20.0f, 60.0f};
    // The look the controller drives; tests put their own in before the controller wakes.
    std::shared_ptr<MouseLookBase> mouseLook = std::make_shared<MouseLook>();
    engine::Ref<engine::Transform> headRoot;
    engine::Ref<engine::Transform> CameraRoot;
    float headBobMagnitude = 0.9f;
    float headVerticalBobMagnitude = 0.4f;
    engine::Ref<kx_Footstep> footstep;
    std::shared_ptr<engine::AudioClip> jumpSound;
    std::shared_ptr<engine::AudioClip> landSound;
    std::shared_ptr<engine::AudioClip> slideSound;
    // Shown by the HUD's state icon once the player UI bank takes them.
    std::shared_ptr<engine::Sprite> StandIcon;
    std::shared_ptr<engine::Sprite> CrouchIcon;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The base's contract.
    engine::Vec3 Velocity() override { return velocity_; }
    void SetVelocity(const engine::Vec3& velocity) override { velocity_ = velocity; }
    float VelocityMagnitude() override { return velocityMagnitude_; }
    void SetVelocityMagnitude(float magnitude) override { velocityMagnitude_ = magnitude; }
    bool isControlable() override { return isControlable_; }
    void SetisControlable(bool controlable) override { isControlable_ = controlable; }
    // The mover's grounded flag; false without a mover.
    bool isGrounded() override;
    void DoJump() override;
    // Refused within the cooldown, while jumping, or with a wall within a metre ahead.
    void DoSlide() override;
    // Only in the air; on the ground they log and do nothing.
    void DoDrop() override;
    void DoGliding() override;
    void Stop() override;
    // The jump happens at the next grounded physics step, and waives that landing's fall damage.
    void PlatformJump(float force) override;
    void UpdateMouseLook() override;
    // The body animation's step cue: the surface step on the ground, the "Generic" step on a ladder.
    void PlayFootStepSound() override;
    MouseLookBase* GetMouseLook() override { return mouseLook.get(); }
    kx_Footstep* GetFootStep() override { return footstep.Get(); }
    float GetSpeedOnState(PlayerState state, bool includeWeaponWeight) override;
    float GetCurrentSpeed() override { return currentSpeed_; }
    PlayerRunToAimBehave GetRunToAimBehave() override { return runToAimBehave; }
    float GetHeadBobMagnitudes(bool vertical) override {
        return vertical ? headVerticalBobMagnitude : headBobMagnitude;
    }
    float GetSprintFov() override { return RunFov(); }

    // The current speed; setting it takes the weapon weight off, floored at 1 in Stealth, else 1.75.
    float speed() const { return currentSpeed_; }
    void SetSpeed(float value);
    float RunFov() const { return runFov_; }
    engine::Vec3 GetLocalVelocity();
    // The velocity the controller aims at.
    const engine::Vec3& MovementDirection() const { return moveVector_; }
    engine::CollisionFlags m_CollisionFlags() const { return collisionFlags_; }
    float WeaponWeight() const { return weaponWeight_; }

    // Blends capsule height, centre and camera holder toward the crouched or standing pose.
    void DoCrouchTransition();
    // Whether something within 2.05 m of the feet blocks standing up.
    bool IsHeadHampered();

    // The touch buttons: crouch toggles the crouch request; jump asks for a jump unless Crouching.
    void OnCrouchButton();
    void OnJumpButton();

    bool IsOnLadder() const { return onLadder_; }
    Zarn::Runtime::Level::kx_LadderBase* CurrentLadder() const;
    bool CrouchRequested() const { return crouchRequested_; }
    bool StandUpPending() const { return standUpPending_; }
    bool IsFrozen() const { return frozen_; }

private:
    void OnRoundFinished();
    void OnLocalWeaponChanged(int gunId);
    void OnMatchTimeStarted();
    void OnGameSettingsApplied();
    void OnLocalAimChanged(bool aiming);

    void InputToState();
    void GroundAirMovement();
    void LadderMovement();
    void TrackGround();
    void Landing();
    float FallCheck();
    void StartFall();
    // Where the feet stand on the ground under the capsule's axis, when there is ground within reach.
    bool StandingHeight(float& feet) const;
    void ApplyCrouchRequest();
    void EndSlide();
    void AttachToLadder(engine::Collider* touched, Zarn::Runtime::Level::kx_LadderBase* ladder);
    void LeaveLadder();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    bool MoverUsable() const;
    float Now() const;
    // Whether a cast hit belongs to this character (its own capsule and colliders).
    bool IsOwnCollider(const engine::Collider* collider) const;
    engine::Coroutine CrouchTransition(float targetHeight, engine::Vec3 targetCenter,
                                       engine::Vec3 targetCamera);
    engine::Coroutine MoveTo(engine::Vec3 goal, std::function<void()> done);

    bool owner_ = false;
    bool subscribed_ = false;
    engine::Ref<engine::CharacterController> mover_;
    engine::Ref<kx_PlayerReferences> references_;
    engine::Ref<engine::AudioSource> audio_;
    bool isControlable_ = true;
    engine::Vec2 input_;
    engine::Vec3 desiredMove_;
    engine::Vec3 moveVector_;
    engine::Vec3 currentVelocity_;
    engine::Vec3 momentum_;
    engine::Vec3 velocity_;
    float velocityMagnitude_ = 0;
    float currentSpeed_ = 0;
    float targetSpeed_ = 0;
    float smoothedTargetSpeed_ = 4.0f;
    float weaponWeight_ = 1.0f;
    float runFov_ = 0;
    engine::CollisionFlags collisionFlags_ = engine::CollisionFlags::None;

    bool frozen_ = false;
    bool crouchRequested_ = false;
    bool jumpRequested_ = false;
    bool jumping_ = false;
    bool wasGrounded_ = true;
    bool groundedInStep_ = false;
    bool landedOnce_ = false;
    bool falling_ = false;
    bool standUpPending_ = false;
    bool onLadder_ = false;
    bool ladderJumpOffRequested_ = false;
    bool platformJumpPending_ = false;
    float platformJumpForce_ = 0;
    bool skipNextFallDamage_ = false;
    bool ignoreNextLanding_ = false;
    bool aiming_ = false;
    bool ladderExitStarted_ = false;
    bool movingTo_ = false;  // a move-to sequence has the mover switched off

    float fallStartHeight_ = 0;
    // The feet's height on the ground the character last stood on.
    float groundFeetHeight_ = -1.0e9f;
    float fallApex_ = 0;
    int fallDirection_ = 0;  // -1 falling from the start, +1 rising first, 0 not known yet
    float fallStartTime_ = 0;
    float lastJumpTime_ = 0;
    float lastSlideEndTime_ = -1.0e9f;  // no slide yet: the first one is never in a cooldown
    float currentSlideSpeed_ = 0;
    float standingHeight_ = 2.0f;
    float defaultStepOffset_ = 0.4f;
    float groundProbeRadius_ = 0.25f;
    engine::Vec3 defaultCameraPosition_;
    engine::Vec3 lastContactNormal_ = engine::Vec3::Up();
    engine::Vec3 slideProbeOffset_{0.0f, 0.8f, 0.0f};
    engine::Vec3 climbDirection_ = engine::Vec3::Forward();
    engine::Ref<Zarn::Runtime::Level::kx_LadderBase> ladder_;
    PlayerState previousState_ = PlayerState::Idle;
    engine::CoroutineHandle crouchRoutine_;
};

}  // namespace Zarn::PlayerController
