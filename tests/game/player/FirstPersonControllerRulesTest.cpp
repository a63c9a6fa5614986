// Movement rules as plain functions: fall damage, landing outcome, target speed and the stick's state.
#include <gtest/gtest.h>

#include "game/player/kx_FirstPersonControllerRules.h"

namespace zarn::test {
namespace {

namespace Rules = Zarn::PlayerController::MovementRules;
using engine::Vec2;

// Checks the movement rules as tables of inputs and expected results, with no world, character or
// frames involved. Fall distance gives damage, a landing context gives damage, volume and flags,
// and the player state with its request flags gives a target speed. The last table picks the next
// state from the current one, the scaled stick and the motion. Many rows sit on or just beside a
// threshold, so changing a comparison from inclusive to strict shows up here.
TEST(FallDamageRule, SafeDistanceDealsNothingAndTheDeathDistanceDealsAHundred) {
    struct Case {
        float distance;
        int damage;
    };
    // Damage is the distance over 15 times 100, rounded down: 3.1 gives 20.67 and so 20, and 14.9
    // gives 99. Exactly 3 is still safe, so damage starts at about 20 rather than growing from
    // zero. There is no cap, as 20 gives 133, and a negative distance deals nothing.
    const Case cases[] = {{0, 0},      {2.9f, 0}, {3, 0},    {3.1f, 20}, {9, 60},
                          {14.9f, 99}, {15, 100}, {20, 133}, {-4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(Rules::FallDamage(c.distance, 3, 15), c.damage);
    }
    // A death distance of zero cannot scale anything: no damage rather than a division by zero.
    EXPECT_EQ(Rules::FallDamage(10, 3, 0), 0);
}

TEST(FallDamageRule, LandingOutcomeByWaiverShortHopAndFirstLanding) {
    struct Case {
        const char* name;
        Rules::LandingContext context;
        int damage;
        float volume;
        bool shortHop;
        bool consumedSkip;
    };
    // Builds an ordinary landing, with a grounded step and an earlier landing behind it. The
    // contexts below each change a single flag from that, so the flag is what decides the outcome.
    auto ctx = [](float distance, float since) {
        Rules::LandingContext c;
        c.distance = distance;
        c.hadGroundedStep = true;
        c.landedOnce = true;
        c.secondsSinceFallStart = since;
        return c;
    };
    Rules::LandingContext firstLanding = ctx(15, 2);
    firstLanding.landedOnce = false;
    Rules::LandingContext noGroundedStep = ctx(15, 2);
    noGroundedStep.hadGroundedStep = false;
    Rules::LandingContext switchedOff = ctx(15, 2);
    switchedOff.fallDamageEnabled = false;
    Rules::LandingContext waived = ctx(15, 2);
    waived.skipNextFallDamage = true;
    Rules::LandingContext waivedShortHop = ctx(1, 0.2f);
    waivedShortHop.skipNextFallDamage = true;
    // Volume is the distance over 15, kept between 0.05 and 1: 9 m gives 0.6, 30 m is held at 1
    // and 0.1 m is raised to 0.05. Waived landings and short hops report -1 instead. Time, not
    // height, makes a short hop: 5 m after 0.4 s counts as one and deals nothing, while 0.1 m
    // after 0.5 s is a normal landing.
    const Case cases[] = {
        {"first landing after spawn", firstLanding, 0, 1.0f, false, false},
        {"no grounded step yet", noGroundedStep, 0, 1.0f, false, false},
        {"fall damage off", switchedOff, 0, 1.0f, false, false},
        {"waived (ladder, platform jump)", waived, 0, -1.0f, false, true},
        {"waiver wins over a short hop", waivedShortHop, 0, -1.0f, false, true},
        {"short hop at 0.4 s", ctx(5, 0.4f), 0, -1.0f, true, false},
        {"3 m", ctx(3, 1), 0, 0.2f, false, false},
        {"9 m", ctx(9, 1), 60, 0.6f, false, false},
        {"15 m", ctx(15, 1.5f), 100, 1.0f, false, false},
        {"30 m: volume clamped", ctx(30, 2), 200, 1.0f, false, false},
        {"a few centimetres: quietest landing", ctx(0.1f, 0.5f), 0, 0.05f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rules::LandingOutcome out = Rules::EvaluateLanding(c.context);
        EXPECT_EQ(out.damage, c.damage);
        EXPECT_NEAR(out.landVolume, c.volume, 1e-5f);
        EXPECT_EQ(out.shortHop, c.shortHop);
        EXPECT_EQ(out.consumedSkip, c.consumedSkip);
        // The timer restarts only for a landing that was really measured. The volume test rules
        // out waivers and short hops; the three flags rule out the rows that report full volume
        // without being measured, such as the first landing after spawn.
        EXPECT_EQ(out.restartFallTimer, c.volume > 0 && c.context.landedOnce && c.context.hadGroundedStep &&
                                            c.context.fallDamageEnabled);
    }
}

TEST(TargetSpeedRule, ByStateCrouchRequestAndGround) {
    const Rules::SpeedSettings s;  // walk 4.5, run 8, stealth 1, crouch 2
    struct Case {
        PlayerState state;
        bool crouchRequested;
        bool grounded;
        float speed;
    };
    // Running pays off only on the ground, since the same state in the air gives walking speed. A
    // crouch request does not slow a character that is still in the running state.
    const Case cases[] = {
        {PlayerState::Idle, false, true, 4.5f},
        {PlayerState::Walking, false, true, 4.5f},
        {PlayerState::Running, false, true, 8.0f},
        {PlayerState::Running, false, false, 4.5f},
        {PlayerState::Stealth, false, true, 1.0f},
        {PlayerState::Crouching, true, true, 2.0f},
        {PlayerState::Sliding, true, true, 9.0f},
        {PlayerState::Running, true, true, 8.0f},
        // A stand-up waiting for room has no crouch request: walking speed while still crouched.
        {PlayerState::Crouching, false, true, 4.5f},
        {PlayerState::Jumping, false, false, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumToString(c.state)) + (c.crouchRequested ? " crouch" : "") +
                     (c.grounded ? " grounded" : " airborne"));
        EXPECT_FLOAT_EQ(Rules::TargetSpeed(c.state, c.crouchRequested, c.grounded, s), c.speed);
    }
    // The weight is subtracted but cannot push the speed below a floor: 8 less 1 is 7, crouching 2
    // less 1 is raised to 1.75, and stealth stays at 1 instead of dropping to 0.
    EXPECT_FLOAT_EQ(Rules::WeightedSpeed(8, 1, PlayerState::Running), 7);
    EXPECT_FLOAT_EQ(Rules::WeightedSpeed(2, 1, PlayerState::Crouching), 1.75f);
    EXPECT_FLOAT_EQ(Rules::WeightedSpeed(1, 1, PlayerState::Stealth), 1);
}

TEST(InputStateRule, RunningAndStealthThresholdsOfTheScaledStick) {
    struct Case {
        const char* name;
        PlayerState state;
        Vec2 input;  // (strafe, stick forward x 1.25)
        float speed;
        float forwardSpeed;
        bool grounded;
        bool canStealth;
        PlayerState expected;
    };
    // Running needs a scaled forward value above 1: 0.85 x 1.25 is 1.0625 and runs, 0.8 x 1.25 is
    // exactly 1 and walks. Stealth still includes 0.12 x 1.25 = 0.15. Each row ends with grounded,
    // canStealth and the expected state; swapping the two flags would still compile.
    const Case cases[] = {
        {"stick at 0.85 while moving forward runs",
         PlayerState::Walking,
         {0, 1.0625f},
         5,
         5,
         true,
         true,
         PlayerState::Running},
        {"stick at 0.8 walks", PlayerState::Walking, {0, 1.0f}, 5, 5, true, true, PlayerState::Walking},
        {"full stick moving sideways walks",
         PlayerState::Walking,
         {0, 1.25f},
         5,
         0.05f,
         true,
         true,
         PlayerState::Walking},
        {"stick at 0.1 sneaks", PlayerState::Walking, {0, 0.125f}, 1, 1, true, true, PlayerState::Stealth},
        {"stick at 0.12 still sneaks", PlayerState::Idle, {0, 0.15f}, 1, 1, true, true, PlayerState::Stealth},
        {"no stealth mode walks", PlayerState::Walking, {0, 0.125f}, 1, 1, true, false, PlayerState::Walking},
        {"strafe only walks", PlayerState::Idle, {1, 0}, 2, 0, true, true, PlayerState::Walking},
        {"input before any motion is idle",
         PlayerState::Walking,
         {0, 1.25f},
         0,
         0,
         true,
         true,
         PlayerState::Idle},
        {"input before any motion keeps a jump",
         PlayerState::Jumping,
         {0, 1.25f},
         0,
         0,
         false,
         true,
         PlayerState::Jumping},
        {"no input on the ground is idle", PlayerState::Running, {0, 0}, 3, 3, true, true, PlayerState::Idle},
        {"no input in the air keeps the state",
         PlayerState::Walking,
         {0, 0},
         3,
         3,
         false,
         true,
         PlayerState::Walking},
        {"crouching ignores the stick",
         PlayerState::Crouching,
         {0, 1.25f},
         2,
         2,
         true,
         true,
         PlayerState::Crouching},
        {"a jump is kept while moving",
         PlayerState::Jumping,
         {0, 1.25f},
         5,
         5,
         false,
         true,
         PlayerState::Jumping},
        {"a slide is kept", PlayerState::Sliding, {0, 1}, 9, 9, true, true, PlayerState::Sliding},
        {"a climb is kept", PlayerState::Climbing, {0, 0}, 0, 0, true, true, PlayerState::Climbing},
        {"a glide is kept", PlayerState::Gliding, {0, 1}, 5, 5, false, true, PlayerState::Gliding},
        {"a drop is kept", PlayerState::Dropping, {0, 0}, 5, 5, true, true, PlayerState::Dropping},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current state is an input too: jumps, slides, climbs, glides, drops and crouches are
        // kept whatever the stick says, so something other than the stick has to end them.
        EXPECT_EQ(Rules::StateFromInput(c.state, c.input, c.speed, c.forwardSpeed, c.grounded, c.canStealth),
                  c.expected);
    }
}

}  // namespace
}  // namespace zarn::test
