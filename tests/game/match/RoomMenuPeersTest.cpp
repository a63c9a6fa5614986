// The room menu on the shipped match scene: joining a team announces it and spawns (or waits for the
// round), the pause key toggles the menu, the scoreboard button holds its window open, and leaving
// the room winds the match down on this peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/core/EventHub.h"
#include "game/core/GameModeSettings.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/kx_PauseMenuBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RoomMenu.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;

// Writes every call with its argument into one list, so a test can check the order of different
// calls. Opening and closing also set the base class's open state, which the room menu relies on
// when the menu is open.
class RecordingPauseMenu : public kx_PauseMenuBase {
public:
    std::vector<std::string> calls;
    void OpenMenu(const std::string& name) override {
        calls.push_back("OpenMenu " + name);
        SetMenuOpen(true);
    }
    void OpenWindow(const std::string& name) override { calls.push_back("OpenWindow " + name); }
    void OpenWindow(int index) override { calls.push_back("OpenWindow " + std::to_string(index)); }
    void CloseMenu() override {
        calls.push_back("CloseMenu");
        SetMenuOpen(false);
    }
    void CloseWindow(const std::string& name) override { calls.push_back("CloseWindow " + name); }
    void SetActiveLayouts(PauseMenuLayout layouts) override {
        calls.push_back("SetActiveLayouts " + std::to_string(static_cast<int>(layouts)));
    }
};

// The hub's ShowMenu opens and closes the pause menu.
class MenuHud : public FakeHud {
public:
    std::vector<bool> shown;
    // Records the request first, then passes it on to whatever pause menu this world has. Without
    // a menu the call is still recorded and nothing else happens.
    void ShowMenu(bool show) override {
        shown.push_back(show);
        if (kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance()) {
            if (show) {
                menu->OpenMenu("");
            } else {
                menu->CloseMenu();
            }
        }
    }
};

class RecordingCrosshair : public kx_CrosshairBase {
public:
    std::vector<bool> shown;
    void Show(bool show) override { shown.push_back(show); }
};

// One set per peer. The component pointers are filled in by Start, and toggled grows through the
// event handler that Start registers.
struct MenuStandIns {
    MenuHud* hud = nullptr;
    RecordingPauseMenu* pause = nullptr;
    RecordingCrosshair* crosshair = nullptr;
    FakeRoomCamera* camera = nullptr;
    std::vector<bool> toggled;
};

class RoomMenuPeers : public ::testing::Test {
protected:
    // Builds the match with the mode as a room property, then adds the recording parts to each
    // peer's world. Each test calls it first, since M, S and Menu use what it creates.
    void Start(const char* mode, int peers = 2) {
        match_ = std::make_unique<MatchModePeers>(peers, Table{{"rGm", Value(mode)}});
        ASSERT_TRUE(match_->Started());
        // Sized before the loop because the event handlers keep references to the elements, and a
        // later growth of the vector would leave them dangling.
        stand_.resize(static_cast<std::size_t>(peers));
        for (int i = 0; i < peers; ++i) {
            match_->In(i, [&, i] {
                MenuStandIns& s = stand_[static_cast<std::size_t>(i)];
                engine::World& w = match_->Harness().World(i);
                s.hud = w.CreateGameObject("Hud")->AddComponent<MenuHud>();
                s.pause = w.CreateGameObject("PauseMenu")->AddComponent<RecordingPauseMenu>();
                s.crosshair = w.CreateGameObject("Crosshair")->AddComponent<RecordingCrosshair>();
                s.camera = w.CreateGameObject("RoomCamera")->AddComponent<FakeRoomCamera>();
                EventHub::PauseMenuToggled().Add([&s](bool open) { s.toggled.push_back(open); });
            });
        }
        // One frame lets the new components start. The feeds are cleared afterwards, so entry 0 in
        // a test comes from what the test did and not from the peers joining.
        match_->Step();
        match_->ClearFeeds();
    }
    MatchModePeers& M() { return *match_; }
    MenuStandIns& S(int peer) { return stand_[static_cast<std::size_t>(peer)]; }
    // The instance is looked up inside the peer's world, so each peer gives its own menu.
    kx_RoomMenu* Menu(int peer) {
        return M().In(peer, [] { return kx_RoomMenu::Instance(); });
    }
    // The key goes to the input device of one peer's world, and two frames pass before the test
    // looks at the result.
    void Tap(int peer, engine::KeyCode key) {
        M().In(peer, [&] { engine::Input::Device().Tap(key); });
        M().Step(2);
    }

