// kx_FirstPersonController: per-step movement, falls, crouch, slide and ladders of the local character.
#include "game/player/kx_FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/player/MouseLookBase.h"
#include "game/player/kx_FirstPersonControllerRules.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/GameInput.h"
#include "game/settings/kx_Input.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_LadderBase.h"

namespace Zarn::PlayerController {

namespace {

using engine::Vec3;
using engine::Mathf::Clamp01;
using Zarn::Runtime::Level::kx_LadderBase;
using Zarn::Runtime::Level::LadderStatus;
namespace Rules = MovementRules;

// Forward input is scaled so that a stick pushed beyond 0.8 reads above 1 and runs.
constexpr float kForwardInputScale = 1.25f;
// Share of the remaining gap closed per second: a 0.02 s step closes 16% of it.
constexpr float kTargetSpeedSmoothing = 8.0f;
constexpr float kRunFovSmoothing = 6.0f;
// Contacts steeper than the mover's slope limit and below this push the character down-slope.
constexpr float kSlopePushMaxAngle = 75.0f;
// Extra downward speed of that push, so the capsule stays on the slope while it slides off it.
constexpr float kSlopePushDownSpeed = 2.0f;
constexpr float kGlideSpeedFactor = 5.0f;
constexpr float kGlideGravityFactor = 15.0f;
constexpr float kDropPitchRange = 90.0f;
// Negative, so the jump-off pushes against the facing direction, away from a ladder the character
// faces.
constexpr float kLadderJumpOffPush = -20.0f;
constexpr float kSlideProbeLength = 1.0f;
// Standing up needs this much room above the feet.
constexpr float kStandingClearance = 2.05f;
// A blocked stand-up is tried again on every tenth frame, which spares a ray cast on the others.
constexpr int kStandUpCheckFrames = 10;
// How far below the feet (beyond the skin) the ground may be and still carry them.
constexpr float kStandingProbeSlack = 0.1f;
constexpr float kCentimetresPerMetre = 100.0f;
constexpr float kSlideSoundVolume = 0.7f;
constexpr float kLadderExitLanding = 0.5f;
// The move-to blend runs for half a second.
constexpr float kMoveToRate = 2.0f;

// Both states use the low capsule, so entering or leaving either one starts the height transition.
bool CrouchLike(PlayerState s) {
    return s == PlayerState::Crouching || s == PlayerState::Sliding;
}

}  // namespace

// ---- lifecycle ----

void kx_FirstPersonController::Awake() {
    kx_Behaviour::Awake();
    owner_ = isMine();
    // On characters that are not the owner's, the mover and references stay unset; the frame,
    // physics and trigger hooks return on the same flag.
    if (!owner_) return;
    references_.Reset(GetComponentInParent<kx_PlayerReferences>(true));
    engine::CharacterController* mover =
        references_ && references_->characterController ? references_->characterController.Get() : nullptr;
    // The mover named by the references wins; one on this object is the fallback.
    if (!mover) mover = GetComponent<engine::CharacterController>();
    mover_.Reset(mover);
    if (CameraRoot) defaultCameraPosition_ = CameraRoot->localPosition();
    auto* audio = gameObject()->AddComponent<engine::AudioSource>();
    audio->SetPlayOnAwake(false);
    audio_.Reset(audio);
    if (mouseLook) mouseLook->Init(transform(), headRoot.Get());
    lastJumpTime_ = Now();
    if (mover) {
        defaultStepOffset_ = mover->stepOffset();
        // Half the capsule's radius keeps the ground probe clear of walls the capsule touches.
        groundProbeRadius_ = mover->radius() * 0.5f;
        // Taken before any crouch changes the capsule; standing up returns to this height.
        standingHeight_ = mover->height();
    }
    // Control stays locked until match time runs; OnMatchTimeStarted unlocks it for a character
    // that woke earlier.
    isControlable_ = kx_MatchTimeManagerBase::HaveTimeStarted();
}

void kx_FirstPersonController::OnEnable() {
    kx_Behaviour::OnEnable();
    // Only the owner listens, and the flag keeps a repeated enable from subscribing twice.
    if (!owner_ || subscribed_) return;
    subscribed_ = true;
    EventHub::RoundFinished().Add(this, &kx_FirstPersonController::OnRoundFinished);
    EventHub::LocalWeaponChanged().Add(this, &kx_FirstPersonController::OnLocalWeaponChanged);
    EventHub::MatchTimeStarted().Add(this, &kx_FirstPersonController::OnMatchTimeStarted);
    EventHub::GameSettingsApplied().Add(this, &kx_FirstPersonController::OnGameSettingsApplied);
    EventHub::LocalAimChanged().Add(this, &kx_FirstPersonController::OnLocalAimChanged);
    kx_TouchHelper::OnCrouch().Add(this, &kx_FirstPersonController::OnCrouchButton);
    kx_TouchHelper::OnJump().Add(this, &kx_FirstPersonController::OnJumpButton);
}

void kx_FirstPersonController::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::RoundFinished().Remove(this, &kx_FirstPersonController::OnRoundFinished);
        EventHub::LocalWeaponChanged().Remove(this, &kx_FirstPersonController::OnLocalWeaponChanged);
        EventHub::MatchTimeStarted().Remove(this, &kx_FirstPersonController::OnMatchTimeStarted);
        EventHub::GameSettingsApplied().Remove(this, &kx_FirstPersonController::OnGameSettingsApplied);
        EventHub::LocalAimChanged().Remove(this, &kx_FirstPersonController::OnLocalAimChanged);
        kx_TouchHelper::OnCrouch().Remove(this, &kx_FirstPersonController::OnCrouchButton);
        kx_TouchHelper::OnJump().Remove(this, &kx_FirstPersonController::OnJumpButton);
    }
    // Disabling stops a running move-to sequence, which would otherwise leave the mover switched off;
    // while the character is being destroyed the mover must stay off, or it would rejoin the physics.
    if (movingTo_) {
        movingTo_ = false;
        engine::CharacterController* mover = mover_.Get();
        if (mover && !mover->gameObject()->IsBeingDestroyed() &&
            !mover->transform()->root()->gameObject()->IsBeingDestroyed()) {
            mover->SetEnabled(true);
        }
    }
    kx_Behaviour::OnDisable();
}

