// kx_FirstPersonControllerRules: the controller's movement rules as plain functions of state and input.
#pragma once

#include "engine/Math.h"
#include "game/core/GameEnums.h"

namespace Zarn::PlayerController::MovementRules {

// Current speed never drops below these after the weapon weight is taken off.
inline constexpr float kStealthSpeedFloor = 1.0f;
inline constexpr float kSpeedFloor = 1.75f;
// A landing this soon after the fall started is a short hop: no damage, a landing of kShortHopLanding.
inline constexpr float kShortHopSeconds = 0.4f;
inline constexpr float kShortHopLanding = 0.2f;
// Land sound volume range for a fall that is checked for damage.
inline constexpr float kMinLandVolume = 0.05f;
inline constexpr float kMaxLandVolume = 1.0f;

// Damage of a fall: nothing up to the safe distance, then the share of the death distance in percent
// (floored), so a fall of the death distance deals 100.
int FallDamage(float distance, float safeFallDistance, float deathFallDistance);

struct LandingContext {
    float distance = 0;
    bool fallDamageEnabled = true;  // the controller's FallDamage switch
    bool hadGroundedStep = false;   // a grounded physics step happened since the character woke
    bool landedOnce = false;        // an earlier landing happened since the character spawned
    bool skipNextFallDamage = false;
    float secondsSinceFallStart = 0;
    float safeFallDistance = 3;
    float deathFallDistance = 15;
};

struct LandingOutcome {
    int damage = 0;             // handed to the health manager when above 0
    float landVolume = -1;      // the land sound's volume; below 0: no sound
    bool shortHop = false;      // raise the short-hop landing before the distance
    bool consumedSkip = false;  // the waiver of the next fall damage was used up
    bool restartFallTimer = false;
};

// What one landing does, before the landing event with the distance (which is raised in every case).
LandingOutcome EvaluateLanding(const LandingContext& c);

struct SpeedSettings {
    float walkSpeed = 4.5f;
    float runSpeed = 8.0f;
    float stealthSpeed = 1.0f;
    float crouchSpeed = 2.0f;
};

// The speed the character aims at in this state. With the crouch request set: crouchSpeed when
// Crouching, else runSpeed (plus 1 while Sliding). Without it: runSpeed when Running on the ground,
// stealthSpeed in Stealth, else walkSpeed.
float TargetSpeed(PlayerState state, bool crouchRequested, bool grounded, const SpeedSettings& s);

// A speed less the weapon weight, floored at 1 in Stealth and 1.75 otherwise.
float WeightedSpeed(float speed, float weaponWeight, PlayerState state);

// The movement state the stick input gives, for states the input decides (Jumping, Climbing, Sliding,
// Gliding and Dropping are kept: a jump lasts until the landing, also with the stick held). `input` is
// (strafe, forward x 1.25), so a forward push beyond 0.8 runs and a push in (0.04, 0.12] sneaks.
PlayerState StateFromInput(PlayerState state, const engine::Vec2& input, float velocityMagnitude,
                           float localForwardVelocity, bool grounded, bool canStealthMode);

}  // namespace Zarn::PlayerController::MovementRules