    std::unique_ptr<MatchModePeers> match_;
    std::vector<MenuStandIns> stand_;
};

TEST_F(RoomMenuPeers, JoiningATeamAnnouncesItAndSpawnsOrWaitsForTheRound) {
    struct Case {
        const char* name;
        const char* mode;
        Team team;
        // The join waits only when this flag and playing are both true. The last two rows differ
        // in playing alone: with the round running the player is held back, without it the player
        // spawns.
        bool waitUntilRoundFinish;
        bool playing;
        bool spawns;
        KillFeedMessageType type;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"team 1 in a team mode", "TDM", Team::Team1, false, true, true,
         KillFeedMessageType::TeamHighlightMessage, "Join in  Alpha"},
        {"a one-team mode", "FFA", Team::All, false, false, true, KillFeedMessageType::Message,
         "Player2 Joined in the match"},
        {"waiting for a running round", "TDM", Team::Team2, true, true, false,
         KillFeedMessageType::TeamHighlightMessage, "Join in  Bravo"},
        {"waiting mode before the round runs", "TDM", Team::Team2, true, false, true,
         KillFeedMessageType::TeamHighlightMessage, "Join in  Bravo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.mode);
        std::vector<Team> waited;
        M().In(1, [&] {
            // The setting is written to every mode, so it holds whichever one the room property
            // selected.
            for (GameModeSettings& mode : kx_GameData::Instance()->gameModes) {
                mode.onRoundStartedSpawn = c.waitUntilRoundFinish ? OnRoundStartedSpawn::WaitUntilRoundFinish
                                                                  : OnRoundStartedSpawn::SpawnAfterSelectTeam;
            }
            // Set before JoinTeam, because the choice between spawning and waiting depends on it.
            M()[1].manager->GameMatchState = c.playing ? MatchState::Playing : MatchState::Starting;
            Menu(1)->onWaitUntilRoundFinish = [&](Team t) { waited.push_back(t); };
            Menu(1)->JoinTeam(c.team);
        });
        M().Step(30);
        for (int i = 0; i < 2; ++i) {
            // Each of the two peers must show the announcement exactly once, the joining one
            // included. The assertion also guards the access to entry 0 below.
            ASSERT_EQ(M()[i].feed->entries.size(), 1u) << i;
            const KillFeedEntry& e = M()[i].feed->entries[0];
            EXPECT_EQ(e.Type, c.type) << i;
            if (c.type == KillFeedMessageType::TeamHighlightMessage) {
                EXPECT_EQ(e.Killer, "Player2");
                EXPECT_EQ(e.Message, c.text);
                EXPECT_EQ(e.Team, c.team);
            } else {
                EXPECT_EQ(e.Message, c.text);
            }
        }
        M().In(1, [&] {
            EXPECT_EQ(PlayerPropertyExtensions::GetPlayerTeam(M().Local(1)), c.team);
            EXPECT_EQ(M()[1].manager->LocalPlayer() != nullptr, c.spawns);
            // The callback refers to the local list waited, so it is removed before that list goes
            // out of scope.
            Menu(1)->onWaitUntilRoundFinish = nullptr;
        });
        // Spawning and waiting exclude each other: either the list is empty, or it holds the
        // chosen team once.
        EXPECT_EQ(waited, c.spawns ? std::vector<Team>{} : std::vector<Team>{c.team});
        // The old match goes before the next Start. Otherwise Start would build the new one while
        // the old one was still alive, as the assignment destroys it only afterwards.
        match_.reset();
    }
}

