// First-person controller on a small map: moves, crouch, jumps, falls, slide, glide, drop, ladders, events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/core/kx_GameData.h"
#include "game/player/kx_FirstPersonControllerRules.h"
#include "tests/game/player/PlayerControllerFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using Zarn::Runtime::Level::LadderStatus;
namespace Rules = Zarn::PlayerController::MovementRules;

// Plays the controller through real frames on the fixture's map and checks position, state, speed
// and raised events. A test spawns the character, sets the stick or presses a button, advances
// with Step, Seconds or StepUntil, then reads the controller, the mover and the fakes. State
// changes, landings and fall damage pile up in lists shared by the whole test, so a test that
// repeats a fall clears them first. The stick holds its value until it is set again or released.
TEST_F(PlayerControllerTest, WalkingMovesForwardUntilTheWallStopsIt) {
    SpawnCharacter({0, 0, 0});
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    Stick(0, 0.6f);
    Seconds(1.0f);
    EXPECT_EQ(controller->State(), PlayerState::Walking);
    EXPECT_TRUE(Changed(PlayerState::Idle, PlayerState::Walking));
    // Walking speed less the default weapon weight, along the stick's share of it.
    EXPECT_NEAR(controller->GetCurrentSpeed(), 3.5f, 0.05f);
    EXPECT_GT(Feet().z, 1.0f);
    EXPECT_NEAR(Feet().x, 0.0f, 0.01f);

    // Seven seconds at 3.5 m/s would cover more than 24 m, so the wall at z = 12 is certain to be
    // reached. The feet stop short of it by the mover's radius and skin width.
    Seconds(6.0f);
    EXPECT_NEAR(Feet().z, 12.0f - mover->radius() - mover->skinWidth(), 0.05f);
    EXPECT_TRUE(engine::HasFlag(controller->m_CollisionFlags(), engine::CollisionFlags::Sides));

    ReleaseStick();
    Seconds(1.0f);
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    EXPECT_LT(Speed(), 0.05f);
    EXPECT_TRUE(Changed(PlayerState::Walking, PlayerState::Idle));
}

TEST_F(PlayerControllerTest, StickPushDecidesRunningWalkingAndStealth) {
    struct Case {
        float stick;
        PlayerState state;
        float currentSpeed;  // after the default weapon weight of 1
    };
    // The pairs around 0.8 and 0.85 straddle the running threshold, which applies after the stick
    // is scaled by 1.25. The speeds are walking 4.5 and running 8 less the weight of 1, while
    // stealth stays at its floor of 1.
    const Case cases[] = {{0.11f, PlayerState::Stealth, 1.0f},
                          {0.5f, PlayerState::Walking, 3.5f},
                          {0.8f, PlayerState::Walking, 3.5f},
                          {0.85f, PlayerState::Running, 7.0f},
                          {1.0f, PlayerState::Running, 7.0f}};
    SpawnCharacter({0, 0, -18});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        // Every case starts again from the same spot. At 7 m/s for 1.5 s the character covers
        // about 10.5 m, which ends well before the wall at z = 12.
        player->transform()->SetPosition({0, 0.1f, -18});
        Stick(0, c.stick);
        Seconds(1.5f);
        EXPECT_EQ(controller->State(), c.state);
        EXPECT_NEAR(controller->GetCurrentSpeed(), c.currentSpeed, 0.05f);
        if (c.state == PlayerState::Running) {
            EXPECT_NEAR(Speed(), 7.0f, 0.2f);
            EXPECT_GT(controller->GetSprintFov(), 7.5f);
        } else {
            EXPECT_LT(controller->GetSprintFov(), 1.0f);
        }
        // A second without input brings the character to rest, so the next case does not inherit
        // speed from this one.
        ReleaseStick();
        Seconds(1.0f);
    }
}