// ---- hub and touch events ----

void kx_FirstPersonController::OnRoundFinished() {
    // Nothing in this code clears the flag, so a ladder move that finishes after the round also
    // leaves control off.
    frozen_ = true;
    isControlable_ = false;
    Stop();
}

void kx_FirstPersonController::OnLocalWeaponChanged(int gunId) {
    aiming_ = false;
    // The slot manager's weapon in hand, with its weight modifier; the configured weight without one.
    weaponWeight_ = 0;
    kx_GunManagerBase* guns = references_ ? references_->gunManager.Get() : nullptr;
    if (guns) {
        weaponWeight_ = guns->CurrentWeaponWeight();
        return;
    }
    kx_GameData* data = kx_GameData::Instance();
    // An id outside the weapon list leaves the weight at the zero set above.
    if (data && gunId >= 0 && gunId < static_cast<int>(data->AllWeapons.size())) {
        weaponWeight_ = data->AllWeapons[static_cast<std::size_t>(gunId)].Weight;
    }
}

void kx_FirstPersonController::OnMatchTimeStarted() {
    isControlable_ = true;
}

void kx_FirstPersonController::OnGameSettingsApplied() {
    if (mouseLook) mouseLook->LoadSettings();
}

void kx_FirstPersonController::OnLocalAimChanged(bool aiming) {
    aiming_ = aiming;
    if (mouseLook) mouseLook->SetAiming(aiming);
}

void kx_FirstPersonController::OnCrouchButton() {
    if (!owner_ || frozen_) return;
    // The button toggles: one press asks for a crouch, the next for standing up.
    crouchRequested_ = !crouchRequested_;
    ApplyCrouchRequest();
}

void kx_FirstPersonController::OnJumpButton() {
    if (!owner_ || frozen_) return;
    // The request is kept until a grounded physics step turns it into a jump; a press while
    // crouched is dropped.
    if (!jumpRequested_ && State() != PlayerState::Crouching) jumpRequested_ = true;
}

// ---- per frame ----

void kx_FirstPersonController::OnUpdate() {
    if (!owner_) return;
    engine::CharacterController* mover = mover_.Get();
    if (mover) {
        // Read before the frozen check, so speed queries stay current after the round has ended.
        velocity_ = mover->velocity();
        velocityMagnitude_ = velocity_.Magnitude();
    }
    if (frozen_) return;

    const bool jumpPressed = GameInput::Jump(PressType::Down);
    // The press is latched because a frame may pass without a physics step, and LadderMovement,
    // which uses it, runs there.
    ladderJumpOffRequested_ = ladderJumpOffRequested_ || jumpPressed;
    if (State() == PlayerState::Sliding) {
        currentSlideSpeed_ -= engine::Time::deltaTime() * slideFriction;
        // Friction wears the slide down while the weapon's weight comes off the result, which
        // never falls below the floor.
        currentSpeed_ = std::max(currentSlideSpeed_ - weaponWeight_, Rules::kSpeedFloor);
        if (jumpPressed) {
            // Leaving the slide state here tells EndSlide, which still fires on its timer, not to
            // override the jump; the jump itself happens in the next grounded physics step.
            SetState(PlayerState::Jumping);
            jumpRequested_ = true;
        }
    }

    // Ground tracking can change the state by landing or standing up, so it runs before the
    // comparison below and the change is reported in the same frame.
    if (mover) TrackGround();

    const PlayerState now = State();
    // States are compared once per frame, so a change that reverts within the frame is neither
    // reported nor given a crouch transition.
    if (now != previousState_) {
        const PlayerState old = previousState_;
        if (CrouchLike(old) || CrouchLike(now)) DoCrouchTransition();
        // Set before raising, so a handler that changes the state is seen by the next frame.
        previousState_ = now;
        EventHub::RaiseLocalPlayerStateChanged(old, now);
    }
}

