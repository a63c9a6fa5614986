// The match manager across peers on the in-process server: the master's match state, late joiners,
// refused state calls, characters registered on the other peers, and the required-player check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameManager.h"
#include "net/Net.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {
namespace {

using net::Value;

// Every peer of the harness on the Factory map with recording stand-ins and its own log.
class MatchPeers {
public:
    // Each pass runs inside one peer's world and adds one entry to logs_, fakes_ and states_, so
    // index i means the same peer in all three. The log capture starts before the scene loads, so
    // that messages from waking are caught too. The scenes are loaded here, before Start() or
    // Join() puts a peer into a room.
    explicit MatchPeers(int peers, GameMode mode = GameMode::TDM) : h_(peers), mode_(mode) {
        for (int i = 0; i < peers; ++i) {
            h_.InWorld(i, [&, i] {
                logs_.push_back(std::make_unique<engine::LogCapture>());
                fakes_.push_back(LoadFactoryWithFakes(h_.World(i), {.roomSettings = false}));
                states_.emplace_back();
                // The handler copies i because the loop variable is gone when a state change
                // arrives. It looks up states_[i] on each call, as later passes grow the vector
                // and may move its elements.
                EventHub::MatchStateChanged().Add([this, i](MatchState s) { states_[i].push_back(s); });
            });
        }
    }
    // Each capture is released inside the world it was created in. Left to the member destructors,
    // the captures would go outside any InWorld call.
    ~MatchPeers() {
        for (int i = 0; i < h_.PeerCount(); ++i) h_.InWorld(i, [&] { logs_[i].reset(); });
    }

    // The first `count` peers in one room playing the mode.
    bool Start(int count) {
        net::RoomOptions options;
        // The mode goes into the room as its enum name, not its number, and is there from the
        // moment the room exists.
        options.customRoomProperties.Set(RoomPropertyKeys::GameMode, Value(EnumToString(mode_)));
        return h_.StartRoomOf(count, "Match", options);
    }
    // The room name has to be the one Start() uses, so Start() comes first.
    bool Join(int peer) { return h_.ConnectAndJoin(peer, "Match"); }
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        // The result is handed on exactly as InWorld returns it, a reference included.
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    kx_GameManager* Manager(int peer) { return fakes_[peer].manager; }
    MatchFakes& Fakes(int peer) { return fakes_[peer]; }
    engine::LogCapture& Log(int peer) { return *logs_[peer]; }
    const std::vector<MatchState>& States(int peer) { return states_[peer]; }
    NetHarness& Harness() { return h_; }
    void Step(int frames = 10) { h_.Step(frames); }
    // Each listed peer writes its own team; steps until every peer of the room sees them all.
    void SetTeams(const std::vector<Team>& teams) {
        // Entry i belongs to peer i, so a list shorter than the room leaves the remaining peers'
        // teams untouched.
        for (std::size_t i = 0; i < teams.size(); ++i) {
            In(static_cast<int>(i), [&] {
                PlayerPropertyExtensions::SetTeam(h_.Client(static_cast<int>(i)).LocalPlayer(), teams[i]);
            });
        }
        Step(10);
    }

private:
    NetHarness h_;
    GameMode mode_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
    std::vector<MatchFakes> fakes_;
    // One list per peer in order of arrival. GameMatchState shows just the latest state, while the
    // list also reveals a change raised twice or one that came and went.
    std::vector<std::vector<MatchState>> states_;
};

TEST(GameManagerPeers, TheMastersStateReachesEveryPeerAndALateJoiner) {
    // Three worlds are built, but peers 0 and 1 alone enter the room. Peer 2 has its scene loaded
    // and waits outside until Join().
    MatchPeers peers(3);
    ASSERT_TRUE(peers.Start(2));

    peers.In(0, [&] { peers.Manager(0)->SetGameState(MatchState::Playing); });
    peers.Step();
    for (int i : {0, 1}) {
        EXPECT_EQ(peers.Manager(i)->GameMatchState, MatchState::Playing) << "peer " << i;
        // Exactly one entry on both peers: the master hears its own change once, not once locally
        // and again from the network.
        EXPECT_EQ(peers.States(i), std::vector<MatchState>{MatchState::Playing}) << "peer " << i;
    }

    // A non-master's call sends nothing: no peer changes.
    peers.In(1, [&] { peers.Manager(1)->SetGameState(MatchState::Finishing); });
    // Without these frames the next check would pass even if a message had been sent, as it would
    // not have arrived yet.
    peers.Step();
    for (int i : {0, 1}) EXPECT_EQ(peers.Manager(i)->GameMatchState, MatchState::Playing) << "peer " << i;

    // The late joiner is brought up to date by the master alone and starts its timer from there.
    ASSERT_TRUE(peers.Join(2));
    EXPECT_EQ(peers.Manager(2)->GameMatchState, MatchState::Playing);
    EXPECT_TRUE(peers.Log(2).Contains("Game sync by master, match state: Playing"));
    EXPECT_EQ(peers.Fakes(2).timer->inits, 1);
    // Peer indexes start at 0 and player numbers at 1, so peer 2 appears as Player3.
    EXPECT_TRUE(peers.Log(0).Contains("Player connected: Player3"));
}

TEST(GameManagerPeers, StateCallsFromANonMasterAreIgnoredEverywhere) {
    MatchPeers peers(3);
    ASSERT_TRUE(peers.Start(3));
    peers.In(0, [&] { peers.Manager(0)->SetGameState(MatchState::Playing); });
    peers.Step();

    // Peer 1 sends the calls itself, straight to the manager's view, as a modified client could.
    peers.In(1, [&] {
        // SetGameState sends nothing on a non-master, so the calls go through the client directly
        // to exercise the receiving side.
        net::NetworkClient& c = peers.Harness().Client(1);
        const auto finishing = static_cast<std::int32_t>(MatchState::Finishing);
        c.Rpc(kGameManagerViewID, kRPCMatchState, net::RpcTarget::All, {Value(finishing)});
        // The trailing 3 is a player number and addresses peer 2 alone. That is why this refusal
        // is looked for in Log(2), while the call sent to All is looked for in Log(0).
        c.Rpc(kGameManagerViewID, kRPCSyncGame, net::RpcTarget::Player, {Value(finishing)}, 3);
    });
    peers.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peers.Manager(i)->GameMatchState, MatchState::Playing) << "peer " << i;
        // A list still holding the single Playing shows that the ignored calls raised no event
        // either, not just that the final state is right.
        EXPECT_EQ(peers.States(i), std::vector<MatchState>{MatchState::Playing}) << "peer " << i;
    }
    EXPECT_TRUE(peers.Log(0).ContainsWarning("RPCMatchState was ignored"));
    EXPECT_TRUE(peers.Log(2).ContainsWarning("RPCSyncGame was ignored"));
}