TEST_F(RoomMenuPeers, ThePauseKeyTogglesTheMenuOnlyOnceSpawnedAndNotWhileRebinding) {
    Start("TDM");
    Tap(0, engine::KeyCode::Escape);  // before the first spawn
    EXPECT_TRUE(S(0).hud->shown.empty());

    // Sets the flag directly, so the key is tested without going through a real spawn.
    M().In(0, [&] { M()[0].manager->SetFirstSpawnDone(true); });
    Tap(0, engine::KeyCode::Escape);
    EXPECT_TRUE(M().In(0, [&] { return Menu(0)->isPaused(); }));
    Tap(0, engine::KeyCode::Escape);
    EXPECT_FALSE(M().In(0, [&] { return Menu(0)->isPaused(); }));
    EXPECT_EQ(S(0).hud->shown, (std::vector<bool>{true, false}));
    // The crosshair mirrors the menu: hidden when it opens, shown again when it closes.
    EXPECT_EQ(S(0).crosshair->shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(S(0).toggled, (std::vector<bool>{true, false}));
    EXPECT_TRUE(S(1).hud->shown.empty());  // the other peer's keys

    // While a key is being bound, Escape belongs to the binding and must not open the menu as
    // well. The focus is put back afterwards, so the last check depends on the finished game
    // alone.
    M().In(0, [&] { Menu(0)->SetCurrentControlFocus(ControlFocus::InputBinding); });
    Tap(0, engine::KeyCode::Escape);
    M().In(0, [&] { Menu(0)->SetCurrentControlFocus(ControlFocus::None); });
    EXPECT_EQ(S(0).hud->shown.size(), 2u);

    M().In(0, [&] { M()[0].manager->SetGameFinish(true); });
    Tap(0, engine::KeyCode::Escape);
    EXPECT_EQ(S(0).hud->shown.size(), 2u);
}

TEST_F(RoomMenuPeers, TheScoreboardWindowIsOpenWhileItsButtonIsHeld) {
    Start("TDM");
    M().In(0, [] { engine::Input::Device().Press(engine::KeyCode::Tab); });
    // The key is held for five frames and the window must still be opened once, not once per
    // frame.
    M().Step(5);
    EXPECT_EQ(S(0).pause->calls, (std::vector<std::string>{"SetActiveLayouts 2", "OpenWindow scoreboard"}));
    M().In(0, [] { engine::Input::Device().Release(engine::KeyCode::Tab); });
    M().Step(2);
    ASSERT_EQ(S(0).pause->calls.size(), 3u);
    EXPECT_EQ(S(0).pause->calls.back(), "CloseWindow scoreboard");

    // Not while the pause menu is open, nor after the game finished.
    for (auto setup : {+[](kx_GameManager*, RecordingPauseMenu*p) { p->OpenMenu(""); },
                       +[](kx_GameManager*m, RecordingPauseMenu*p) {
                           // Closes the menu the first case left open, so this time only the
                           // finished game can keep the scoreboard shut.
                           p->CloseMenu();
                           m->SetGameFinish(true);
                       }}) {
        M().In(0, [&] { setup(M()[0].manager, S(0).pause); });
        // The setup itself opens or closes the menu and is recorded too, so its calls are dropped
        // before the tap.
        S(0).pause->calls.clear();
        Tap(0, engine::KeyCode::Tab);
        EXPECT_TRUE(S(0).pause->calls.empty());
    }
}

TEST_F(RoomMenuPeers, LeavingTheRoomWindsTheMatchDownOnThisPeer) {
    Start("TDM");
    M().In(1, [&] { Menu(1)->LeaveRoom(false); });
    M().Step(20);
    EXPECT_TRUE(M()[1].log->Contains("Local client left the room"));
    EXPECT_EQ(S(1).camera->calls, std::vector<bool>{true});
    // The client stops handling messages while the screen fades towards the lobby.
    EXPECT_FALSE(M().Harness().Client(1).IsMessageQueueRunning());
    ASSERT_EQ(S(1).hud->fades.size(), 1u);
    EXPECT_TRUE(S(1).hud->fades[0].fadeIn);
    EXPECT_TRUE(S(1).hud->fades[0].goToLobby);
    // The round clock is off: a round end asked for now changes nothing.
    M().In(1, [] {
        kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::GameModeLogic);
        // Without a stopped clock, the call above would end the round and set this flag.
        EXPECT_FALSE(kx_MatchTimeManagerBase::Instance()->IsTimeUp());
    });
    // The peer left behind notices it, and keeps its own clock and camera.
    ASSERT_EQ(M()[0].feed->entries.size(), 1u);
    EXPECT_EQ(M()[0].feed->entries[0].Message, "Player2 Left of match");
    // The camera call on peer 1 is local to it; the peer that stays must not have received one.
    EXPECT_TRUE(S(0).camera->calls.empty());
}

}  // namespace
}  // namespace zarn::test