void kx_FirstPersonController::TrackGround() {
    const bool grounded = mover_->isGrounded();
    const float height = transform()->position().y;
    // Walking off a ledge, the capsule's rounded bottom rolls over the edge and sinks by up to its
    // radius while it still counts as grounded: the character stood where the ground under its axis
    // last was, not where its feet are then.
    float feet = 0;
    if (grounded && StandingHeight(feet)) groundFeetHeight_ = feet;
    if (wasGrounded_ && !grounded && !falling_) StartFall();
    if (!wasGrounded_ && grounded) Landing();
    // The first change in height fixes the kind of fall. Going up, the start height follows the
    // rise and becomes the apex once the character sinks: a jump from 2 m that peaks at 3.2 m and
    // lands at 1 m counts as 2.2 m. Going down, the start stays: stepping off at 10 m and landing
    // at 4 m counts as 6 m.
    if (falling_ && height != fallStartHeight_) {
        if (fallDirection_ == 0) fallDirection_ = height > fallStartHeight_ ? 1 : -1;
        if (fallDirection_ == 1) {
            if (height > fallStartHeight_) {
                fallStartHeight_ = height;
            } else {
                fallApex_ = fallStartHeight_;
            }
        }
    }
    // Walking off a ledge starts the fall from rest.
    if (!grounded && !jumping_ && wasGrounded_) moveVector_.y = 0;
    if (standUpPending_ && engine::Time::frameCount() % kStandUpCheckFrames == 0 && !IsHeadHampered()) {
        standUpPending_ = false;
        SetState(PlayerState::Idle);
    }
    // Stored last, because the checks above compare this frame's contact with the previous one.
    wasGrounded_ = grounded;
}

bool kx_FirstPersonController::StandingHeight(float& feet) const {
    const engine::CharacterController* mover = mover_.Get();
    if (!mover) return false;
    const engine::Transform* t = transform();
    const Vec3 center = t->rotation() * mover->center();
    // With a centre 0.9 m up and a skin of 0.08 m the ray is 1.08 m long and finds ground up to
    // 0.18 m below the feet.
    const float reach = center.y + mover->skinWidth() + kStandingProbeSlack;
    // Written as a negation so that a NaN reach is refused as well.
    if (!(reach > 0)) return false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(t->position() + center, Vec3::Down(), reach, engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        // The ray starts inside the character, so its own hit boxes must be passed over. The first
        // other hit is taken as the ground, which relies on hits arriving nearest first.
        if (IsOwnCollider(hit.collider.Get())) continue;
        // Standing on it, the feet keep the mover's skin above it.
        feet = hit.point.y + mover->skinWidth();
        return true;
    }
    return false;
}

void kx_FirstPersonController::StartFall() {
    // Seen airborne a move after leaving the ground: the fall began where the character last stood,
    // unless it is higher now (a jump, or a teleport into the air).
    fallStartHeight_ = std::max(transform()->position().y, groundFeetHeight_);
    fallApex_ = fallStartHeight_;
    falling_ = true;
    fallStartTime_ = Now();
}

void kx_FirstPersonController::Landing() {
    // Touching the ground while attached to a ladder is not a landing, and the fall state is left
    // alone.
    if (onLadder_) return;
    // AttachToLadder sets this so that the next touchdown reports no fall and does no damage.
    if (ignoreNextLanding_) {
        ignoreNextLanding_ = false;
    } else {
        // FallCheck reads the fall's direction and start, so it must run before the resets below.
        EventHub::RaiseLocalPlayerLanded(FallCheck());
    }
    // Also after an ignored landing: a fall left open would make the next fall start where this one did.
    falling_ = false;
    landedOnce_ = true;
    fallDirection_ = 0;
    moveVector_.y = 0;
    jumping_ = false;
    // DoJump set the step offset to zero; without this the character could no longer climb steps.
    if (mover_) mover_->SetStepOffset(defaultStepOffset_);
    // A character that lands crouched stays crouched; other states, gliding and dropping among
    // them, end here.
    if (State() != PlayerState::Crouching) SetState(PlayerState::Idle);
}

float kx_FirstPersonController::FallCheck() {
    // The landing counts where the feet stand on what caught them: the mover may stop short of its
    // skin's width above the ground and still count as touching it.
    float height = transform()->position().y;
    // The result is ignored on purpose: with no ground found, height keeps the root's own
    // position.
    StandingHeight(height);
    // To the centimetre: the ground the physics reports under the feet is off by up to a millimetre
    // on tall blocks, which must not turn a 15 m drop into 99 damage.
    const float measured = fallDirection_ == -1 ? std::fabs(fallStartHeight_ - height) : fallApex_ - height;
    // A measured 14.9993 m becomes 1499.93 cm, rounds to 1500 and counts as 15 m.
    const float distance = std::round(measured * kCentimetresPerMetre) / kCentimetresPerMetre;
    Rules::LandingContext c;
    c.distance = distance;
    c.fallDamageEnabled = FallDamage;
    c.hadGroundedStep = groundedInStep_;
    c.landedOnce = landedOnce_;
    c.skipNextFallDamage = skipNextFallDamage_;
    c.secondsSinceFallStart = Now() - fallStartTime_;
    c.safeFallDistance = SafeFallDistance;
    c.deathFallDistance = DeathFallDistance;
    const Rules::LandingOutcome out = Rules::EvaluateLanding(c);
    // The skip granted by a platform jump or a ladder lasts until the rules report that a landing
    // used it.
    if (out.consumedSkip) skipNextFallDamage_ = false;
    // This comes in addition to the event that Landing raises with the returned distance.
    if (out.shortHop) EventHub::RaiseLocalPlayerLanded(Rules::kShortHopLanding);
    if (out.damage > 0 && references_ && references_->playerHealthManager) {
        references_->playerHealthManager->DoFallDamage(out.damage);
    }
    // A negative volume means that this landing makes no sound.
    if (out.landVolume >= 0) PlaySound(landSound, out.landVolume);
    if (out.restartFallTimer) fallStartTime_ = Now();
    return distance;
}

