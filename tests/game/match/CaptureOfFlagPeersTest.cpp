// Capture of flag on the shipped Factory match scene across peers: pick-up, capture and score seen
// alike on every peer; the drop on death, the timed return and the own side's recovery; a return
// timer that outlives its drop; the carrier leaving; a late joiner's view of both flags; and events
// from peers that may not send them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "game/content/HumanCharacter.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/NetEventCodes.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/lobby/kx_Lobby.h"
#include "game/match/CaptureOfFlagContent.h"
#include "game/match/kx_CaptureOfFlag.h"
#include "game/match/kx_CaptureOfFlagUI.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = RoomPropertyKeys;

constexpr float kReturnTime = 2.0f;
// Far from both bases and from the middle of the map.
const engine::Vec3 kAside(-16, 0, 0);

Value Int(int v) {
    return Value(static_cast<std::int32_t>(v));
}

// The first `inRoom` peers meet in a CTF room, each on the shipped scene; later peers join like the
// lobby does, holding the room's messages until their scene is up.
class FlagMatch {
public:
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        return h_.InWorld(peer, std::forward<F>(fn));
    }

    FlagMatch(int peers, int inRoom) : h_(peers), logs_(static_cast<std::size_t>(peers)) {
        net::RoomOptions options;
        options.customRoomProperties =
            Table{{std::string(Keys::GameMode), Value("CTF")},
                  {std::string(Keys::GameGoal), Int(3)},
                  {std::string(Keys::RoundTime), Int(600)},
                  {std::string(Keys::RoundStyle), Int(static_cast<int>(RoundStyle::OneMacht))}};
        // As the lobby makes rooms: the team scores are the master's to write.
        for (std::string_view key : kMasterOnlyRoomKeys) options.masterOnlyKeys.emplace_back(key);
        started_ = h_.StartRoomOf(inRoom, "Flags", options);
        for (int i = 0; i < inRoom; ++i) Load(i);
        h_.Step(10);
    }
    ~FlagMatch() {
        for (int i = 0; i < h_.PeerCount(); ++i)
            if (h_.HasPeer(i)) h_.InWorld(i, [&] { logs_[static_cast<std::size_t>(i)].reset(); });
    }

    bool Started() const { return started_; }
    bool Join(int peer) {
        h_.InWorld(peer, [&] {
            kx_NetSession::EnsureSession();  // its callback relay tells of the join
            kx_NetCallbacks::JoinRoom().Add([this, peer] { h_.Client(peer).SetMessageQueueRunning(false); });
        });
        if (!h_.ConnectAndJoin(peer, "Flags")) return false;
        Load(peer);
        h_.Step(10);
        return true;
    }
    // As the HUD's join button does: the room settings' automatic join would spawn the player again.
    bool Spawn(int peer, Team team) {
        bool ok = In(peer, [&] {
            kx_RoomSettings::Instance()->CancelInvoke(kAutoJoinInvokeName);
            return kx_GameManager::Instance()->SpawnPlayer(team);
        });
        h_.Step(20);
        return ok && ViewID(peer) > 0;
    }
    int ViewID(int peer) {
        return In(peer, [] {
            const auto& actor = kx_GameManager::Instance()->LocalActor();
            return actor ? actor->ActorViewID() : 0;
        });
    }
    // Puts the peer's own character there and lets every peer see it.
    void MoveTo(int peer, const engine::Vec3& at, int frames = 10) {
        In(peer, [&] { kx_GameManager::Instance()->LocalPlayer()->transform()->SetPosition(at); });
        h_.Step(frames);
    }
    kx_CaptureOfFlag* Mode(int peer) {
        return In(peer, [] { return h_world_mode(); });
    }
    kx_FlagPoint* Flag(int peer, Team team) { return Mode(peer)->GetFlag(team); }
    FlagState State(int peer, Team team) { return Flag(peer, team)->State(); }
    engine::Vec3 FlagAt(int peer, Team team) { return Flag(peer, team)->transform()->position(); }
    int TeamScore(int peer, Team team) {
        return In(peer,
                  [&] { return PlayerPropertyExtensions::GetTeamScore(kx_NetSession::CurrentRoom(), team); });
    }
    // `whose` score as `viewer` sees it.
    int Score(int viewer, int whose) {
        const int actor = h_.Client(whose).LocalPlayer()->actorNumber;
        return In(viewer,
                  [&] { return PlayerPropertyExtensions::GetScore(h_.Client(viewer).GetPlayer(actor)); });
    }
    std::string PanelText(int peer, int flag) {
        return In(peer, [&] {
            kx_CaptureOfFlagUI* ui = kx_CaptureOfFlagUI::Instance();
            return (flag == 1 ? ui->FlagImg1 : ui->FlagImg2)->text();
        });
    }
    // The flag's screen marker drawn on the peer in the last frame, if any.
    std::optional<engine::ui::GuiCommand> Marker(int peer, Team team) {
        return In(peer, [&]() -> std::optional<engine::ui::GuiCommand> {
            const std::string name = engine::Str(EnumToString(team), Zarn::Content::kFlagNameSuffix);
            for (const engine::ui::GuiCommand& c :
                 engine::ui::GUI::System().Find(engine::ui::GuiCommandKind::Texture)) {
                if (c.textureName == name) return c;
            }
            return std::nullopt;
        });
    }
    // Raises event 117 from the peer as a hostile client could.
    void Raise(int peer, const Table& data) {
        In(peer, [&] { GameContext::Network::SendEvent(NetEventCodes::CaptureOfFlag, data); });
        h_.Step(5);
    }
    void SetReturnTime(float seconds) {
        for (int i = 0; i < h_.PeerCount(); ++i) {
            if (!h_.HasPeer(i) || !h_.Client(i).InRoom()) continue;
            for (Team team : {Team::Team1, Team::Team2}) Flag(i, team)->ReturnTime = seconds;
        }
    }
    void Step(int frames = 10) { h_.Step(frames); }
    void StepSeconds(float seconds) { h_.Step(static_cast<int>(seconds * 60.0f) + 1); }
    engine::LogCapture& Log(int peer) { return *logs_[static_cast<std::size_t>(peer)]; }
    NetHarness& Harness() { return h_; }