TEST_F(PlayerControllerTest, CrouchUnderALowCeilingWaitsForRoomToStandUp) {
    SpawnCharacter({-8, 0, -5});
    // The same button toggles: this press crouches and a later one asks to stand up.
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    EXPECT_EQ(controller->State(), PlayerState::Crouching);
    EXPECT_TRUE(Changed(PlayerState::Idle, PlayerState::Crouching));
    // The state changes at once but the height blends over time, so the sizes are read after half
    // a second.
    Seconds(0.5f);
    EXPECT_NEAR(mover->height(), controller->crouchHeight, 1e-4f);
    // The centre sits at half the height, which keeps the capsule's bottom on the floor as it
    // shrinks. The camera drops by what the standing height of 2 loses.
    EXPECT_NEAR(mover->center().y, controller->crouchHeight / 2, 1e-4f);
    EXPECT_NEAR(controller->CameraRoot->localPosition().y, -(2.0f - controller->crouchHeight), 1e-4f);

    // Crouched under the ceiling: the stick moves the character at crouch speed.
    Stick(0, 1);
    ASSERT_TRUE(StepUntil([&] { return Feet().z > 0.0f; }, 6.0f));
    ReleaseStick();
    EXPECT_NEAR(controller->GetCurrentSpeed(), 1.75f, 0.05f);  // crouch speed 2 less the weight, floored
    Seconds(0.5f);
    // Makes sure the ceiling is overhead before the second press; without it the character would
    // simply stand up and nothing would be left pending.
    ASSERT_TRUE(controller->IsHeadHampered());

    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Seconds(1.0f);
    // The press is remembered rather than refused: the state and the height stay crouched while
    // the request waits for room.
    EXPECT_TRUE(controller->StandUpPending());
    EXPECT_EQ(controller->State(), PlayerState::Crouching);
    EXPECT_NEAR(mover->height(), controller->crouchHeight, 1e-4f);

    // Out in the open the pending stand-up happens within ten frames.
    Stick(0, 1);
    // Standing up passes through Idle even with the stick held, and StepUntil stops on that frame.
    // The position check then shows that it did not happen while still under the ceiling.
    ASSERT_TRUE(StepUntil([&] { return controller->State() == PlayerState::Idle; }, 6.0f));
    EXPECT_GT(Feet().z, 2.0f - mover->radius());
    EXPECT_FALSE(controller->StandUpPending());
    ReleaseStick();
    Seconds(0.5f);
    EXPECT_NEAR(mover->height(), 2.0f, 1e-4f);
    EXPECT_NEAR(controller->CameraRoot->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, TouchJumpRaisesJumpingAndALandingWithTheFallDistance) {
    SpawnCharacter({0, 0, 0});
    kx_TouchHelper::Instance()->OnJumpButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return controller->State() == PlayerState::Jumping; }, 0.1f));
    Step();
    EXPECT_TRUE(Changed(PlayerState::Idle, PlayerState::Jumping));
    EXPECT_EQ(Audio().CountPlays("Jump"), 1);

    float peak = 0;
    // The condition also records the highest point of the jump as the frames go by.
    ASSERT_TRUE(StepUntil(
        [&] {
            peak = std::max(peak, Feet().y);
            return !landings.empty();
        },
        3.0f));
    Step();
    ASSERT_EQ(landings.size(), 1u);
    // The reported distance runs from the top of the arc down to the landing, not from the
    // take-off height.
    EXPECT_NEAR(landings[0], peak - Feet().y, 0.05f);
    EXPECT_GT(landings[0], 0.5f);
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    EXPECT_TRUE(Changed(PlayerState::Jumping, PlayerState::Idle));
    EXPECT_TRUE(health->fallDamage.empty());
    // The step offset that the jump took away is back: the step is still climbed.
    EXPECT_NEAR(mover->stepOffset(), 0.4f, 1e-6f);

    // The touch jump has no minimum interval.
    kx_TouchHelper::Instance()->OnJumpButtonClicked();
    EXPECT_TRUE(StepUntil([&] { return controller->State() == PlayerState::Jumping; }, 0.1f));
}