// ---- physics step ----

void kx_FirstPersonController::OnFixedUpdate() {
    // MoveTo switches the mover off, so this check also pauses movement while the character is
    // being carried onto or off a ladder.
    if (!owner_ || frozen_ || !MoverUsable()) return;
    kx_GameData* data = kx_GameData::Instance();
    // While the player types in the chat, keys must not steer: input is cleared and the speed
    // holds its last value. A slide keeps its forward input and runs on.
    if (!(data && data->isChating)) {
        InputToState();
        // InputToState must run first, as it sets the target this value eases towards.
        smoothedTargetSpeed_ += (targetSpeed_ - smoothedTargetSpeed_) *
                                Clamp01(engine::Time::deltaTime() * kTargetSpeedSmoothing);
        currentSpeed_ = Rules::WeightedSpeed(smoothedTargetSpeed_, weaponWeight_, State());
    } else if (State() != PlayerState::Sliding) {
        input_ = engine::Vec2::Zero();
    }
    if (onLadder_ && ladder_) {
        LadderMovement();
    } else {
        GroundAirMovement();
    }
}

void kx_FirstPersonController::InputToState() {
    if (!isControlable_) {
        input_ = engine::Vec2::Zero();
        // With a zero target the speed eases down instead of stopping dead.
        targetSpeed_ = 0;
        return;
    }
    input_ = {kx_Input::Horizontal(), kx_Input::Vertical() * kForwardInputScale};
    // A slide ignores steering and runs straight ahead.
    if (State() == PlayerState::Sliding) input_ = {0.0f, 1.0f};
    const PlayerState state = State();
    // Returning before the state rule keeps input from replacing a glide or drop, which lasts
    // until something else, such as Landing, changes the state.
    if (state == PlayerState::Gliding || state == PlayerState::Dropping) {
        targetSpeed_ = 0;
        return;
    }
    const bool grounded = isGrounded();
    SetState(Rules::StateFromInput(state, input_, velocityMagnitude_, GetLocalVelocity().z, grounded,
                                   canStealthMode));
    const Rules::SpeedSettings speeds{WalkSpeed, runSpeed, stealthSpeed, crouchSpeed};
    targetSpeed_ = Rules::TargetSpeed(State(), crouchRequested_, grounded, speeds);
    // Done after the state rule, which needs the raw reading above 1 to detect a run. Input of (1,
    // 1.25) has length 1.6 and becomes about (0.62, 0.78), so a diagonal is no faster than a
    // straight line.
    if (input_.Magnitude() > 1.0f) input_ = input_.Normalized();
    if (RunFovEffect) {
        const float goal = State() == PlayerState::Running && grounded ? runFOVAmount : 0.0f;
        runFov_ += (goal - runFov_) * Clamp01(engine::Time::deltaTime() * kRunFovSmoothing);
    }
}

