// Team deathmatch and free for all on the shipped match scene across peers: the goal ends the round
// on every peer with the winner's text, bots included; equal scores have no winner; a team kill
// scores nothing; the round ends and the rating list shows once per round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/EventHub.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_FreeForAll.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_TeamDeathMatch.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = RoomPropertyKeys;

Table Room(const char* mode, int goal) {
    return Table{{std::string(Keys::GameMode), Value(mode)},
                 {std::string(Keys::GameGoal), Value(static_cast<std::int32_t>(goal))},
                 {std::string(Keys::RoundStyle), Value(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
}

int TeamScore(MatchModePeers& peers, int peer, Team team) {
    return peers.In(
        peer, [&] { return PlayerPropertyExtensions::GetTeamScore(kx_NetSession::CurrentRoom(), team); });
}

bool RoundOver(MatchModePeers& peers, int peer) {
    return peers.In(peer, [&] { return kx_MatchTimeManagerBase::Instance()->IsTimeUp(); });
}

TEST(ScoreModesPeers, TeamDeathmatchEndsAtTheGoalOnEveryPeerWithTheWinningTeam) {
    MatchModePeers peers(3, Room("TDM", 3));
    ASSERT_TRUE(peers.Started());
    // Peers 0 and 1 play for Alpha, peer 2 for Bravo; a Bravo bot scores on the master.
    const std::vector<Team> teams = {Team::Team1, Team::Team1, Team::Team2};
    peers.OnEvery([&](int i) { PlayerPropertyExtensions::SetTeam(peers.Local(i), teams[i]); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(peers[i].log->Contains("Game Mode: Team Deathmatch")) << i;
        EXPECT_TRUE(peers.In(i, [] {
            return dynamic_cast<kx_TeamDeathMatch*>(kx_GameManager::Instance()->GameModeLogic()) != nullptr;
        }));
    }

    peers.In(1, [&] { peers[1].manager->OnLocalPlayerKill(); });
    peers.Step();
    peers.In(0, [&] { peers[0].manager->SetPoint(1, GameMode::TDM, Team::Team2); });  // a bot's kill
    peers.Step();
    peers.In(2, [&] { peers[2].manager->OnLocalPlayerKill(); });
    peers.Step();
    peers.In(0, [&] { peers[0].manager->OnLocalPlayerKill(); });
    peers.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TeamScore(peers, i, Team::Team1), 2) << i;
        EXPECT_EQ(TeamScore(peers, i, Team::Team2), 2) << i;
        EXPECT_FALSE(RoundOver(peers, i)) << i;
        // A point for another mode is not this mode's.
        peers.In(i, [&] { peers[i].manager->SetPoint(1, GameMode::FFA, Team::Team2); });
    }
    peers.Step();
    EXPECT_EQ(TeamScore(peers, 0, Team::Team2), 2);

    // Peer 1 makes it 3 : 2; every peer sees the change and ends the round itself.
    peers.In(1, [&] { peers[1].manager->OnLocalPlayerKill(); });
    peers.Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(RoundOver(peers, i));
        EXPECT_EQ(peers[i].screen->shown, std::vector<std::string>{"Alpha"});
        EXPECT_EQ(peers[i].ratings->shown, 1);
        EXPECT_EQ(peers.In(i, [&] { return peers[i].manager->isLocalPlayerWinner(); }), i != 2);
    }

    // A late point after the end asks again on every peer, and the clock's own time-up comes too:
    // still one round end, one rating list.
    peers.In(2, [&] { peers[2].manager->OnLocalPlayerKill(); });
    peers.Step();
    peers.OnEvery([](int) { kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::TimeUp); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peers[i].screen->shown.size(), 1u) << i;
        EXPECT_EQ(peers[i].ratings->shown, 1) << i;
    }
}

TEST(ScoreModesPeers, EqualTeamScoresAtTimeUpShowNoOneAndNobodyWins) {
    MatchModePeers peers(2, Room("TDM", 50));
    ASSERT_TRUE(peers.Started());
    peers.OnEvery([&](int i) {
        PlayerPropertyExtensions::SetTeam(peers.Local(i), i == 0 ? Team::Team1 : Team::Team2);
    });
    peers.In(0, [&] { peers[0].manager->OnLocalPlayerKill(); });
    peers.Step();
    peers.In(1, [&] { peers[1].manager->OnLocalPlayerKill(); });
    peers.Step();
    peers.OnEvery([&](int) { kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::TimeUp); });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(peers[i].screen->shown, std::vector<std::string>{"No One"}) << i;
        EXPECT_FALSE(peers.In(i, [&] { return peers[i].manager->isLocalPlayerWinner(); })) << i;
    }
}