private:
    static kx_CaptureOfFlag* h_world_mode() {
        return engine::World::Require().FindObjectOfType<kx_CaptureOfFlag>(true);
    }
    void Load(int i) {
        h_.InWorld(i, [&] {
            logs_[static_cast<std::size_t>(i)] = std::make_unique<engine::LogCapture>();
            LoadShippedMatchScene(h_.World(i));
        });
    }

    NetHarness h_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
    bool started_ = false;
};

bool Near(const engine::Vec3& a, const engine::Vec3& b, float within = 0.05f) {
    return engine::Vec3::Distance(a, b) <= within;
}

// Three peers: 0 and 2 for Alpha (Team1), 1 for Bravo (Team2).
class CaptureOfFlagPeers : public ::testing::Test {
protected:
    void SetUpMatch(FlagMatch& m, int inRoom) {
        ASSERT_TRUE(m.Started());
        ASSERT_TRUE(m.Spawn(0, Team::Team1));
        ASSERT_TRUE(m.Spawn(1, Team::Team2));
        if (inRoom > 2) {
            ASSERT_TRUE(m.Spawn(2, Team::Team1));
        }
        m.SetReturnTime(kReturnTime);
        for (int i = 0; i < inRoom; ++i) {
            m.MoveTo(i, kAside + engine::Vec3(0, 0, static_cast<float>(i) * 3), 1);
            ASSERT_NE(m.Mode(i), nullptr);
        }
        m.Step();
    }
    int ActorOf(FlagMatch& m, int peer) { return m.Harness().Client(peer).LocalPlayer()->actorNumber; }
    // Peer 1 takes Alpha's flag, then dies where it stands and is taken aside.
    void DropAlphasFlagByDeath(FlagMatch& m, const engine::Vec3& at) {
        m.MoveTo(1, m.Flag(1, Team::Team1)->HomePosition());
        ASSERT_EQ(m.State(0, Team::Team1), FlagState::PickUp);
        m.MoveTo(1, at);
        m.In(1, [] { EventHub::RaiseLocalPlayerDied(); });
        m.MoveTo(1, kAside, 5);
    }
};