void kx_FirstPersonController::GroundAirMovement() {
    engine::CharacterController* mover = mover_.Get();
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    const Vec3 gravity = engine::Physics::gravity();
    if (mover->isGrounded()) {
        desiredMove_ = t->rotation() * Vec3(input_.x, 0.0f, input_.y);
        // The root is the capsule's bottom, so the probe starts at the capsule's centre to reach the
        // ground within half the height; a miss leaves the move as it is.
        const Vec3 probeOrigin = t->position() + t->rotation() * mover->center();
        for (const engine::RaycastHit& hit : engine::Physics::SphereCastAll(
                 probeOrigin, groundProbeRadius_, Vec3::Down(), mover->height() * 0.5f,
                 engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)) {
            if (IsOwnCollider(hit.collider.Get())) continue;  // the character's own hit boxes
            // Tilting the move into the ground plane shortens its horizontal part on slopes, so
            // climbing covers less ground per second.
            desiredMove_ = Vec3::ProjectOnPlane(desiredMove_, hit.normal);
            break;
        }
        moveVector_.x = desiredMove_.x * currentSpeed_;
        moveVector_.z = desiredMove_.z * currentSpeed_;
        // Uses the normal from the mover's last contact, which OnControllerColliderHit stores, not
        // the one found by the probe.
        const float slope = Vec3::Angle(lastContactNormal_, Vec3::Up());
        if (slope > mover->slopeLimit() && slope < kSlopePushMaxAngle) {
            const float f = slideSpeed + 1.0f + dt;
            // Up with its part along the normal removed points up the slope, with a length equal
            // to the sine of the angle: about 0.87 at 60 degrees. Subtracting it pushes downhill,
            // harder on steeper ground.
            const Vec3 upSlope = Vec3::Up() - lastContactNormal_ * Vec3::Dot(Vec3::Up(), lastContactNormal_);
            moveVector_ = moveVector_ - upSlope * f;
            moveVector_.y -= kSlopePushDownSpeed;
        }
        groundedInStep_ = true;
        // Written straight into the smoothed velocity, so the capsule is pressed down at once and
        // keeps ground contact on descents.
        currentVelocity_.y = -m_StickToGroundForce;
        // Comes after the stick force, because the jump overwrites the vertical speed set there.
        if (jumpRequested_ || platformJumpPending_) DoJump();
        // Walking does not move the capsule here; OnLateUpdate eases the velocity towards
        // moveVector_ and moves it.
        return;
    }

    const PlayerState state = State();
    if (state == PlayerState::Gliding) {
        desiredMove_ = t->forward() * input_.y + t->right() * input_.x;
        const Vec3 horizontal = desiredMove_ * (currentSpeed_ * AirControlMultiplier * kGlideSpeedFactor);
        // The sink speed is set afresh each step and does not build up: with multiplier 1, gravity
        // -9.81 and a 0.02 s step it is about -2.94 m/s.
        moveVector_ = {horizontal.x, kGlideGravityFactor * m_GravityMultiplier * gravity.y * dt,
                       horizontal.z};
        collisionFlags_ = mover->Move(moveVector_ * dt);
    } else if (state == PlayerState::Dropping) {
        const float pitch = mouseLook ? mouseLook->VerticalAngle() : 0.0f;
        // A pitch of zero or below, or of 180 and above, counts as not looking down. Looking 45
        // degrees down gives 0.5 and straight down gives 1.
        const float p = (pitch <= 0.0f || pitch >= 180.0f) ? 0.0f : Clamp01(pitch / kDropPitchRange);
        const Vec3 head = headRoot ? headRoot->forward() : t->forward();
        desiredMove_ = head * Clamp01(input_.y);
        // Looking up while dropping must not lift the character.
        if (desiredMove_.y > 0) desiredMove_.y = 0;
        // The look pitch picks the fall speed between the two ends of the tilt range: x when
        // level, y when looking straight down.
        const float g = engine::Mathf::Lerp(m_GravityMultiplier * dropTiltSpeedRange.x,
                                            m_GravityMultiplier * dropTiltSpeedRange.y, p);
        moveVector_ = gravity * (g * dt) + desiredMove_ * dropControlSpeed;
        collisionFlags_ = mover->Move(moveVector_ * dt);
    } else {
        // No backward air control: only forward input counts until the landing.
        desiredMove_ = t->forward() * Clamp01(input_.y) + t->right() * input_.x + momentum_;
        // Vertical speed builds up from step to step, while the two horizontal parts are computed
        // anew from input and jump momentum.
        moveVector_.y += gravity.y * m_GravityMultiplier * dt;
        moveVector_.x = desiredMove_.x * currentSpeed_ * AirControlMultiplier;
        moveVector_.z = desiredMove_.z * currentSpeed_ * AirControlMultiplier;
        // Jump momentum fades after it has been used, so the first airborne step gets all of it.
        momentum_ = Vec3::Lerp(momentum_, Vec3::Zero(), Clamp01(dt * momentunDecaySpeed));
    }
}

void kx_FirstPersonController::LadderMovement() {
    kx_LadderBase* ladder = ladder_.Get();
    engine::CharacterController* mover = mover_.Get();
    engine::Transform* t = transform();
    if (ladder->Status() != LadderStatus::Detaching) {
        // The climb direction is given in the ladder's space; the sign of the forward input
        // decides between up and down.
        desiredMove_ = (ladder->transform()->rotation() * climbDirection_) * input_.y;
        moveVector_ = desiredMove_ * climbSpeed;
        if (ladderJumpOffRequested_) {
            // The order matters: the climbing state ends first, the ladder is told through the
            // local pointer, and then the reference is dropped, which also skips the limit check
            // below.
            LeaveLadder();
            ladder->JumpOut();
            ladder_.Reset();
            const Vec3 forward = t->forward();
            moveVector_ = {forward.x * kLadderJumpOffPush, jumpSpeed, forward.z * kLadderJumpOffPush};
            lastJumpTime_ = Now();
            ladderJumpOffRequested_ = false;
            // A jump request left over from the climb would otherwise fire as a second jump on the
            // next ground contact.
            jumpRequested_ = false;
        }
        collisionFlags_ = mover->Move(moveVector_ * engine::Time::smoothDeltaTime());
        if (onLadder_ && ladder_) ladder->WatchLimits();
        return;
    }
    // This branch is reached in every step while the ladder detaches, but the exit move must start
    // once.
    if (ladderExitStarted_) return;
    ladderExitStarted_ = true;
    isControlable_ = false;
    ladder->SetExiting(true);
    // The exit takes half a second with the mover off. The ladder is looked up again at the end,
    // as it may be gone by then, and control stays off if the round finished meanwhile.
    StartCoroutine(MoveTo(ladder->GetNearestExitPosition(t), [this] {
        LeaveLadder();
        if (kx_LadderBase* l = ladder_.Get()) l->JumpOut();
        ladder_.Reset();
        isControlable_ = !frozen_;
        EventHub::RaiseLocalPlayerLanded(kLadderExitLanding);
    }));
}