TEST(GameManagerPeers, AfterAMasterSwitchOnlyTheNewMastersStateCounts) {
    MatchPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    // The argument is a player number: 2 is peer 1. Peer 0 hands the role over and stays in the
    // room, so it can still try to set a state below.
    peers.In(0, [&] { peers.Harness().Client(0).SetMasterClient(2); });
    peers.Step();
    for (int i : {0, 1}) {
        EXPECT_TRUE(peers.Log(i).Contains("The old masterclient left, we have a new masterclient: Player2"));
        EXPECT_EQ(peers.Fakes(i).chat->lines,
                  std::vector<std::string>{"We have a new MasterClient: Player2"});
    }

    // The former master goes first and gets its own frames. If its Finishing counted anywhere,
    // even on its own peer, it would stand before Playing in the lists compared below.
    peers.In(0, [&] { peers.Manager(0)->SetGameState(MatchState::Finishing); });
    peers.Step();
    peers.In(1, [&] { peers.Manager(1)->SetGameState(MatchState::Playing); });
    peers.Step();
    for (int i : {0, 1}) {
        EXPECT_EQ(peers.States(i), std::vector<MatchState>{MatchState::Playing}) << "peer " << i;
    }
}

TEST(GameManagerPeers, ASpawnedCharacterIsRegisteredOnTheOtherPeerAndGoesWithItsDestruction) {
    MatchPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    // Player2 entered with no team: not registered until a character of theirs exists.
    EXPECT_TRUE(peers.Manager(0)->OthersActorsInScene.empty());

    peers.In(0, [&] { ASSERT_TRUE(peers.Manager(0)->SpawnPlayer(Team::Team1)); });
    peers.Step();
    // The view id is the key both peers share for the character. It is read on the owner and then
    // used for the look-ups on peer 1.
    const int viewId = peers.Manager(0)->LocalActor()->ActorViewID();
    ASSERT_GT(viewId, 0);

    kx_GameManager* other = peers.Manager(1);
    // Holding the shared pointer lets the test read the same record after the character is
    // destroyed and check that the registry did not swap it for another.
    const std::shared_ptr<ZarnPlayer> record = other->GetZarnPlayer("Player1");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isAlive);
    EXPECT_EQ(record->Team, Team::Team1);
    EXPECT_EQ(record->ActorViewID(), viewId);
    EXPECT_EQ(other->GetZarnActor(viewId), record);
    ASSERT_NE(other->FindActor(viewId), nullptr);
    EXPECT_EQ(other->FindActor(viewId), record->Actor.Get());
    // The player number 1 is peer 0 as peer 1 sees it. Look-up by view id and by network player
    // must both end at the same transform.
    EXPECT_EQ(other->FindActor(peers.Harness().Client(1).GetPlayer(1)), record->Actor.Get());
    EXPECT_EQ(other->GetNonTeamMatePlayers(false).size(), 1u);  // peer 1 has no team yet

    peers.In(0, [&] { peers.Manager(0)->DestroyPlayer(true); });
    peers.Step();
    EXPECT_FALSE(record->isAlive);
    EXPECT_EQ(other->GetZarnPlayer("Player1"), record);  // kept: the player is still in the room
    // The last value given to the room camera is true once the character is gone, the reverse of
    // the false a spawn leaves.
    EXPECT_EQ(peers.Fakes(0).roomCamera->calls.back(), true);
}