TEST_F(CaptureOfFlagPeers, PickUpAndCaptureScoreForTheCarriersSideOnEveryPeer) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 bravoHome = m.Flag(0, Team::Team2)->HomePosition();
    const engine::Vec3 alphaHome = m.Flag(0, Team::Team1)->HomePosition();
    // Where the Factory map stands them, behind each side's spawn points.
    EXPECT_TRUE(Near(alphaHome, engine::Vec3(0, 0, -18)));
    EXPECT_TRUE(Near(bravoHome, engine::Vec3(0, 0, 18)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.PanelText(i, 2), "Home") << i;
    // Peer 2 faces Bravo's base and sees its flag's marker in Bravo's colour.
    const std::optional<engine::ui::GuiCommand> marker = m.Marker(2, Team::Team2);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->color, m.In(2, [] { return PlayerPropertyExtensions::GetTeamColor(Team::Team2); }));
    EXPECT_FLOAT_EQ(marker->rect.width, 20);

    // Bravo's own player on its flag takes nothing.
    m.MoveTo(1, bravoHome);
    EXPECT_EQ(m.State(1, Team::Team2), FlagState::InHome);
    m.MoveTo(1, kAside);

    // Peer 2 (Alpha, not the master) takes it: the master writes the team point, the carrier its score.
    m.MoveTo(2, bravoHome);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team2), FlagState::PickUp);
        EXPECT_EQ(m.Flag(i, Team::Team2)->CarrierViewID(), m.ViewID(2));
        EXPECT_EQ(m.PanelText(i, 2), "Carried");
        EXPECT_EQ(m.PanelText(i, 1), "Home");
    }
    // Its carrier sees no marker of the flag on its back.
    EXPECT_FALSE(m.Marker(2, Team::Team2).has_value());
    // The flag goes with its carrier on every peer, on the character's flag position.
    m.MoveTo(2, engine::Vec3(0, 0, 0), 20);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(engine::Vec3::Distance(m.FlagAt(i, Team::Team2), bravoHome), 10.0f) << i;
    const engine::Vec3 back = m.In(2, [] {
        engine::GameObject* character = kx_GameManager::Instance()->LocalPlayer();
        return character->transform()->Find(std::string(Zarn::Content::kFlagPositionName))->position();
    });
    EXPECT_TRUE(Near(m.FlagAt(2, Team::Team2), back));

    m.MoveTo(2, alphaHome, 20);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team2), FlagState::InHome);
        EXPECT_TRUE(Near(m.FlagAt(i, Team::Team2), bravoHome));
        EXPECT_EQ(m.Flag(i, Team::Team2)->CarrierViewID(), 0);
        EXPECT_EQ(m.TeamScore(i, Team::Team1), 1);
        EXPECT_EQ(m.TeamScore(i, Team::Team2), 0);
        EXPECT_EQ(m.Score(i, 2), 500);
        EXPECT_EQ(m.Score(i, 0), 0);
        EXPECT_EQ(m.PanelText(i, 2), "Home");
        EXPECT_FALSE(m.Log(i).ContainsWarning(kFlagEventDroppedLog));
    }
}

TEST_F(CaptureOfFlagPeers, ACarrierCannotCaptureWhileItsOwnFlagIsAway) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 alphaHome = m.Flag(0, Team::Team1)->HomePosition();
    m.MoveTo(1, alphaHome);  // Bravo holds Alpha's flag
    m.MoveTo(1, kAside + engine::Vec3(0, 0, 20));
    m.MoveTo(0, m.Flag(0, Team::Team2)->HomePosition());
    m.MoveTo(0, alphaHome, 30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.State(i, Team::Team2), FlagState::PickUp) << i;
        EXPECT_EQ(m.TeamScore(i, Team::Team1), 0) << i;
    }
}