// ---- after the frame ----

void kx_FirstPersonController::OnLateUpdate() {
    if (!owner_) return;
    // Runs before the frozen check, so the player can still look around after the round.
    UpdateMouseLook();
    if (frozen_ || !MoverUsable()) return;
    const float dt = engine::Time::deltaTime();
    // Closes a share of the gap to the wanted velocity: acceleration 10 in a 0.02 s frame closes
    // 20%. The clamp prevents overshoot in long frames.
    currentVelocity_ = currentVelocity_ + (moveVector_ - currentVelocity_) * Clamp01(acceleration * dt);
    collisionFlags_ = mover_->Move(currentVelocity_ * dt);
}

void kx_FirstPersonController::UpdateMouseLook() {
    if (!mouseLook) return;
    mouseLook->UpdateTilt();
    // Tilt keeps easing without input focus; the look itself turns only while the player has it.
    if (GameInput::Focus() == InputFocus::Player) {
        mouseLook->UpdateLook(transform(), headRoot.Get(),
                              State() == PlayerState::Climbing ? ladder_.Get() : nullptr);
    }
}

void kx_FirstPersonController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    lastContactNormal_ = hit.normal;
}

// ---- actions ----

bool kx_FirstPersonController::isGrounded() {
    return mover_ && mover_->isGrounded();
}

void kx_FirstPersonController::DoJump() {
    // The ground direction at take-off is carried into the air, where GroundAirMovement adds it to
    // the input and lets it fade.
    momentum_ = desiredMove_ * jumpMomentumBooster;
    // A pending platform jump wins over the character's own jump speed, and both requests are
    // cleared below.
    const float vertical = platformJumpPending_ ? platformJumpForce_ : jumpSpeed;
    // Both vectors get the speed: this one makes the jump immediate, and moveVector_ keeps the
    // easing in OnLateUpdate from pulling it back down.
    currentVelocity_.y = vertical;
    moveVector_.y = vertical;
    PlaySound(jumpSound, 1.0f);
    jumpRequested_ = false;
    jumping_ = true;
    platformJumpPending_ = false;
    if (State() == PlayerState::Sliding && mouseLook) mouseLook->SetTiltAngle(0.0f);
    crouchRequested_ = false;
    SetState(PlayerState::Jumping);
    lastJumpTime_ = Now();
    if (engine::CharacterController* mover = mover_.Get()) {
        // Without a step offset the capsule does not step up onto ledges in mid-jump; Landing
        // restores it.
        mover->SetStepOffset(0.0f);
        // Moves at once, so the capsule starts to leave the ground within this step.
        collisionFlags_ = mover->Move(currentVelocity_ * engine::Time::deltaTime());
    }
}

void kx_FirstPersonController::PlatformJump(float force) {
    platformJumpForce_ = force;
    // The launch waits for the next grounded physics step, which calls DoJump with this force.
    platformJumpPending_ = true;
    skipNextFallDamage_ = true;
}

void kx_FirstPersonController::ApplyCrouchRequest() {
    if (crouchRequested_) {
        // Crouching again while a stand-up waits for room cancels that stand-up.
        standUpPending_ = false;
        SetState(PlayerState::Crouching);
        // A crouch turns into a slide when the character is faster than a walk and moving forward.
        // DoSlide may still refuse, and the crouch set above then stands.
        if (canSlide && velocityMagnitude_ > WalkSpeed && GetLocalVelocity().z > 0.1f) DoSlide();
        return;
    }
    if (IsHeadHampered()) {
        // TrackGround retries until there is room and then sets the state to Idle.
        standUpPending_ = true;
    } else {
        SetState(PlayerState::Idle);
    }
}

bool kx_FirstPersonController::IsHeadHampered() {
    engine::CharacterController* mover = mover_.Get();
    if (!mover) return false;
    engine::Transform* t = transform();
    const Vec3 origin =
        t->position() + t->rotation() * mover->center() + Vec3::Up() * (mover->height() * 0.5f);
    // The ray starts at the capsule's top, so a 1.2 m crouched capsule needs 0.85 m free above it.
    // A capsule as tall as the clearance needs no check.
    const float length = kStandingClearance - mover->height();
    if (!(length > 0)) return false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(origin, Vec3::Up(), length, engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        if (!IsOwnCollider(hit.collider.Get())) return true;
    }
    return false;
}

