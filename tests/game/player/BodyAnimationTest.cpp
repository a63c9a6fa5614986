// The body animation: movement states and speeds become the animator's parameters, turning shows only
// on the spot, each weapon type has its fire pose, and hits alternate sides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/player/BodyFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Feeds movement states, velocities, shots and hits to the body's animation component and reads
// back what the animator holds. The tests share the body built by BodyTest: they set the inputs,
// step the world so that blends and timers run, then compare parameters or the current state of a
// layer. Layer 1 carries the upper body and layer 2 the hits. Time is counted in steps of a
// sixtieth of a second, so the step counts are part of what is tested.
struct ParameterCase {
    const char* name;
    PlayerState state;
    PlayerFPState upper;
    bool grounded;
    Vec3 velocity;  // world
    float rootYaw;
    float vertical, horizontal;
    // The expected "UpperState" value; Firing and FireAiming share 1, so it is not simply the
    // number of cases in the enum.
    int upperState;
};

// Velocity is given in world space, while Vertical and Horizontal are measured along the body.
// With a yaw of 90 the body's right axis is world -z, so a velocity of 2 along +z reads as
// Horizontal -2. In the jumping case the fall of 3 is left out of Vertical, which is 1, but counts
// in Speed: the root of 9 + 1, about 3.16.
TEST_F(BodyTest, StatesAndSpeedsBecomeTheAnimatorParameters) {
    using S = PlayerState;
    using U = PlayerFPState;
    const ParameterCase cases[] = {
        {"standing", S::Idle, U::Idle, true, {0, 0, 0}, 0, 0, 0, 0},
        {"walking forward firing", S::Walking, U::Firing, true, {0, 0, 3}, 0, 3, 0, 1},
        {"strafing with aimed fire", S::Running, U::FireAiming, true, {2, 0, 0}, 0, 0, 2, 1},
        {"turned body: world forward is its left", S::Walking, U::Aiming, true, {0, 0, 2}, 90, 0, -2, 3},
        {"jumping while reloading", S::Jumping, U::Reloading, false, {0, -3, 1}, 0, 1, 0, 2},
        {"crouching and running hands", S::Crouching, U::Running, true, {0, 0, -1}, 0, -1, 0, 4},
    };
    // The cases run on one body, so each one blends from the values the previous one left.
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform()->SetRotation(engine::Quat::Euler(0, c.rootYaw, 0));
        animations->SetBodyState(c.state);
        animations->SetFPState(c.upper);
        animations->SetIsGrounded(c.grounded);
        animations->SetVelocity(c.velocity);
        Step(90);  // the blend settles
        EXPECT_EQ(animator->GetInteger("BodyState"), static_cast<int>(c.state));
        EXPECT_EQ(animator->GetInteger("UpperState"), c.upperState);
        EXPECT_EQ(animator->GetBool("isGround"), c.grounded);
        EXPECT_NEAR(animator->GetFloat("Vertical"), c.vertical, 1e-3f);
        EXPECT_NEAR(animator->GetFloat("Horizontal"), c.horizontal, 1e-3f);
        EXPECT_NEAR(animator->GetFloat("Speed"), c.velocity.Magnitude(), 1e-3f);
        EXPECT_NEAR(animations->VelocityMagnitude(), c.velocity.Magnitude(), 1e-5f);
    }
    EXPECT_FALSE(log().ContainsWarning("")) << "every parameter the body writes exists in the controller";
}

TEST_F(BodyTest, TurningShowsOnlyOnTheSpotAfterASecondStill) {
    animations->SetBodyState(PlayerState::Walking);
    animations->SetVelocity({0, 0, 2});
    // Kept outside the lambda so the turn goes on without a jump from one call to the next.
    float yaw = 0;
    // Turns one degree to the right per step and returns the largest size "Turn" reached, whatever
    // its sign.
    auto turnFrames = [&](int frames) {
        float maxTurn = 0;
        for (int i = 0; i < frames; ++i) {
            yaw += 1.0f;
            root->transform()->SetRotation(engine::Quat::Euler(0, yaw, 0));
            Step();
            maxTurn = std::fmax(maxTurn, std::fabs(animator->GetFloat("Turn")));
        }
        return maxTurn;
    };
    EXPECT_EQ(turnFrames(30), 0.0f) << "walking";
    animations->SetBodyState(PlayerState::Idle);
    animations->SetVelocity({0, 0, 0});
    // 50 steps are about 0.83 s of standing still, short of the second. The next 60 bring it to
    // about 1.83 s, so the turn must show within them.
    EXPECT_EQ(turnFrames(50), 0.0f) << "still moving within the last second";
    EXPECT_GT(turnFrames(60), 1.0f) << "turning on the spot";
    EXPECT_GT(animator->GetFloat("Turn"), 0.0f) << "turning right reads positive";
}

TEST_F(BodyTest, EachWeaponTypeHasItsFirePose) {
    const std::pair<GunType, const char*> cases[] = {
        {GunType::Machinegun, "RifleFire"},  {GunType::Pistol, "PistolFire"},
        {GunType::Burst, "BurstFire"},       {GunType::Knife, "FireKnife"},
        {GunType::Launcher, "LauncherFire"}, {GunType::Shotgun, "Hold"},
        {GunType::Sniper, "Hold"},           {GunType::Grenade, "Hold"},
    };
    for (const auto& [type, state] : cases) {
        SCOPED_TRACE(state);
        // Puts the layer back to "Hold", so a pose left by the previous case cannot pass for this
        // one's.
        animator->Play("Hold", 1, 0.0f);
        animations->PlayFireAnimation(type);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName(state));
    }
}

TEST_F(BodyTest, HitsPlayOnTheirLayerAndTheHitTypeAlternates) {
    int right = 0, left = 0;
    for (int i = 0; i < 20; ++i) {
        animations->OnGetHit();
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(2);
        right += info.IsName("Right Hit");
        left += info.IsName("Left Hit");
    }
    // Each hit must show exactly one of the two states. How often each side comes is left open;
    // both just have to turn up within 20 hits.
    EXPECT_EQ(right + left, 20);
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
    std::vector<int> types;
    for (int i = 0; i < 3; ++i) {
        animations->HitPlayer();
        types.push_back(animator->GetInteger("HitType"));
        Step();
    }
    // "HitType" flips with each call, and the first hit gives 1.
    EXPECT_EQ(types, (std::vector<int>{1, 0, 1}));
}

TEST_F(BodyTest, ADropLeansTheBodyForwardAndLandingStandsItUp) {
    controller->speedOnState = 30;  // the drop speed
    animations->SetBodyState(PlayerState::Dropping);
    animations->SetIsGrounded(false);
    animations->SetVelocity({0, -20, 0});  // the full drop speed less its margin
    Step(120);
    EXPECT_NEAR(body->transform()->localEulerAngles().x, 70.0f, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("EmptyUpper"));
    animations->SetBodyState(PlayerState::Idle);
    // One step is enough: leaving the dropping state resets the rotation at once instead of easing
    // it back. Velocity and the grounded flag are unchanged, so the state alone decides.
    Step();
    EXPECT_EQ(body->transform()->localRotation(), engine::Quat::Identity());
}

}  // namespace
}  // namespace zarn::test