TEST_F(PlayerControllerTest, AfterAJumpTheStepIsClimbedAndTheRampWalkedUp) {
    SpawnCharacter({8, 0, 0});
    kx_TouchHelper::Instance()->OnJumpButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 3.0f));
    Step();
    // The jump clears the step offset; the landing gives it back, so the 0.3 m step is climbed (at a
    // run: the mover does not take a step edge it approaches slowly).
    Stick(0, 1);
    // Past z = 4 the character stands on the step, so its feet are at 0.3 plus the skin width.
    // With the step offset still at zero it would be stuck at the edge.
    ASSERT_TRUE(StepUntil([&] { return Feet().z > 4.0f; }, 4.0f));
    EXPECT_NEAR(Feet().y, 0.3f + mover->skinWidth(), 0.05f);
    ASSERT_TRUE(StepUntil([&] { return Feet().z > 14.0f; }, 6.0f));
    EXPECT_GT(Feet().y, 1.5f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_TRUE(health->fallDamage.empty());
}

TEST_F(PlayerControllerTest, AShortHopRaisesTheShortHopLandingAndThenTheDistance) {
    SpawnCharacter({0, 0, 0});
    // Lifting the character by hand starts a fall without a jump, so neither the jump's impulse
    // nor its state takes part.
    player->transform()->SetPosition(Feet() + Vec3(0, 0.6f, 0));
    // One such fall raises two landings: first the short-hop marker, then the measured distance.
    // Waiting for a single entry would stop too early.
    ASSERT_TRUE(StepUntil([&] { return landings.size() >= 2; }, 2.0f));
    EXPECT_FLOAT_EQ(landings[0], Rules::kShortHopLanding);
    // Measured from where the character is first seen airborne, one frame's drop below the 0.6 m.
    EXPECT_GT(landings[1], 0.35f);
    EXPECT_LE(landings[1], 0.6f);
    EXPECT_TRUE(health->fallDamage.empty());
}

TEST_F(PlayerControllerTest, FallDamageGoesToTheHealthManagerOnlyAfterTheFirstLanding) {
    // Spawned high: the first landing never hurts.
    SpawnCharacter({0, 15, 0}, false);
    ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 4.0f));
    // A 15 m fall would normally deal 100, so the empty damage list below can only come from the
    // exemption for the first landing.
    EXPECT_NEAR(landings.back(), 15.0f, 0.3f);
    EXPECT_TRUE(health->fallDamage.empty());
    Seconds(0.5f);

    struct Case {
        float height;
        bool hurts;
    };
    // 2.5 stays under the safe 3 m even with the 0.3 m tolerance, and 9.2 and 15.2 stay clearly
    // above it, so the measuring error cannot change which falls hurt.
    for (const Case& c : {Case{9.2f, true}, Case{2.5f, false}, Case{15.2f, true}}) {
        SCOPED_TRACE(c.height);
        // Without clearing, the previous landing would satisfy StepUntil at once and the old
        // distance would be read.
        landings.clear();
        health->fallDamage.clear();
        player->transform()->SetPosition({0, c.height, 0});
        ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 4.0f));
        const float distance = landings.back();
        EXPECT_NEAR(distance, c.height, 0.3f);
        if (c.hurts) {
            ASSERT_EQ(health->fallDamage.size(), 1u);
            // The expected damage is worked out from the measured distance, because that can
            // differ slightly from the height the character was set to.
            EXPECT_EQ(health->fallDamage[0], Rules::FallDamage(distance, 3, 15));
        } else {
            EXPECT_TRUE(health->fallDamage.empty());
        }
        Seconds(0.5f);
    }

    // With the controller's fall damage off, the same fall only lands.
    controller->FallDamage = false;
    landings.clear();
    health->fallDamage.clear();
    player->transform()->SetPosition({0, 9.2f, 0});
    ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 4.0f));
    EXPECT_TRUE(health->fallDamage.empty());
}

