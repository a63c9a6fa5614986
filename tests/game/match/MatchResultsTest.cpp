// The match results: the figures and texts of won and lost matches with bots, and the results
// screen on the shipped match scene paying coins and the lifetime score once.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/bots/kx_AIShooterHealth.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_RoomSettings.h"
#include "game/match/IGameFinishScreen.h"
#include "game/match/kx_GameFinish.h"
#include "game/match/kx_MatchResults.h"
#include "tests/game/hud/HudMatchFixture.h"

namespace {

// Rows are filled by position. The six ints stand side by side, so swapping two of them, here or
// in a row, still compiles and only shows up as a wrong expectation.
struct ResultCase {
    const char* name;
    MatchResultsInput in;
    int kills, kdr, seconds, winBonus, total, coins;
    const char* scoreText;
    const char* timeText;
    const char* totalText;
};

// Fixes the rates the expected figures rest on: 25 points a head shot, 100 for a win, 3 for each
// second played and 1000 to a coin. Changing one means working out the rows again.
MatchResultsInput Input(int kills, int deaths, int score, int headshots, float played, bool won,
                        float botKills, BotKillConsideration rule) {
    MatchResultsInput in;
    in.kills = kills;
    in.deaths = deaths;
    in.score = score;
    in.headshots = headshots;
    in.playedSeconds = played;
    in.won = won;
    in.botKills = botKills;
    in.botRule = rule;
    in.rewards.ScorePerHeadShot = 25;
    in.rewards.ScoreForWinMatch = 100;
    in.rewards.ScorePerTimePlayed = 3;
    in.coinScoreValue = 1000;
    return in;
}

// The rule decides whether bot kills are taken out of the player's kills: with the first, 9 kills
// of which 5 were bots count as 4; with the second, 7 stay 7.
constexpr auto kScoreboardOnly = BotKillConsideration::OnlyAffectMatchScoreboard;
constexpr auto kSame = BotKillConsideration::SameAsRealPlayers;

TEST(MatchResults, FiguresAndTextsOfWonAndLostMatchesWithBots) {
    // The ratio is a whole number: 4 kills over 2 deaths give 2, and 7 over 2 give 3, the fraction
    // cut off. Without deaths it is the kill count (7); without kills it is the deaths made
    // negative (-4). Taking out bot kills stops at zero, so 3 less 5 gives 0. A coin is paid only
    // when the total goes past its value: 1000 pays none, 1001 pays one.
    const ResultCase cases[] = {
        // 754.5 s round to 754 (halves to even): 12:34 and 2262 points; the win adds 100.
        {"won, bots excluded", Input(9, 2, 400, 2, 754.5f, true, 5, kScoreboardOnly), 4, 2, 754, 100, 2762, 2,
         "SCORE: <b>350</b>", "TIME PLAYED <b>12:34</b> +2262", "2762\n<size=9>TOTAL SCORE</size>"},
        {"lost, fewer kills than bot kills", Input(3, 4, 150, 0, 120.0f, false, 5, kScoreboardOnly), 0, -4,
         120, 0, 510, 0, "SCORE: <b>150</b>", "TIME PLAYED <b>02:00</b> +360",
         "510\n<size=9>TOTAL SCORE</size>"},
        {"won, bots count as players", Input(7, 0, 350, 1, 9.5f, true, 5, kSame), 7, 7, 10, 100, 480, 0,
         "SCORE: <b>325</b>", "TIME PLAYED <b>00:10</b> +30", "480\n<size=9>TOTAL SCORE</size>"},
        {"lost, total equal to a coin", Input(7, 2, 1000, 0, 0.0f, false, 0, kScoreboardOnly), 7, 3, 0, 0,
         1000, 0, "SCORE: <b>1000</b>", "TIME PLAYED <b>00:00</b> +0", "1000\n<size=9>TOTAL SCORE</size>"},
        {"lost, one point above a coin", Input(7, 2, 1001, 0, 0.0f, false, 0, kScoreboardOnly), 7, 3, 0, 0,
         1001, 1, "SCORE: <b>1001</b>", "TIME PLAYED <b>00:00</b> +0", "1001\n<size=9>TOTAL SCORE</size>"},
    };
    for (const ResultCase& c : cases) {
        const MatchResults r = MatchResults::Compute(c.in);
        EXPECT_EQ(r.kills, c.kills) << c.name;
        EXPECT_EQ(r.kdr, c.kdr) << c.name;
        EXPECT_EQ(r.secondsPlayed, c.seconds) << c.name;
        EXPECT_EQ(r.winBonus, c.winBonus) << c.name;
        EXPECT_EQ(r.total, c.total) << c.name;
        EXPECT_EQ(r.coins, c.coins) << c.name;
        EXPECT_EQ(r.scoreText, c.scoreText) << c.name;
        EXPECT_EQ(r.timePlayedText, c.timeText) << c.name;
        EXPECT_EQ(r.totalScoreText, c.totalText) << c.name;
        EXPECT_EQ(r.killsText, "KILLS: <b>" + std::to_string(c.kills) + "</b>") << c.name;
        EXPECT_EQ(r.kdrText, std::to_string(c.kdr) + "\n<size=10>KDR</size>") << c.name;
        EXPECT_EQ(r.winScoreText, "WIN MATCH: +" + std::to_string(c.winBonus)) << c.name;
        EXPECT_EQ(r.coinsText, "+" + std::to_string(c.coins) + "\n<size=9>COINS</size>") << c.name;
    }
    // Head shot points are already inside the score, so the score line shows the rest. In the
    // first row 400 splits into 350 and 50, and with 2262 for time and 100 for the win the total
    // is 2762; adding the 50 to the full 400 would count it twice.
    const MatchResults won = MatchResults::Compute(cases[0].in);
    EXPECT_EQ(won.headshotsText, "HEADSHOT! <b>2</b> +50");
    EXPECT_EQ(won.deathsText, "DEATHS: <b>2</b>");
}

TEST(MatchResults, UnusableInputsCountAsNothing) {
    // Converting NaN or infinity to an int is undefined in C++, so both have to become zero first.
    // The score of 100 is then the whole total, and the 4 kills lose nothing to the infinite bot
    // kills.
    MatchResultsInput in = Input(4, 1, 100, 0, std::numeric_limits<float>::quiet_NaN(), false,
                                 std::numeric_limits<float>::infinity(), kScoreboardOnly);
    const MatchResults r = MatchResults::Compute(in);
    EXPECT_EQ(r.kills, 4);
    EXPECT_EQ(r.secondsPlayed, 0);
    EXPECT_EQ(r.total, 100);
}

TEST(MatchResults, RescuedHostagesLine) {
    EXPECT_EQ(MatchResults::RescuedHostagesText(2, 3), "Only 2/3 hostages rescued!");
    EXPECT_EQ(MatchResults::RescuedHostagesText(3, 3), "All hostages're rescued!");
}

// ---- the screen on the shipped scene ------------------------------------------------------------

class ResultsScreenTest : public zarn::test::HudMatchTest {
protected:
    kx_GameFinish* Screen() { return dynamic_cast<kx_GameFinish*>(kx_GameFinishBase::Instance()); }
    // Reads the balance kept under the name "YOU" in the coin that the XPCoin index picks; at()
    // throws when that index is outside the list.
    int Coins() {
        kx_GameData* data = kx_GameData::Instance();
        return data->gameCoins.at(static_cast<std::size_t>(data->VirtualCoins.XPCoin))->GetCoins("YOU");
    }
    // Sets the counters to these values rather than adding to them, so the call in the second
    // round replaces the figures of the first.
    void SetCounters(int kills, int deaths, int score) {
        const net::Player* local = kx_NetSession::LocalPlayer();
        engine::World::Require().Service<net::NetworkClient>().SetLocalPlayerProperties(
            net::Table{{std::string(PlayerPropertyKeys::Kills), net::Value(kills)},
                       {std::string(PlayerPropertyKeys::Deaths), net::Value(deaths)},
                       {std::string(PlayerPropertyKeys::Score), net::Value(score)}});
        ASSERT_NE(local, nullptr);
    }
};

TEST_F(ResultsScreenTest, PaysCoinsAndLifetimeScoreOnceAndMeasuresTheRoundFromTheReset) {
    zarn::test::HudRoom room;
    room.mode = GameMode::FFA;
    ASSERT_NO_FATAL_FAILURE(StartOffline(room));
    Zarn::Internal::Scriptables::ZarnCoin::InstallPayout();
    kx_GameData* data = kx_GameData::Instance();
    data->howConsiderBotsEliminations = BotKillConsideration::OnlyAffectMatchScoreboard;
    kx_GameFinish* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const int coinsBefore = Coins();

    Step(600);  // ten seconds that the next round must not count
    // The measured time starts again here. Only a few frames follow before CollectData, so two
    // seconds or more would mean that the ten seconds before were counted.
    kx_RoomSettings::Instance()->ResetRoom();
    Step(2);
    SetCounters(6, 1, 2500);
    kx_RoomSettings::IncreaseMatchPersistData(std::string(kBotKillDataKey), 2.0f);
    Step(2);
    screen->CollectData();
    const MatchResults first = screen->LastResults();
    // 6 kills less the 2 bot kills stored above.
    EXPECT_EQ(first.kills, 4);
    EXPECT_LT(first.secondsPlayed, 2);
    EXPECT_EQ(first.coins, (first.total) / data->VirtualCoins.CoinScoreValue);
    // Without a coin earned, the balance checks that follow would pass even if nothing were paid.
    ASSERT_GT(first.coins, 0);
    EXPECT_EQ(Coins(), coinsBefore + first.coins);
    EXPECT_EQ(GameContext::LocalPlayer::TotalScore(), first.total);

    screen->CollectData();  // the same round collected again pays nothing more
    EXPECT_EQ(Coins(), coinsBefore + first.coins);
    EXPECT_EQ(GameContext::LocalPlayer::TotalScore(), first.total);

    // The next round adds its own total to the stored lifetime score.
    kx_RoomSettings::Instance()->ResetRoom();
    Step(2);
    SetCounters(0, 0, 1200);
    Step(2);
    screen->CollectData();
    EXPECT_EQ(screen->LastResults().kills, 0);
    EXPECT_EQ(GameContext::LocalPlayer::TotalScore(), first.total + screen->LastResults().total);
    EXPECT_EQ(Coins(), coinsBefore + first.coins + screen->LastResults().coins);
}

TEST_F(ResultsScreenTest, ShowsTheScreenAndLeavesTheRoomAfterItsTime) {
    zarn::test::HudRoom room;
    room.mode = GameMode::FFA;
    ASSERT_NO_FATAL_FAILURE(StartOffline(room));
    kx_GameFinish* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Content.Get(), nullptr);
    EXPECT_FALSE(screen->Content.Get()->activeSelf());
    screen->Show();
    EXPECT_TRUE(screen->Content.Get()->activeSelf());
    EXPECT_TRUE(kx_NetSession::InRoom());
    // 610 steps of 0.1 s make 61 seconds. The room is still joined right after Show, so leaving it
    // comes from the time passing and not from showing the screen.
    Step(61 * 10, 0.1f);
    EXPECT_FALSE(kx_NetSession::InRoom());
}

}  // namespace