void kx_FirstPersonController::DoCrouchTransition() {
    if (!mover_) return;
    // Two transitions running together would both write the capsule; the new one starts from
    // wherever the old one stopped.
    StopCoroutine(crouchRoutine_);
    // A stand-up that waits for room keeps the crouched capsule.
    const bool crouched = crouchRequested_ || State() == PlayerState::Sliding || standUpPending_;
    const float targetHeight = crouched ? crouchHeight : standingHeight_;
    // A centre at half the height keeps the capsule's bottom at the root, so the feet stay put
    // while the top moves.
    const Vec3 targetCenter(0.0f, targetHeight * 0.5f, 0.0f);
    Vec3 targetCamera = defaultCameraPosition_;
    if (crouched && CameraRoot) {
        const Vec3 current = CameraRoot->localPosition();
        // The camera drops by as much as the capsule shrinks: from 2 m to 1.2 m it goes down 0.8
        // m. Its sideways and forward position are kept.
        targetCamera = {current.x, defaultCameraPosition_.y - (standingHeight_ - targetHeight), current.z};
    }
    crouchRoutine_ = StartCoroutine(CrouchTransition(targetHeight, targetCenter, targetCamera));
}

engine::Coroutine kx_FirstPersonController::CrouchTransition(float targetHeight, Vec3 targetCenter,
                                                             Vec3 targetCamera) {
    engine::CharacterController* mover = mover_.Get();
    if (!mover) co_return;
    const float fromHeight = mover->height();
    const Vec3 fromCenter = mover->center();
    const Vec3 fromCamera = CameraRoot ? CameraRoot->localPosition() : Vec3::Zero();
    float d = 0;
    while (true) {
        // The value divides the frame time, so it acts as a duration in seconds: 0.2 with 0.02 s
        // frames takes about ten frames. Zero or less finishes in the first pass.
        d += crouchTransitionSpeed > 0 ? engine::Time::deltaTime() / crouchTransitionSpeed : 1.0f;
        const float k = Clamp01(d);
        // Looked up again each frame, because the mover may disappear while the coroutine waits.
        if (engine::CharacterController* m = mover_.Get()) {
            m->SetHeight(engine::Mathf::Lerp(fromHeight, targetHeight, k));
            m->SetCenter(Vec3::Lerp(fromCenter, targetCenter, k));
        }
        if (CameraRoot) CameraRoot->SetLocalPosition(Vec3::Lerp(fromCamera, targetCamera, k));
        if (d >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

void kx_FirstPersonController::DoSlide() {
    // The cooldown is a multiple of the slide time, counted from the end of the last slide: 1 s
    // with a factor of 1.5 blocks the next one for 1.5 s.
    if (Now() - lastSlideEndTime_ < slideTime * slideCoolDown || jumping_) return;
    engine::CharacterController* mover = mover_.Get();
    engine::Transform* t = transform();
    const Vec3 forward = t->forward();
    // The probe sits above the feet: at the root it would run along the floor and never meet a wall.
    const Vec3 start = t->position() + slideProbeOffset_ + forward * (mover ? mover->radius() : 0.0f);
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(start, forward, kSlideProbeLength, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        // Anything solid within a metre ahead cancels the slide before any state has changed.
        if (!IsOwnCollider(hit.collider.Get())) return;
    }
    currentSlideSpeed_ = slideSpeed;
    SetState(PlayerState::Sliding);
    currentSpeed_ = std::max(slideSpeed - weaponWeight_, Rules::kSpeedFloor);
    if (mouseLook) mouseLook->SetTiltAngle(slideCameraTiltAngle);
    PlaySound(slideSound, kSlideSoundVolume);
    if (mouseLook) mouseLook->LockBodyRotation();
    // The timer ends the slide even when a jump has already left it, so the camera tilt and body
    // lock are released on that path too.
    PlayerPropertyExtensions::InvokeAfter(this, slideTime, [this] { EndSlide(); });
}

void kx_FirstPersonController::EndSlide() {
    crouchRequested_ = false;
    // A jump out of the slide keeps its state until it lands.
    if (State() != PlayerState::Jumping) {
        // Under a low obstacle the slide ends crouched, standing up once there is room.
        if (IsHeadHampered()) {
            SetState(PlayerState::Crouching);
            standUpPending_ = true;
        } else {
            SetState(PlayerState::Idle);
        }
    }
    // Called directly because the flags changed above decide the capsule's height, even when
    // OnUpdate sees no state change that would start a transition.
    DoCrouchTransition();
    lastSlideEndTime_ = Now();
    if (mouseLook) {
        mouseLook->SetTiltAngle(0.0f);
        mouseLook->UnlockBodyRotation();
    }
}

void kx_FirstPersonController::DoDrop() {
    // Dropping needs air below; on the ground the request is logged and ignored. DoGliding follows
    // the same rule.
    if (isGrounded()) {
        engine::Log::Info(kCantDropOnSurface);
        return;
    }
    SetState(PlayerState::Dropping);
}

void kx_FirstPersonController::DoGliding() {
    if (isGrounded()) {
        engine::Log::Info(kCantGlideOnSurface);
        return;
    }
    SetState(PlayerState::Gliding);
}

void kx_FirstPersonController::Stop() {
    input_ = engine::Vec2::Zero();
    currentVelocity_ = Vec3::Zero();
    desiredMove_ = Vec3::Zero();
    moveVector_ = Vec3::Zero();
    // Callers that want another state, such as AttachToLadder, must set it after this call.
    SetState(PlayerState::Idle);
}

void kx_FirstPersonController::PlayFootStepSound() {
    kx_Footstep* step = footstep.Get();
    if (!step || State() == PlayerState::Sliding) return;
    // Checked before the ground test, since a climbing character usually has no ground contact but
    // still makes step sounds.
    if (onLadder_) {
        step->PlayStepForTag(kGenericStepTag);
        return;
    }
    if (!isGrounded()) return;
    const bool quiet = State() == PlayerState::Stealth || State() == PlayerState::Crouching;
    step->SetVolumeMuliplier(quiet ? step->stealthModeVolumeMultiplier : 1.0f);
    step->DetectAndPlaySurface();
}

float kx_FirstPersonController::GetSpeedOnState(PlayerState state, bool includeWeaponWeight) {
    // A drop reports the fast end of its tilt range and ignores weapon weight. States other than
    // running and crouching report the walking speed.
    if (state == PlayerState::Dropping) return dropTiltSpeedRange.y;
    float s = WalkSpeed;
    if (state == PlayerState::Running) s = runSpeed;
    if (state == PlayerState::Crouching) s = crouchSpeed;
    return includeWeaponWeight ? s - weaponWeight_ : s;
}

void kx_FirstPersonController::SetSpeed(float value) {
    currentSpeed_ = Rules::WeightedSpeed(value, weaponWeight_, State());
}

engine::Vec3 kx_FirstPersonController::GetLocalVelocity() {
    // In the character's own axes z is forward speed, which the state rule and the slide check
    // read.
    return transform()->InverseTransformDirection(velocity_);
}

Zarn::Runtime::Level::kx_LadderBase* kx_FirstPersonController::CurrentLadder() const {
    return ladder_.Get();
}

// ---- ladders ----

void kx_FirstPersonController::OnTriggerEnter(engine::Collider* other) {
    if (!owner_ || onLadder_ || !other) return;
    // The ladder is searched for from the parent of the touched trigger upwards, so a trigger
    // without a parent is ignored.
    engine::Transform* parent = other->transform()->parent();
    if (!parent) return;
    kx_LadderBase* ladder = parent->gameObject()->GetComponentInParent<kx_LadderBase>();
    if (!ladder || !ladder->CanUse()) return;
    AttachToLadder(other, ladder);
}

void kx_FirstPersonController::AttachToLadder(engine::Collider* touched, kx_LadderBase* ladder) {
    // Comes first because it sets Idle, which would otherwise replace the climbing state set
    // below.
    Stop();
    ladder_.Reset(ladder);
    ladder->SetUpBounds(references_.Get());
    // Remembered before the lock, so that attaching before match time starts does not unlock
    // control at the end of the move.
    const bool wasControlable = isControlable_;
    isControlable_ = false;
    skipNextFallDamage_ = true;
    // A jump pressed before attaching must not throw the character off the ladder at once.
    ladderJumpOffRequested_ = false;
    onLadder_ = true;
    SetState(PlayerState::Climbing);
    ignoreNextLanding_ = true;
    ladderExitStarted_ = false;
    const float height = mover_ ? mover_->height() : standingHeight_;
    // The ladder's status becomes Climbing when the character has arrived.
    StartCoroutine(MoveTo(ladder->GetAttachPosition(touched, height), [this, wasControlable] {
        isControlable_ = wasControlable && !frozen_;
        if (kx_LadderBase* l = ladder_.Get()) l->SetStatus(LadderStatus::Climbing);
    }));
}

void kx_FirstPersonController::LeaveLadder() {
    // The ladder reference is kept here, since both callers still need it for JumpOut and reset it
    // themselves.
    onLadder_ = false;
    SetState(PlayerState::Idle);
}

engine::Coroutine kx_FirstPersonController::MoveTo(Vec3 goal, std::function<void()> done) {
    engine::Transform* t = transform();
    // Tells OnDisable that the mover was switched off here and has to be switched on again.
    movingTo_ = true;
    // With the mover off, positions can be written directly, and MoverUsable holds back the
    // physics and late steps.
    if (mover_) mover_->SetEnabled(false);
    const Vec3 from = t->position();
    float progress = 0;
    while (progress < 1.0f) {
        t->SetPosition(Vec3::Lerp(from, goal, progress));
        // At 0.02 s per frame progress grows by 0.04, so the move takes about 25 frames.
        progress += kMoveToRate * engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop ends before it writes the last blend, so the exact goal is set here.
    t->SetPosition(goal);
    movingTo_ = false;
    if (mover_) mover_->SetEnabled(true);
    // Runs after the mover is back on, so the callback hands over a character that can move again.
    if (done) done();
}

// ---- helpers ----

void kx_FirstPersonController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip && audio_) audio_->PlayOneShot(clip, volume);
}

bool kx_FirstPersonController::MoverUsable() const {
    return mover_ && mover_->isActiveAndEnabled();
}

float kx_FirstPersonController::Now() const {
    return engine::Time::time();
}

bool kx_FirstPersonController::IsOwnCollider(const engine::Collider* collider) const {
    // Covers the character's whole hierarchy, so hit boxes on child bones count as its own; a null
    // collider does not.
    return collider && collider->transform()->IsChildOf(transform());
}

}  // namespace Zarn::PlayerController