// One required-player situation on the master of a three-player team room.
struct RequiredCase {
    const char* name;
    // One team per peer, in peer order, as SetTeams() takes them.
    std::vector<Team> teams;
    bool botsActive;
    // Bots join both the total and their team's count, but only while botsActive is set.
    int botsTeam1, botsTeam2;
    // The number given to WaitForPlayers, compared with the three players plus the active bots.
    int required;
    bool starts;
    std::string waitingText;  // when it does not start
};

TEST(GameManagerPeers, RequiredPlayersCountBotsAndNeedBothTeams) {
    // Worked through with three real players: the first case has 3 of 4. The second has 3 + 1 + 1
    // = 5, and a bot is team 2's only member. The third also has 5, but team 2 has 0. In the
    // fourth the inactive bots leave 3 of 4. In the last, 3 meets 1 and the empty team 2 does not
    // matter.
    const std::vector<RequiredCase> cases = {
        {"too few, the second number stays 2",
         {Team::Team1, Team::Team1, Team::Team2},
         false,
         0,
         0,
         4,
         false,
         "WAITING FOR PLAYERS <b>3 OF 2</b>"},
        {"two bots make five, one in each team",
         {Team::Team1, Team::Team1, Team::Team1},
         true,
         1,
         1,
         4,
         true,
         ""},
        {"enough, but team 2 is empty",
         {Team::Team1, Team::Team1, Team::Team1},
         true,
         2,
         0,
         4,
         false,
         "Waiting for balance team players"},
        {"bots that are not active do not count",
         {Team::Team1, Team::Team1, Team::Team1},
         false,
         1,
         1,
         4,
         false,
         "WAITING FOR PLAYERS <b>3 OF 2</b>"},
        {"a requirement of 1 starts without balance",
         {Team::Team1, Team::Team1, Team::Team1},
         false,
         0,
         0,
         1,
         true,
         ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own room and scenes, so the timer counts and the HUD state start
        // fresh.
        MatchPeers peers(3);
        ASSERT_TRUE(peers.Start(3));
        peers.SetTeams(c.teams);
        FakeBots* bots = peers.Fakes(0).bots;
        bots->active = c.botsActive;
        bots->team1 = c.botsTeam1;
        bots->team2 = c.botsTeam2;
        int allIn = 0;
        kx_GameManager* master = peers.Manager(0);
        master->onAllPlayersRequiredIn = [&allIn] { ++allIn; };

        // The call returns true whether or not the match can start, so the outcome is read from
        // the state, the timer and the HUD.
        peers.In(0, [&] { EXPECT_TRUE(master->WaitForPlayers(c.required)); });
        peers.Step();
        const FakeHud& hud = *peers.Fakes(0).hud;
        if (c.starts) {
            EXPECT_EQ(master->GameMatchState, MatchState::Starting);
            EXPECT_EQ(peers.Fakes(0).timer->initsAfterWaiting, 1);
            EXPECT_EQ(peers.Fakes(0).timer->state, RoomTimeState::Started);
            EXPECT_EQ(allIn, 1);
            EXPECT_FALSE(hud.waitingShown);
            // The start must also reach a peer that never called WaitForPlayers.
            EXPECT_EQ(peers.Manager(1)->GameMatchState, MatchState::Starting);
        } else {
            EXPECT_EQ(master->GameMatchState, MatchState::Waiting);
            EXPECT_EQ(peers.Fakes(0).timer->initsAfterWaiting, 0);
            EXPECT_EQ(allIn, 0);
            EXPECT_TRUE(hud.waitingShown);
            EXPECT_EQ(hud.waitingText, c.waitingText);
        }
    }
}

TEST(GameManagerPeers, LeavingTheTeamsWhileWaitingShowsTheRequiredNumber) {
    MatchPeers peers(3);
    ASSERT_TRUE(peers.Start(3));
    peers.SetTeams({Team::Team1, Team::Team2, Team::Team1});
    peers.In(0, [&] { EXPECT_TRUE(peers.Manager(0)->WaitForPlayers(4)); });
    peers.Step();
    EXPECT_EQ(peers.Fakes(0).hud->waitingText, "WAITING FOR PLAYERS <b>3 OF 2</b>");

    // No second WaitForPlayers follows: the change of team alone makes the master refresh its
    // text. The player without a team is still counted, so the first number stays 3 while the
    // second becomes the required 4.
    peers.In(2,
             [&] { PlayerPropertyExtensions::SetTeam(peers.Harness().Client(2).LocalPlayer(), Team::None); });
    peers.Step();
    EXPECT_EQ(peers.Fakes(0).hud->waitingText, "WAITING FOR PLAYERS <b>3 OF 4</b>");
}

}  // namespace
}  // namespace zarn::test