TEST_F(PlayerControllerTest, APlatformJumpUsesItsForceAndWaivesTheNextFallDamage) {
    SpawnCharacter({0, 0, 0});
    controller->PlatformJump(25.0f);
    float peak = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            peak = std::max(peak, Feet().y);
            return !landings.empty();
        },
        6.0f));
    EXPECT_GT(peak, 6.0f);  // far above a normal jump
    // The fall is beyond the safe distance, so the missing damage proves the waiver and not a
    // harmless drop.
    EXPECT_GT(landings[0], controller->SafeFallDistance);
    EXPECT_TRUE(health->fallDamage.empty());
}

TEST_F(PlayerControllerTest, CrouchWhileRunningSlidesThenStandsUpAfterTheSlideTime) {
    SpawnCharacter({0, 0, -18});
    Stick(0, 1);
    Seconds(1.0f);
    ASSERT_EQ(controller->State(), PlayerState::Running);
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    EXPECT_EQ(controller->State(), PlayerState::Sliding);
    EXPECT_TRUE(Changed(PlayerState::Running, PlayerState::Sliding));  // crouch and slide in one press
    ASSERT_FALSE(look->tilts.empty());
    EXPECT_FLOAT_EQ(look->tilts.back(), controller->slideCameraTiltAngle);
    // The look is locked once when the slide starts and must be unlocked once when it ends, or the
    // player could not turn normally afterwards.
    EXPECT_EQ(look->locks, 1);
    Seconds(0.3f);
    EXPECT_NEAR(mover->height(), controller->crouchHeight, 1e-4f);

    ASSERT_TRUE(StepUntil([&] { return controller->State() != PlayerState::Sliding; }, 1.0f));
    // The slide clears the crouch request it began with, so the character rises by itself without
    // a second press.
    EXPECT_FALSE(controller->CrouchRequested());
    EXPECT_EQ(look->unlocks, 1);
    EXPECT_FLOAT_EQ(look->tilts.back(), 0.0f);

    // Within slideTime x slideCoolDown of the slide's end a crouch stays a crouch.
    ASSERT_TRUE(StepUntil([&] { return controller->State() == PlayerState::Running; }, 1.0f));
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    EXPECT_EQ(controller->State(), PlayerState::Crouching);
}

TEST_F(PlayerControllerTest, ASlideIsRefusedWithAWallWithinAMetreAhead) {
    SpawnCharacter({0, 0, 0});
    Stick(0, 1);
    // The press comes after the feet pass z = 10.6, which is 1.4 m from the wall's face at 12.
    ASSERT_TRUE(StepUntil([&] { return Feet().z > 12.0f - 0.5f - 0.9f; }, 4.0f));
    // Still running at this point, so the refused slide is due to the wall and not to a lack of
    // speed.
    ASSERT_EQ(controller->State(), PlayerState::Running);
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    EXPECT_EQ(controller->State(), PlayerState::Crouching);
    EXPECT_EQ(look->locks, 0);
}

TEST_F(PlayerControllerTest, JumpPressedDuringASlideJumpsOutOfIt) {
    SpawnCharacter({0, 0, -18});
    Stick(0, 1);
    Seconds(1.0f);
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    ASSERT_EQ(controller->State(), PlayerState::Sliding);
    // This jump goes through the keyboard device, while most other tests call the touch helper
    // directly.
    engine::Input::Device().Tap(engine::KeyCode::Space);  // the "Jump" action
    Step(3);
    EXPECT_EQ(controller->State(), PlayerState::Jumping);
    EXPECT_GT(Feet().y, 0.2f);
    // Jumping out also drops the crouch request, so the character does not land crouched.
    EXPECT_FALSE(controller->CrouchRequested());
}