TEST(ScoreModesPeers, ATeamKillScoresNoPointForTheKillersSide) {
    MatchModePeers peers(3, Room("TDM", 50));
    ASSERT_TRUE(peers.Started());
    const std::vector<Team> teams = {Team::Team1, Team::Team1, Team::Team2};
    peers.OnEvery([&](int i) { PlayerPropertyExtensions::SetTeam(peers.Local(i), teams[i]); });

    struct Case {
        const char* name;
        std::string victim;
        int team1After;
    };
    const std::vector<Case> cases = {
        {"team mate", peers.Nick(1), 0},
        {"enemy", peers.Nick(2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.In(0, [&] {
            EventHub::RaiseLocalKillConfirmed(KillInfo{peers.Nick(0), c.victim, "M4A1", false});
            peers[0].manager->OnLocalPlayerKill();
        });
        peers.Step();
        EXPECT_EQ(TeamScore(peers, 2, Team::Team1), c.team1After);
    }
    // A kill reported in an earlier frame says nothing about a later point.
    peers.In(0, [&] {
        EventHub::RaiseLocalKillConfirmed(KillInfo{peers.Nick(0), peers.Nick(1), "M4A1", false});
    });
    peers.Step(1);
    peers.In(0, [&] { peers[0].manager->OnLocalPlayerKill(); });
    peers.Step();
    EXPECT_EQ(TeamScore(peers, 2, Team::Team1), 2);
}

// The room's team scores are the master's keys: another peer's kill reaches them through the
// master, which grants a point only to a player of that team, for a victim of the other side, within
// the per-second budget.
TEST(ScoreModesPeers, ANonMastersPointIsWrittenByTheMasterAndForgedOnesAreRefused) {
    MatchModePeers peers(3, Room("TDM", 500));
    ASSERT_TRUE(peers.Started());
    const std::vector<Team> teams = {Team::Team1, Team::Team1, Team::Team2};
    peers.OnEvery([&](int i) { PlayerPropertyExtensions::SetTeam(peers.Local(i), teams[i]); });
    peers.In(2, [&] {
        EventHub::RaiseLocalKillConfirmed(KillInfo{peers.Nick(2), peers.Nick(0), "M4A1", false});
        peers[2].manager->OnLocalPlayerKill();
    });
    peers.Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TeamScore(peers, i, Team::Team2), 1) << i;
    EXPECT_FALSE(peers[2].log->Contains("written by the master client only"));

    struct Forged {
        const char* what;
        int team;
        std::string victim;
    };
    const std::vector<Forged> forged = {
        {"a point for the other team", static_cast<int>(Team::Team1), ""},
        {"a point for a team mate's death", static_cast<int>(Team::Team2), peers.Nick(2)},
        {"no team at all", 7, ""},
    };
    for (const Forged& f : forged) {
        SCOPED_TRACE(f.what);
        peers.In(2, [&] {
            kx_NetSession::Instance()->SendDataOverNetworkToPlayer(
                NetEventCodes::TeamPoint,
                Table{{std::string(TeamPointKeys::Team), Value(static_cast<std::int32_t>(f.team))},
                      {std::string(TeamPointKeys::Victim), Value(f.victim)}},
                peers.Local(0));
        });
        peers.Step();
        EXPECT_EQ(TeamScore(peers, 1, Team::Team1), 0);
        EXPECT_EQ(TeamScore(peers, 1, Team::Team2), 1);
    }
    EXPECT_TRUE(peers[0].log->Contains(kTeamPointRefusedLog));

    // A flood in one frame: the master grants the budget and refuses the rest.
    peers.In(2, [&] {
        for (int i = 0; i < 3 * kMaxTeamPointsPerSecond; ++i)
            kx_NetSession::Instance()->SendDataOverNetworkToPlayer(
                NetEventCodes::TeamPoint,
                Table{{std::string(TeamPointKeys::Team), Value(static_cast<std::int32_t>(Team::Team2))},
                      {std::string(TeamPointKeys::Victim), Value(peers.Nick(0))}},
                peers.Local(0));
    });
    peers.Step();
    EXPECT_LE(TeamScore(peers, 1, Team::Team2), 1 + kMaxTeamPointsPerSecond);
    EXPECT_GT(TeamScore(peers, 1, Team::Team2), 1);
}

TEST(ScoreModesPeers, AFreeForAllBotReachingTheGoalEndsTheRoundOnEveryPeer) {
    MatchModePeers peers(3, Room("FFA", 5));
    ASSERT_TRUE(peers.Started());
    peers.OnEvery([&](int i) {
        PlayerPropertyExtensions::SetTeam(peers.Local(i), Team::All);
        peers[i].bots->Add("BOT Alpha", Team::All);
        peers[i].bots->Add("BOT Bravo", Team::All);
        // The registry holds the bots, as it does once the master spawned them.
        auto bot = std::make_shared<ZarnPlayer>();
        bot->Name = "BOT Bravo";
        bot->isRealPlayer = false;
        bot->Team = Team::All;
        peers[i].manager->RegisterZarnPlayer(bot, false);
    });
    EXPECT_TRUE(peers[1].log->Contains("Game Mode: Free For All"));

    // A human leads the humans, but the best bot at the goal wins; the lead shows in the panel.
    peers.In(2, [&] { PlayerPropertyExtensions::AddKills(peers.Local(2), 4); });
    peers.Step();
    peers.OnEvery([&](int i) { peers[i].bots->Kill("BOT Bravo", 4); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(RoundOver(peers, i)) << i;
        // The bot's record counts its kills from the statistics: no player is ahead of it.
        const std::string panel = peers.In(i, [] {
            engine::GameObject* ffa =
                engine::World::Require().FindByName(Zarn::Content::kFreeForAllObjectName, true);
            engine::ui::Text* text = ffa ? ffa->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
            return text ? text->text() : std::string();
        });
        EXPECT_NE(panel.find("BOT Bravo"), std::string::npos) << panel;
        EXPECT_FALSE(peers[i].log->ContainsWarning("not found in AI Manager")) << i;
    }

    // The master's copy hears first; every peer checks its own copy when it changes.
    peers.OnEvery([&](int i) { peers[i].bots->Kill("BOT Bravo"); });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(RoundOver(peers, i));
        EXPECT_TRUE(peers[i].log->Contains("Booom"));
        EXPECT_EQ(peers[i].screen->shown, std::vector<std::string>{"BOT Bravo"});
        EXPECT_EQ(peers[i].ratings->shown, 1);
        EXPECT_FALSE(peers.In(i, [&] { return peers[i].manager->isLocalPlayerWinner(); }));
    }
    // More statistics after the end change nothing.
    peers.OnEvery([&](int i) { peers[i].bots->Kill("BOT Alpha"); });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peers[i].ratings->shown, 1) << i;
}

