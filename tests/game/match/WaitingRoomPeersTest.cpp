// The waiting room of the shipped lobby scene, peers on an in-process server: gathering, ready flags
// and teams, the master's start that takes every peer to the same map, late joiners, and the ready
// flags a peer may not send.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UiDriver.h"
#include "game/content/LobbyScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_ServerSettings.h"
#include "game/match/WaitingRoomContent.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/match/kx_WaitingRoom.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
namespace P = Zarn::Content::WaitingRoomPaths;

// Runs several game clients in one process, each in its own world on a shared NetHarness, and
// checks what their waiting rooms show, send and refuse. A test signs peers in with AddPeer, lets
// peer 0 create the room through Host and brings others in with Join, so peer 0 starts out as
// master. It then drives the panel by path with Click, or sends session data directly, and steps
// the harness until the effect can be read on the peers. Singletons are looked up inside InWorld,
// because each peer has its own lobby, room and session.
constexpr const char* kRoom = "Gathering";

class WaitingRoomPeers : public ::testing::Test {
protected:
    void SetUp() override { h_ = std::make_unique<NetHarness>(0); }

    // A new peer on the shipped lobby scene, signed in as `name`. Returns its index.
    int AddPeer(const std::string& name) {
        const int peer = h_->AddPeer();
        // Grows the list so the peer index is also the index of its log capture; Logged relies on
        // that.
        logs_.resize(static_cast<std::size_t>(peer + 1));
        h_->InWorld(peer, [&] {
            engine::World& w = engine::World::Require();
            logs_[static_cast<std::size_t>(peer)] = std::make_unique<engine::LogCapture>();
            Zarn::Content::RegisterAll(w);
            kx_GameData::Instance()->lobbyJoinMethod = LobbyJoinMethod::WaitingRoom;
            kx_ServerSettings::SetGameVersion("zarn-test");
            // The transport factory outlives this call, so it captures the plain harness pointer
            // by value and not a reference to a local.
            NetHarness* h = h_.get();
            kx_ServerSettings::SetTransportFactory(
                [h](const ServerAddress&) { return h->Network().CreateClientTransport(); });
            w.Service<net::NetworkClient>().SetNickName("");
            engine::GameObject* dispatcher = w.CreateGameObject("Update Manager");
            dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
            // The dispatcher is made and marked before the lobby scene loads, since the peer later
            // changes scene again when the match starts.
            w.MarkSurvivor(dispatcher);
            w.scenes().LoadScene(Zarn::Content::kLobbySceneName);
        });
        kx_Lobby* lobby = Lobby(peer);
        // The name is given only once the lobby asks for it, and the peer counts as added once it
        // is connected. These waits use EXPECT because ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(h_->StepUntil(
            [&] { return lobby->connectionState() == LobbyConnectionState::WaitingForUserName; }));
        h_->InWorld(peer, [&] { lobby->SetPlayerName(name); });
        EXPECT_TRUE(
            h_->StepUntil([&] { return lobby->connectionState() == LobbyConnectionState::Connected; }));
        return peer;
    }
    kx_Lobby* Lobby(int peer) {
        return h_->InWorld(peer, [] { return kx_Lobby::Instance(); });
    }
    kx_WaitingRoom* Room(int peer) {
        return h_->InWorld(peer, [] { return kx_WaitingRoom::Instance(); });
    }
    engine::ui::UiDriver Ui(int peer) { return engine::ui::UiDriver(h_->World(peer)); }
    // The scene is checked first because a peer that has gone to the map has another active scene.
    // TryFind comes before IsVisible, so a panel that does not exist counts as not shown.
    bool PanelShown(int peer) {
        engine::ui::UiDriver ui = Ui(peer);
        return InScene(peer, Zarn::Content::kLobbySceneName) && ui.TryFind(P::Content) &&
               ui.IsVisible(P::Content);
    }
    bool InScene(int peer, std::string_view scene) {
        return h_->World(peer).scenes().ActiveSceneName() == scene;
    }
    int Actor(int peer) { return h_->Client(peer).LocalActor(); }
    // Reads the team from the peer's own local player, so it tells what that peer holds about
    // itself, not what others see.
    Team TeamOf(int peer) {
        return h_->InWorld(
            peer, [] { return PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()); });
    }
    std::string Text(int peer, std::string_view path) { return Ui(peer).TextOf(path); }
    // Whether `viewer` shows `shown` as ready, on its row and in its list.
    bool ShowsReady(int viewer, int shown) {
        const std::string mark = P::Row(Actor(shown), P::RowReady);
        engine::ui::UiDriver ui = Ui(viewer);
        const bool row = ui.TryFind(mark) && ui.IsVisible(mark);
        const bool listed = h_->InWorld(
            viewer, [&] { return Room(viewer)->IsPlayerReady(h_->Client(viewer).GetPlayer(Actor(shown))); });
        EXPECT_EQ(row, listed) << "peer " << viewer << " about peer " << shown;
        return listed;
    }
    // A failed ASSERT here leaves only this helper, not the calling test. The five steps give the
    // click time to take effect, also on other peers, before the caller looks.
    void Click(int peer, std::string_view path) {
        ASSERT_TRUE(h_->InWorld(peer, [&] { return Ui(peer).Click(path); })) << path;
        h_->Step(5);
    }
    // Peer 0 is the one that hosts. The limit of 8 players set here is what the panel texts later
    // show as "(8 MAX)".
    void Host(GameMode mode, int timeLimit = 600, int goal = 50) {
        std::optional<RoomSetup> setup =
            h_->InWorld(0, [&] { return Lobby(0)->MakeRoomSetup(kRoom, "Factory", mode); });
        ASSERT_TRUE(setup.has_value());
        setup->timeLimit = timeLimit;
        setup->gameGoal = goal;
        setup->maxPlayers = 8;
        h_->InWorld(0, [&] { Lobby(0)->CreateRoom(*setup); });
        ASSERT_TRUE(h_->StepUntil([&] { return PanelShown(0); }));
    }
    // Waits for the panel, so it suits joining a room that is still gathering; a peer that goes
    // straight to the map would not pass.
    void Join(int peer) {
        ASSERT_TRUE(h_->InWorld(peer, [&] { return Lobby(peer)->JoinRoom(kRoom); }));
        ASSERT_TRUE(h_->StepUntil([&] { return PanelShown(peer); }));
        h_->Step(5);
    }
    bool Logged(int peer, std::string_view text) {
        return logs_[static_cast<std::size_t>(peer)]->Contains(text);
    }

    std::unique_ptr<NetHarness> h_;
    // Declared after h_, so the captures are destroyed before the harness.
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
};