TEST_F(PlayerControllerTest, DropAndGlideAreRefusedOnTheGroundAndTakenInTheAir) {
    SpawnCharacter({0, 0, 0});
    // On the ground both calls only log a refusal and leave the state as it was.
    controller->DoDrop();
    controller->DoGliding();
    EXPECT_TRUE(log().Contains(Zarn::PlayerController::kCantDropOnSurface));
    EXPECT_TRUE(log().Contains(Zarn::PlayerController::kCantGlideOnSurface));
    EXPECT_EQ(controller->State(), PlayerState::Idle);

    struct Case {
        bool glide;
        PlayerState state;
    };
    for (const Case& c : {Case{true, PlayerState::Gliding}, Case{false, PlayerState::Dropping}}) {
        SCOPED_TRACE(EnumToString(c.state));
        landings.clear();
        player->transform()->SetPosition({0, 20, 0});
        // Three frames let the controller notice that it is airborne; asked any sooner, it could
        // still refuse as if on the ground.
        Step(3);
        ASSERT_FALSE(controller->isGrounded());
        c.glide ? controller->DoGliding() : controller->DoDrop();
        Step();
        EXPECT_EQ(controller->State(), c.state);
        // Being moved into the air without any input keeps the Idle state, so the change starts
        // from Idle. The second case relies on the first having landed back in Idle.
        EXPECT_TRUE(Changed(PlayerState::Idle, c.state));
        const float from = Feet().y;
        Seconds(0.5f);
        EXPECT_LT(Feet().y, from - 0.5f);
        ASSERT_TRUE(StepUntil([&] { return !landings.empty(); }, 8.0f));
        Step();
        EXPECT_EQ(controller->State(), PlayerState::Idle);
    }
}

TEST_F(PlayerControllerTest, LadderAttachClimbAndExitAtTheTop) {
    SpawnCharacter({-15, 0, 2});
    Stick(0, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return controller->IsOnLadder(); }, 3.0f));
    EXPECT_EQ(controller->State(), PlayerState::Climbing);
    EXPECT_EQ(ladder->climber, refs);
    // Attaching comes before climbing, and control is off while the character is moved to the
    // ladder. After 0.6 s it is in place and control is back.
    EXPECT_EQ(ladder->Status(), LadderStatus::Attaching);
    EXPECT_FALSE(controller->isControlable());
    Seconds(0.6f);
    EXPECT_EQ(ladder->Status(), LadderStatus::Climbing);
    EXPECT_TRUE(controller->isControlable());
    EXPECT_NEAR((Feet() - ladder->attach).Magnitude(), 0.0f, 0.2f);
    Step();
    // The character walks into the ladder, so either Idle or Walking may be the state it leaves.
    EXPECT_TRUE(Changed(PlayerState::Idle, PlayerState::Climbing) ||
                Changed(PlayerState::Walking, PlayerState::Climbing));
    EXPECT_EQ(look->lastLadder, ladder);

    Stick(0, 1);
    const float startY = Feet().y;
    Seconds(0.5f);
    EXPECT_GT(Feet().y, startY + 0.3f);  // forward on the stick climbs along the ladder's axis
    // Forward input now moves the character up and not along z, so it stays at the depth where it
    // was attached.
    EXPECT_NEAR(Feet().z, ladder->attach.z, 0.05f);

    ASSERT_TRUE(StepUntil([&] { return !controller->IsOnLadder(); }, 8.0f));
    ReleaseStick();
    Step();
    EXPECT_EQ(ladder->jumpOuts, 1);
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    EXPECT_TRUE(controller->isControlable());
    EXPECT_NEAR((Feet() - ladder->topExit).Magnitude(), 0.0f, 0.2f);
    ASSERT_FALSE(landings.empty());
    // Leaving at the top raises a landing with a fixed 0.5, although nothing was fallen, and the
    // damage list stays empty.
    EXPECT_FLOAT_EQ(landings.back(), 0.5f);
    Seconds(1.0f);
    EXPECT_TRUE(controller->isGrounded());
    // The character ends up standing on the 4 m platform and has not slipped back down the shaft.
    EXPECT_NEAR(Feet().y, 4.0f + mover->skinWidth(), 0.05f);
    EXPECT_TRUE(health->fallDamage.empty());
}