TEST_F(CaptureOfFlagPeers, ADroppedFlagReturnsHomeAfterItsTimeOnEveryPeer) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 spot(4, 0, -4);
    DropAlphasFlagByDeath(m, spot);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::Dropped);
        EXPECT_LT(engine::Vec3::Distance(m.FlagAt(i, Team::Team1), spot), 2.5f);
        EXPECT_EQ(m.PanelText(i, 1), "Dropped");
    }
    m.StepSeconds(kReturnTime);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::InHome);
        EXPECT_TRUE(Near(m.FlagAt(i, Team::Team1), m.Flag(i, Team::Team1)->HomePosition()));
    }
}

TEST_F(CaptureOfFlagPeers, AMasterThatTakesOverStillSendsADroppedFlagHome) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    DropAlphasFlagByDeath(m, engine::Vec3(4, 0, -4));
    ASSERT_EQ(m.State(2, Team::Team1), FlagState::Dropped);
    m.In(0, [] { kx_NetSession::LeaveRoom(); });
    m.StepSeconds(kReturnTime + 0.5f);
    for (int i : {1, 2}) EXPECT_EQ(m.State(i, Team::Team1), FlagState::InHome) << i;
}

TEST_F(CaptureOfFlagPeers, TheOwnSideRecoversItsDroppedFlagAndTheToucherEarnsTheScore) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 spot(4, 0, -4);
    DropAlphasFlagByDeath(m, spot);
    // Peer 2 (not the master) touches Alpha's dropped flag.
    m.MoveTo(2, m.FlagAt(2, Team::Team1));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::InHome);
        EXPECT_TRUE(Near(m.FlagAt(i, Team::Team1), m.Flag(i, Team::Team1)->HomePosition()));
        EXPECT_EQ(m.Score(i, 2), 100);
        EXPECT_EQ(m.Score(i, 0), 0);
        EXPECT_EQ(m.TeamScore(i, Team::Team1), 0);
    }
}

TEST_F(CaptureOfFlagPeers, AReturnDueForAnEarlierDropDoesNotTakeTheFlagFromItsNewCarrier) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 spot(4, 0, -4);
    // Its carrier's peer lets the flag go (a death would also take the character away).
    m.MoveTo(1, m.Flag(1, Team::Team1)->HomePosition());
    m.MoveTo(1, spot);
    m.MoveTo(1, kAside, 0);
    m.Raise(1, Table{{"cmd", Int(1)}, {"team", Int(1)}, {"pos", Value(spot)}});
    ASSERT_EQ(m.State(0, Team::Team1), FlagState::Dropped);
    m.StepSeconds(kReturnTime / 2);
    m.MoveTo(1, spot, 30);  // taken again before the return is due
    ASSERT_EQ(m.State(0, Team::Team1), FlagState::PickUp);
    m.StepSeconds(kReturnTime + 0.5f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::PickUp);
        EXPECT_EQ(m.Flag(i, Team::Team1)->CarrierViewID(), m.ViewID(1));
    }
    // A return the master sends anyway, for a flag that is carried, is refused everywhere.
    m.Raise(0, Table{{"cmd", Int(2)}, {"team", Int(1)}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::PickUp) << i;
        EXPECT_TRUE(m.Log(i).ContainsWarning("only a dropped flag returns home")) << i;
    }
}

TEST_F(CaptureOfFlagPeers, TheMasterDropsTheFlagWhereTheCarrierWasWhenItLeaves) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    const engine::Vec3 spot(3, 0, 2);
    m.MoveTo(1, m.Flag(1, Team::Team1)->HomePosition());
    m.MoveTo(1, spot, 20);
    const engine::Vec3 carried = m.FlagAt(0, Team::Team1);
    m.In(1, [] { kx_NetSession::LeaveRoom(); });
    m.Step(20);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.State(i, Team::Team1), FlagState::Dropped);
        EXPECT_TRUE(Near(m.FlagAt(i, Team::Team1), carried, 0.5f));
        EXPECT_EQ(m.Flag(i, Team::Team1)->gameObject()->IsBeingDestroyed(), false);
    }
    m.StepSeconds(kReturnTime);
    for (int i : {0, 2}) EXPECT_EQ(m.State(i, Team::Team1), FlagState::InHome) << i;
}

