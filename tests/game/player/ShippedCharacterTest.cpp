// The shipped character in the shipped match scene: driven by the touch controls, it walks, jumps and
// lands on the first map, and another peer sees it walk.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/player/PlayerHealthFixture.h"
#include "tests/game/player/ShippedMatchFixture.h"

namespace zarn::test {
namespace {

TEST_F(ShippedMatchTest, TheTouchControlsWalkJumpAndLandTheShippedCharacter) {
    ASSERT_TRUE(SpawnLocal());
    EXPECT_EQ(references->firstPersonController.Get(), controller);
    ASSERT_NE(controller->GetFootStep(), nullptr);
    EXPECT_NE(controller->GetFootStep()->footStepsLibrary, nullptr);
    engine::ui::TouchJoystick* stick = Joystick();
    ASSERT_NE(stick, nullptr);

    // Half a stick forward walks the character along its facing.
    const engine::Vec3 start = Feet();
    const engine::Vec3 forward = character->transform()->forward();
    stick->SetInput({0.0f, 0.5f});
    Step(60);
    const engine::Vec3 moved = Feet() - start;
    EXPECT_GT(engine::Vec3::Dot(moved, forward), 1.5f);
    EXPECT_EQ(controller->State(), PlayerState::Walking);
    stick->Release();
    Step(30);

    // The jump button lifts it off the floor; it comes down again and lands standing.
    const float floor = Feet().y;
    ASSERT_TRUE(Press(Zarn::Content::kJumpButtonName));
    float peak = floor;
    ASSERT_TRUE(StepUntil(
        [&] {
            peak = std::max(peak, Feet().y);
            return !landings.empty();
        },
        3.0f));
    EXPECT_GT(peak - floor, 0.5f);
    EXPECT_NE(std::find(states.begin(), states.end(), PlayerState::Jumping), states.end());
    Step();
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_EQ(controller->State(), PlayerState::Idle);
    EXPECT_NEAR(Feet().y, floor, 0.05f);
    EXPECT_EQ(health->GetHealth(), 100);
}

// The other peer's copy follows the walk the owner's touch controls make.
TEST(ShippedCharacterPeers, AnotherPeerSeesTheShippedCharacterWalk) {
    HealthPeers peers(2, [](kx_GameData&) {});
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    peers.In(0, [] { EventHub::RaiseMatchTimeStarted(); });
    peers.Step(30);
    const engine::Vec3 start = peers.Character(1, 0)->transform()->position();
    const engine::Vec3 forward = peers.Character(0, 0)->transform()->forward();

    peers.In(0, [&] {
        engine::GameObject* stick = peers.Harness().World(0).FindByName(Zarn::Content::kJoystickName, true);
        ASSERT_NE(stick, nullptr);
        stick->GetComponent<engine::ui::TouchJoystick>()->SetInput({0.0f, 0.5f});
    });
    peers.Step(90);
    const engine::Vec3 owner = peers.Character(0, 0)->transform()->position();
    const engine::Vec3 copy = peers.Character(1, 0)->transform()->position();
    EXPECT_GT(engine::Vec3::Dot(owner - start, forward), 2.0f);
    EXPECT_GT(engine::Vec3::Dot(copy - start, forward), 1.5f);
    EXPECT_LT(engine::Vec3::Distance(copy, owner), 0.75f);
}

}  // namespace
}  // namespace zarn::test