TEST_F(PlayerControllerTest, JumpOffALadderLeavesItAndWaivesTheFall) {
    SpawnCharacter({-15, 0, 2});
    Stick(0, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return controller->IsOnLadder(); }, 3.0f));
    Seconds(0.6f);
    Stick(0, 1);
    ASSERT_TRUE(StepUntil([&] { return Feet().y > 2.5f; }, 4.0f));
    // Confirms that the character is still attached at this height, so the exit below is caused by
    // the jump.
    ASSERT_TRUE(controller->IsOnLadder());
    ReleaseStick();
    engine::Input::Device().Tap(engine::KeyCode::Space);
    ASSERT_TRUE(StepUntil([&] { return !controller->IsOnLadder(); }, 0.5f));
    EXPECT_EQ(ladder->jumpOuts, 1);
    EXPECT_EQ(ladder->Status(), LadderStatus::None);
    EXPECT_EQ(controller->State(), PlayerState::Idle);

    Seconds(2.0f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_LT(Feet().y, 0.2f);
    EXPECT_TRUE(health->fallDamage.empty());
    EXPECT_FALSE(controller->IsOnLadder());  // the lock-out keeps the foot trigger from re-attaching
}

TEST_F(PlayerControllerTest, AFinishedRoundFreezesTheCharacter) {
    SpawnCharacter({0, 0, 0});
    Stick(0, 1);
    Seconds(0.5f);
    EventHub::RaiseRoundFinished();
    // Read right after the event with no frame in between, so even one frame of leftover running
    // speed would show. The stick stays pushed the whole time.
    const Vec3 at = Feet();
    Seconds(1.0f);
    EXPECT_TRUE(controller->IsFrozen());
    EXPECT_FALSE(controller->isControlable());
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    EXPECT_NEAR((Feet() - at).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, HubEventsReachTheLookAndTheWeaponWeight) {
    SpawnCharacter({0, 0, 0});
    EventHub::RaiseLocalAimChanged(true);
    EXPECT_TRUE(look->aiming);
    EventHub::RaiseGameSettingsApplied();
    EXPECT_EQ(look->settingsLoads, 1);
    EXPECT_FLOAT_EQ(controller->WeaponWeight(), 1.0f);
    // An index of -1 stands for no weapon and carries no weight, unlike the default weight of 1
    // before any weapon change.
    EventHub::RaiseLocalWeaponChanged(-1);
    EXPECT_FLOAT_EQ(controller->WeaponWeight(), 0.0f);
    // Element 0 is read below, so an empty list has to stop the test here.
    ASSERT_FALSE(kx_GameData::Instance()->AllWeapons.empty());
    EventHub::RaiseLocalWeaponChanged(0);
    EXPECT_FLOAT_EQ(controller->WeaponWeight(), kx_GameData::Instance()->AllWeapons[0].Weight);
    // The weight goes back to zero so that the speeds below equal the controller's own settings
    // with nothing taken off.
    EventHub::RaiseLocalWeaponChanged(-1);
    EXPECT_FLOAT_EQ(controller->GetSpeedOnState(PlayerState::Running, true), controller->runSpeed);
    EXPECT_FLOAT_EQ(controller->GetSpeedOnState(PlayerState::Dropping, true),
                    controller->dropTiltSpeedRange.y);
}

TEST_F(PlayerControllerTest, ACharacterOfAnotherPeerIsLeftAlone) {
    // Must come before the spawn, so that the character is created as one this peer does not
    // control.
    world().Service<net::NetworkClient>().SetOfflineMode(false);
    SpawnCharacter({0, 0, 0}, false);
    const Vec3 at = Feet();
    Stick(0, 1);
    Seconds(1.0f);
    kx_TouchHelper::Instance()->OnCrouchButtonClicked();
    Step();
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    // An empty list is stronger than the Idle check above, as it also rules out a state that was
    // entered and left again in between.
    EXPECT_TRUE(stateChanges.empty());
    EXPECT_NEAR((Feet() - at).Magnitude(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace zarn::test