TEST_F(CaptureOfFlagPeers, ALateJoinerSeesTheCarriedFlagOnItsCarrierAndTheDroppedOneWhereItLies) {
    FlagMatch m(4, 3);
    SetUpMatch(m, 3);
    m.SetReturnTime(60);
    const engine::Vec3 spot(4, 0, -4);
    DropAlphasFlagByDeath(m, spot);
    m.MoveTo(0, m.Flag(0, Team::Team2)->HomePosition());
    m.MoveTo(0, engine::Vec3(0, 0, 6), 20);
    ASSERT_EQ(m.State(0, Team::Team2), FlagState::PickUp);
    const engine::Vec3 dropped = m.FlagAt(0, Team::Team1);

    ASSERT_TRUE(m.Join(3));
    m.Step(30);
    EXPECT_EQ(m.State(3, Team::Team1), FlagState::Dropped);
    EXPECT_TRUE(Near(m.FlagAt(3, Team::Team1), dropped));
    EXPECT_EQ(m.State(3, Team::Team2), FlagState::PickUp);
    EXPECT_EQ(m.Flag(3, Team::Team2)->CarrierViewID(), m.ViewID(0));
    EXPECT_LT(engine::Vec3::Distance(m.FlagAt(3, Team::Team2), engine::Vec3(0, 0, 6)), 2.5f);
    EXPECT_EQ(m.PanelText(3, 1), "Dropped");
    EXPECT_EQ(m.PanelText(3, 2), "Carried");
}

TEST_F(CaptureOfFlagPeers, EventsFromPeersThatMayNotSendThemChangeNothing) {
    FlagMatch m(3, 3);
    SetUpMatch(m, 3);
    m.MoveTo(0, m.Flag(0, Team::Team2)->HomePosition());  // peer 0 carries Bravo's flag
    m.MoveTo(0, kAside, 5);
    ASSERT_EQ(m.State(2, Team::Team2), FlagState::PickUp);
    const int carrierView = m.ViewID(0);
    const int ownView = m.ViewID(2);

    struct Case {
        const char* name;
        Table data;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"capture in the carrier's name",
         Table{{"cmd", Int(0)}, {"state", Int(2)}, {"team", Int(2)}, {"viewID", Int(carrierView)}},
         "the acting character is not the sender's"},
        {"capture by a non-carrier",
         Table{{"cmd", Int(0)}, {"state", Int(2)}, {"team", Int(2)}, {"viewID", Int(ownView)}},
         "only the flag's carrier captures it"},
        {"drop by a non-carrier",
         Table{{"cmd", Int(1)}, {"team", Int(2)}, {"pos", Value(engine::Vec3(1, 0, 1))}},
         "a flag is dropped by its carrier's peer or the master"},
        {"return from a client", Table{{"cmd", Int(2)}, {"team", Int(2)}}, "only the master returns a flag"},
        {"sync from a client", Table{{"cmd", Int(3)}, {"f1s", Int(0)}, {"f2s", Int(0)}},
         "only the master brings a joining player up to date"},
        {"unknown team", Table{{"cmd", Int(2)}, {"team", Int(7)}}, "a return needs a flag's team"},
        {"state out of range",
         Table{{"cmd", Int(0)}, {"state", Int(9)}, {"team", Int(2)}, {"viewID", Int(ownView)}},
         "a state change needs"},
        {"unknown command", Table{{"cmd", Int(5)}}, "Not defined command: 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) m.Log(i).Clear();
        m.Raise(2, c.data);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m.State(i, Team::Team2), FlagState::PickUp);
            EXPECT_EQ(m.Flag(i, Team::Team2)->CarrierViewID(), carrierView);
            EXPECT_EQ(m.State(i, Team::Team1), FlagState::InHome);
            EXPECT_EQ(m.TeamScore(i, Team::Team1), 0);
            EXPECT_EQ(m.Log(i).Count(engine::LogLevel::Warning), 1);
            EXPECT_TRUE(m.Log(i).ContainsWarning(c.warning));
        }
    }
    // A drop at a non-finite spot, even from the carrier's own peer, is refused.
    m.Raise(0, Table{{"cmd", Int(1)}, {"team", Int(2)}, {"pos", Value(engine::Vec3(NAN, 0, 0))}});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.State(i, Team::Team2), FlagState::PickUp) << i;
}

}  // namespace
}  // namespace zarn::test
