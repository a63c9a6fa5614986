// Free for all offline on the shipped match scene: a player's kills never end the round there, a bot
// that reaches the goal does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = RoomPropertyKeys;

class FreeForAllOfflineTest : public OfflineRoomTest {};

TEST_F(FreeForAllOfflineTest, OnlyABotAtTheGoalEndsTheRoundOffline) {
    EnterRoom(Table{{std::string(Keys::GameMode), Value("FFA")},
                    {std::string(Keys::GameGoal), Value(3)},
                    {std::string(Keys::RoundTime), Value(600)}});
    LoadShippedMatchScene(world());
    RecordingFinishScreen* screen = nullptr;
    RecordingRatings* ratings = nullptr;
    BotStatistics* bots = nullptr;
    {
        engine::World::BuildBatch batch(world());
        screen = world().CreateGameObject("FinishScreen")->AddComponent<RecordingFinishScreen>();
        ratings = world().CreateGameObject("Ratings")->AddComponent<RecordingRatings>();
        bots = world().CreateGameObject("Bots")->AddComponent<BotStatistics>();
    }
    Step(5);
    ASSERT_TRUE(log().Contains("Game Mode: Free For All"));
    const kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();

    // Five kills are already above the goal and the bot's two are one short of it, so a round over
    // at this point would have counted the player.
    PlayerPropertyExtensions::AddKills(Local(), 5);
    bots->Add("BOT Kilo", Team::All);
    bots->Kill("BOT Kilo", 2);
    Step(5);
    EXPECT_FALSE(timer->IsTimeUp());
    EXPECT_TRUE(screen->shown.empty());

    // This takes the bot from 2 to the goal of 3, and it wins although the player's 5 kills are
    // more.
    bots->Kill("BOT Kilo");
    Step(5);
    EXPECT_TRUE(timer->IsTimeUp());
    EXPECT_EQ(screen->shown, std::vector<std::string>{"BOT Kilo"});
    EXPECT_EQ(ratings->shown, 1);
    EXPECT_FALSE(kx_GameManager::Instance()->isLocalPlayerWinner());
}

}  // namespace
}  // namespace zarn::test