TEST_F(WaitingRoomPeers, ThreePlayersGetReadyAndTheMasterStartsEveryoneOnTheSameMap) {
    // The returned indexes are dropped: the tests count on peers being numbered from 0 in this
    // order, here Host 0, Ann 1 and Ben 2.
    for (const char* name : {"Host", "Ann", "Ben"}) AddPeer(name);
    Host(GameMode::TDM);
    Join(1);
    Join(2);

    // Sides are balanced as players arrive; the panel shows the room as the lobby made it.
    EXPECT_EQ(TeamOf(0), Team::Team1);
    EXPECT_EQ(TeamOf(1), Team::Team2);
    // With one player on each side, the third goes to Team1.
    EXPECT_EQ(TeamOf(2), Team::Team1);
    EXPECT_EQ(Text(2, P::RoomName), "GATHERING");
    EXPECT_EQ(Text(2, P::MapName), "FACTORY");
    EXPECT_EQ(Text(2, P::PlayerCount), "3 PLAYERS (8 MAX)");
    for (int peer = 0; peer < 3; ++peer) {
        engine::ui::UiDriver ui = Ui(peer);
        // Each comparison checks both directions at once: Start is visible for peer 0 and hidden
        // for the others, and Ready is the reverse.
        EXPECT_EQ(ui.IsVisible(P::Start), peer == 0);
        EXPECT_EQ(ui.IsVisible(P::Ready), peer != 0);
        EXPECT_TRUE(ui.IsVisible(P::Row(Actor(0), P::RowMaster)));
        // Only the master may kick, and not itself.
        EXPECT_EQ(ui.IsVisible(P::Row(Actor(1), P::RowKick)), peer == 0);
        EXPECT_FALSE(ui.IsVisible(P::Row(Actor(0), P::RowKick)));
    }

    // Ready twice is not ready, on every peer.
    Click(1, P::Ready);
    Click(2, P::Ready);
    // The button names what the next click does, so a ready player reads "CANCEL" and one who took
    // it back reads "READY".
    EXPECT_EQ(Text(1, P::ReadyLabel), "CANCEL");
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_TRUE(ShowsReady(viewer, 1));
        EXPECT_TRUE(ShowsReady(viewer, 2));
    }
    Click(2, P::Ready);
    EXPECT_EQ(Text(2, P::ReadyLabel), "READY");
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_FALSE(ShowsReady(viewer, 2));
    // Ben's third click makes him ready again, so both guests are ready when the master starts.
    Click(2, P::Ready);

    Click(0, P::Start);
    ASSERT_TRUE(h_->StepUntil(
        [&] { return InScene(0, "Factory") && InScene(1, "Factory") && InScene(2, "Factory"); }));
    h_->Step(10);
    // The sides chosen in the waiting room come along into the match.
    EXPECT_EQ(TeamOf(0), Team::Team1);
    EXPECT_EQ(TeamOf(1), Team::Team2);
    EXPECT_EQ(TeamOf(2), Team::Team1);
    // Changing the scene must not cost a peer its place in the room.
    for (int peer = 0; peer < 3; ++peer) EXPECT_TRUE(h_->Client(peer).InRoom());
}

