// The suicide limit: a counted suicide beyond the configured attempts takes the player out of the room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "game/core/GameContext.h"
#include "game/core/kx_GameManager.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/game/player/FakeHealth.h"

namespace zarn::test {
namespace {

// Stands in for the room menu and only records the call. The peer therefore stays in its room
// after the limit is passed, and the test can go on reading the player's state.
class RecordingRoomMenu : public kx_RoomMenuBase {
public:
    // One entry per LeaveRoom call holding its argument, so a single comparison checks both how
    // often it was called and with which flag.
    std::vector<bool> leaves;
    bool isCursorLocked() const override { return true; }
    void LeaveRoom(bool becomeInactive) override { leaves.push_back(becomeInactive); }
};

class SuicideLimitTest : public OfflineRoomTest {
protected:
    void SetUp() override {
        EnterRoom();
        fakes_ = LoadFactoryWithFakes(world());
        // The steps below use the manager directly. A fatal failure in SetUp also keeps the test
        // body from running on null pointers.
        ASSERT_NE(fakes_.manager, nullptr);
        menu_ = world().CreateGameObject("RoomMenu")->AddComponent<RecordingRoomMenu>();
        Step();
        // The references read next belong to the spawned character, so spawning has to come first.
        ASSERT_TRUE(fakes_.manager->SpawnPlayer(Team::Team1));
        auto* refs = dynamic_cast<kx_PlayerReferences*>(fakes_.manager->LocalPlayerReferences());
        ASSERT_NE(refs, nullptr);
        health_ = refs->gameObject()->AddComponent<FakeHealth>();
        health_->admitSuicide = true;
        // Points the character's health reference at the fake, so that LocalPlayer::Suicide asks
        // it for permission.
        refs->playerHealthManager.Reset(health_);
        kx_GameManager::SetSuicideCount(0);
    }

    MatchFakes fakes_;
    RecordingRoomMenu* menu_ = nullptr;
    FakeHealth* health_ = nullptr;
};

// Three counted suicides bring the count to 3, which is still allowed; the uncounted one succeeds
// but leaves it there. The next counted one goes over the limit, calls LeaveRoom(true) once and
// ends IsAlive. The health manager was asked every time, hence 3 + 1 + 1 = 5.
TEST_F(SuicideLimitTest, TheFourthCountedSuicideLeavesTheRoomAndUncountedOnesNever) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(GameContext::LocalPlayer::Suicide(true));
    EXPECT_TRUE(GameContext::LocalPlayer::Suicide(false));
    EXPECT_EQ(kx_GameManager::SuicideCount(), 3);
    EXPECT_TRUE(menu_->leaves.empty());
    EXPECT_TRUE(GameContext::LocalPlayer::IsAlive());

    EXPECT_TRUE(GameContext::LocalPlayer::Suicide(true));
    EXPECT_EQ(menu_->leaves, std::vector<bool>{true});
    EXPECT_FALSE(GameContext::LocalPlayer::IsAlive());
    EXPECT_EQ(health_->suicides, 5);
}

TEST_F(SuicideLimitTest, ARefusingHealthManagerCountsNothing) {
    auto* refs = dynamic_cast<kx_PlayerReferences*>(fakes_.manager->LocalPlayerReferences());
    // Both fakes now sit on the object, and the reference decides which is asked. This one keeps
    // its default of refusing, so Suicide returns false before anything is counted.
    refs->playerHealthManager.Reset(refs->gameObject()->AddComponent<FakeHealth>());  // refuses
    EXPECT_FALSE(GameContext::LocalPlayer::Suicide(true));
    EXPECT_EQ(kx_GameManager::SuicideCount(), 0);
}

}  // namespace
}  // namespace zarn::test
