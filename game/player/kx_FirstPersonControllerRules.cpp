// kx_FirstPersonControllerRules: fall damage, landing outcome, target speed and the input-driven state.
#include "game/player/kx_FirstPersonControllerRules.h"

#include <algorithm>
#include <cmath>

namespace Zarn::PlayerController::MovementRules {

// Decides fall damage, landing results, speeds and input-driven states from the arguments alone;
// nothing is stored, so the caller has to apply what comes back. EvaluateLanding calls FallDamage
// only in its last branch, after every reason to waive the damage has been ruled out.
int FallDamage(float distance, float safeFallDistance, float deathFallDistance) {
    // The negated comparisons also turn NaN distances into 0, and a death distance of 0 never
    // reaches the division.
    if (!(distance > safeFallDistance) || !(deathFallDistance > 0)) return 0;
    // The share counts from zero, not from the safe distance: with 3 and 15, a fall of 3 deals 0
    // but one of 3.1 deals 20.
    return static_cast<int>(std::floor(distance / deathFallDistance * 100.0f));
}

LandingOutcome EvaluateLanding(const LandingContext& c) {
    LandingOutcome out;
    // This test comes before the waiver, so such a landing leaves a pending skip unused.
    if (!c.fallDamageEnabled || !c.hadGroundedStep || !c.landedOnce) {
        out.landVolume = 1.0f;
    } else if (c.skipNextFallDamage) {
        out.consumedSkip = true;
    } else if (c.secondsSinceFallStart <= kShortHopSeconds) {
        out.shortHop = true;
    } else {
        out.damage = FallDamage(c.distance, c.safeFallDistance, c.deathFallDistance);
        // With a death distance of 15, a fall of 3 gives volume 0.2.
        const float share = c.deathFallDistance > 0 ? c.distance / c.deathFallDistance : kMaxLandVolume;
        out.landVolume = std::clamp(share, kMinLandVolume, kMaxLandVolume);
        out.restartFallTimer = true;
    }
    return out;
}

float TargetSpeed(PlayerState state, bool crouchRequested, bool grounded, const SpeedSettings& s) {
    if (crouchRequested) {
        if (state == PlayerState::Crouching) return s.crouchSpeed;
        return s.runSpeed + (state == PlayerState::Sliding ? 1.0f : 0.0f);
    }
    // Running in the air falls through to walkSpeed.
    if (state == PlayerState::Running && grounded) return s.runSpeed;
    if (state == PlayerState::Stealth) return s.stealthSpeed;
    return s.walkSpeed;
}

float WeightedSpeed(float speed, float weaponWeight, PlayerState state) {
    return std::max(speed - weaponWeight, state == PlayerState::Stealth ? kStealthSpeedFloor : kSpeedFloor);
}

PlayerState StateFromInput(PlayerState state, const engine::Vec2& input, float velocityMagnitude,
                           float localForwardVelocity, bool grounded, bool canStealthMode) {
    switch (state) {
        case PlayerState::Jumping:
        case PlayerState::Climbing:
        case PlayerState::Sliding:
        case PlayerState::Gliding:
        case PlayerState::Dropping:
            return state;
        default:
            break;
    }
    if (input.Magnitude() > 0 && state != PlayerState::Crouching) {
        if (velocityMagnitude > 0) {
            // A full push without forward movement above 0.1 ends up as Walking.
            if (localForwardVelocity > 0.1f && input.y > 1.0f) return PlayerState::Running;
            if (input.y > 0.05f && input.y <= 0.15f && canStealthMode) return PlayerState::Stealth;
            return PlayerState::Walking;
        }
        return PlayerState::Idle;
    }
    // Without input, an airborne character keeps its state until it is grounded, and Crouching is
    // never left here.
    if (grounded && state != PlayerState::Crouching) return PlayerState::Idle;
    return state;
}

}  // namespace Zarn::PlayerController::MovementRules