TEST_F(WaitingRoomPeers, ALateJoinerLearnsWhoIsReadyOrGoesStraightToTheRunningMatch) {
    for (const char* name : {"Host", "Ann", "Ben", "Cid"}) AddPeer(name);
    Host(GameMode::FFA);
    Join(1);
    // Ann is ready before Ben joins, so Ben cannot have seen her flag change and must get it from
    // the list sent on entry.
    Click(1, P::Ready);

    // The master hands the ready list to whoever enters after.
    Join(2);
    EXPECT_TRUE(ShowsReady(2, 1));
    EXPECT_FALSE(ShowsReady(2, 0));
    // In FFA there are no sides to balance, so the joiner is put on Team::All.
    EXPECT_EQ(TeamOf(2), Team::All);

    // Ben has not clicked Ready, which shows that the start does not wait for him.
    Click(0, P::Start);
    ASSERT_TRUE(h_->StepUntil([&] { return InScene(2, "Factory"); }));
    // Join is not used here, because it waits for a panel this peer does not get to see.
    h_->InWorld(3, [&] { Lobby(3)->JoinRoom(kRoom); });
    ASSERT_TRUE(h_->StepUntil([&] { return InScene(3, "Factory"); }));
    EXPECT_TRUE(h_->Client(3).InRoom());
}

TEST_F(WaitingRoomPeers, ReadyFlagsForOthersAndReadyListsFromNonMastersAreIgnored) {
    for (const char* name : {"Host", "Ann", "Ben"}) AddPeer(name);
    Host(GameMode::TDM);
    Join(1);
    Join(2);

    // Ben claims that Ann is ready, and sends Ann a ready list naming himself and the host.
    h_->InWorld(2, [&] {
        kx_NetSession::Instance()->SendDataOverNetwork(
            NetEventCodes::WaitingState, Table{{"WaitingState", Value(1)}, {"playerID", Value(Actor(1))}});
        // The list is one string of actor numbers parted by commas; actors 3 and 1 would give
        // "3,1". It goes to Ann alone.
        kx_NetSession::Instance()->SendDataOverNetworkToPlayer(
            NetEventCodes::WaitingList,
            Table{{"playerID", Value(std::to_string(Actor(2)) + "," + std::to_string(Actor(0)))}},
            h_->Client(2).GetPlayer(Actor(1)));
    });
    h_->Step(10);
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_FALSE(ShowsReady(viewer, 1)) << "viewer " << viewer;
        EXPECT_FALSE(ShowsReady(viewer, 2)) << "viewer " << viewer;
        EXPECT_FALSE(ShowsReady(viewer, 0)) << "viewer " << viewer;
    }
    // The log lines prove that both messages arrived and were refused. Without them the flags
    // above would also be false if nothing had been delivered.
    EXPECT_TRUE(Logged(0, kWaitingReadyNotOwnLog));
    EXPECT_TRUE(Logged(1, kWaitingListNotFromMasterLog));

    // Only the master starts: the server refuses anyone else's "WaitingState".
    h_->InWorld(2, [] { kx_NetSession::SetRoomProperties(Table{{"WaitingState", Value(1)}}); });
    // There is no event to wait for when nothing should happen, so the test gives a start ample
    // time and then checks that the panels are still there.
    h_->Step(200);
    for (int peer = 0; peer < 3; ++peer) EXPECT_TRUE(PanelShown(peer)) << "peer " << peer;
}

TEST_F(WaitingRoomPeers, AStartOnAMapThisGameDoesNotHaveLeavesTheRoomInstead) {
    for (const char* name : {"Host", "Ann"}) AddPeer(name);
    Host(GameMode::FFA);
    Join(1);
    // The name is only compared with the configured maps: no scene, file or path is made of it.
    h_->InWorld(0, [] { kx_NetSession::SetRoomProperties(Table{{"rLn", Value("../Factory")}}); });
    // The changed name has to reach Ann before the start does.
    h_->Step(5);
    Click(0, P::Start);
    ASSERT_TRUE(h_->StepUntil([&] { return h_->Client(1).InLobby(); }));
    // InLobby speaks of the connection and this of the scene: Ann has left the room and still
    // stands in the lobby scene.
    EXPECT_TRUE(InScene(1, Zarn::Content::kLobbySceneName));
    EXPECT_TRUE(Logged(1, "Waiting room: the room names the map '../Factory'"));
}