TEST(ScoreModesPeers, AFreeForAllPlayerAtTheGoalWinsAndASharedLeadHasNoWinner) {
    struct Case {
        const char* name;
        std::vector<int> kills;  // per peer
        bool ended;              // by the goal of 3
        std::string winner;      // "" for peer 0's nickname checks below
    };
    const std::vector<Case> cases = {
        {"player 2 at the goal", {1, 3}, true, "Player2"},
        {"shared lead at time-up", {2, 2}, false, "No One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchModePeers peers(2, Room("FFA", 3));
        ASSERT_TRUE(peers.Started());
        // The registry knows the other player, as it does once that player's character spawned.
        peers.OnEvery([&](int i) {
            PlayerPropertyExtensions::SetTeam(peers.Local(i), Team::All);
            auto other = std::make_shared<ZarnPlayer>();
            other->Name = peers.Nick(1 - i);
            other->Team = Team::All;
            peers[i].manager->RegisterZarnPlayer(other, false);
        });
        for (int i = 0; i < 2; ++i) {
            peers.In(i, [&] { PlayerPropertyExtensions::AddKills(peers.Local(i), c.kills[i]); });
            peers.Step();
        }
        for (int i = 0; i < 2; ++i) EXPECT_EQ(RoundOver(peers, i), c.ended) << i;
        if (!c.ended) {
            peers.OnEvery(
                [&](int) { kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::TimeUp); });
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(peers[i].screen->shown, std::vector<std::string>{c.winner}) << i;
            EXPECT_EQ(peers.In(i, [&] { return peers[i].manager->isLocalPlayerWinner(); }),
                      peers.Nick(i) == c.winner)
                << i;
        }
    }
}

// The bot manager's ranking of its bots, which free for all reads.
TEST(BotStatisticsBase, TheBestBotIsTheFirstWithTheStrictlyHighestScore) {
    engine::World world(3);
    engine::World::Scope scope(world);
    auto* bots = world.CreateGameObject("Bots")->AddComponent<BotStatistics>();
    EXPECT_EQ(bots->GetBotWithMoreScore().Name, "None");
    EXPECT_EQ(bots->GetBotWithMoreScore().Kills, 0);
    bots->Add("A", Team::All);
    bots->Add("B", Team::All);
    bots->Add("C", Team::All);
    EXPECT_EQ(bots->GetBotWithMoreScore().Name, "A");  // nobody scored
    bots->Kill("C");
    bots->Kill("B");
    EXPECT_EQ(bots->GetBotWithMoreScore().Name, "B");  // the first of the equal best, in record order
    EXPECT_EQ(bots->FindBotStatistics("B")->Kills, 1);
    EXPECT_FALSE(bots->FindBotStatistics("D"));
}

}  // namespace
}  // namespace zarn::test