TEST_F(WaitingRoomPeers, WhenTheMasterLeavesTheNewOneGetsTheStartButtonAndTheKicks) {
    for (const char* name : {"Host", "Ann", "Ben"}) AddPeer(name);
    Host(GameMode::TDM);
    Join(1);
    Join(2);
    h_->InWorld(0, [] { kx_NetSession::LeaveRoom(); });
    // Either guest may become master, so the test waits for one of them and works out the roles
    // afterwards.
    ASSERT_TRUE(
        h_->StepUntil([&] { return h_->Client(1).IsMasterClient() || h_->Client(2).IsMasterClient(); }));
    h_->Step(5);
    const int master = h_->Client(1).IsMasterClient() ? 1 : 2;
    // The remaining peers are 1 and 2, which add up to 3: master 1 gives other 2, and master 2
    // gives other 1.
    const int other = 3 - master;
    engine::ui::UiDriver ui = Ui(master);
    EXPECT_TRUE(ui.IsVisible(P::Start));
    EXPECT_FALSE(ui.IsVisible(P::Ready));
    EXPECT_TRUE(ui.IsVisible(P::Row(Actor(master), P::RowMaster)));
    EXPECT_TRUE(ui.IsVisible(P::Row(Actor(other), P::RowKick)));
    EXPECT_TRUE(Ui(other).IsVisible(P::Row(Actor(master), P::RowMaster)));
    EXPECT_FALSE(Ui(other).IsVisible(P::Start));

    // The host's kick closes that player's connection to the room.
    Click(master, P::Row(Actor(other), P::RowKick));
    ASSERT_TRUE(h_->StepUntil([&] { return !h_->Client(other).InRoom(); }));
    // The host left and the other guest was kicked, so the new master is alone.
    EXPECT_EQ(h_->Client(master).CurrentRoom()->PlayerCount(), 1);
}

TEST_F(WaitingRoomPeers, SpectatingAndLeavingAreAskedFirst) {
    for (const char* name : {"Host", "Ann"}) AddPeer(name);
    Host(GameMode::TDM);
    Join(1);

    Click(1, P::Spectate);
    // Answering no must leave the team as it was; only the second round, answered with yes,
    // changes it.
    Click(1, P::ConfirmNo);
    EXPECT_EQ(TeamOf(1), Team::Team2);
    Click(1, P::Spectate);
    Click(1, P::ConfirmYes);
    EXPECT_EQ(TeamOf(1), Team::None);
    EXPECT_TRUE(h_->InWorld(1, [] { return kx_SpectatorModeBase::EnterAsSpectator(); }));
    // A spectator still counts among the players: two in the room, one of them spectating.
    EXPECT_EQ(Text(0, P::PlayerCount), "2 PLAYERS (8 MAX) SPECTATORS 1");
    EXPECT_FALSE(Ui(0).TryFind(P::Row(Actor(1))));  // a spectator has no row

    Click(1, P::Leave);
    // The click on Leave only opens the question, so the peer is still in the room until it
    // confirms.
    EXPECT_TRUE(h_->Client(1).InRoom());
    Click(1, P::ConfirmYes);
    ASSERT_TRUE(h_->StepUntil([&] { return h_->Client(1).InLobby(); }));
    EXPECT_FALSE(PanelShown(1));
    // With no spectator left, that part of the text is gone too.
    EXPECT_EQ(Text(0, P::PlayerCount), "1 PLAYERS (8 MAX)");
}

TEST_F(WaitingRoomPeers, ThePanelShowsTheRoundAndGoalAsTheRoomHasThem) {
    struct Case {
        int seconds;
        int goal;
        const char* time;
        const char* goalText;
    };
    AddPeer("Host");
    Host(GameMode::TDM);
    // The time shows whole minutes: 90 seconds is one minute, and the remaining 30 are dropped,
    // giving "1:00". A goal of 0 shows the word without a number.
    for (const Case& c : std::vector<Case>{{600, 0, "10:00", "KILLS"}, {90, 50, "1:00", "50 KILLS"}}) {
        h_->InWorld(0, [&] {
            kx_NetSession::SetRoomProperties(Table{{"rTr", Value(c.seconds)}, {"rG", Value(c.goal)}});
        });
        h_->Step(5);
        EXPECT_EQ(Text(0, P::Time), c.time);
        EXPECT_EQ(Text(0, P::Goal), c.goalText);
    }
}

}  // namespace
}  // namespace zarn::test
