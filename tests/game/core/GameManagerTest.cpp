// The match manager on one peer: waking, the registry and its look-ups, the rendering camera, the
// game mode's registration and forwarding, and the Factory match scene it wakes in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventHub.h"
#include "game/core/MapLayout.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameManager.h"
#include "game/match/IGameModeLogic.h"
#include "game/match/kx_GameModeObject.h"
#include "game/match/kx_SpawnPointBase.h"
#include "game/match/kx_SpawnPointManager.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

// Makes a record that is not yet in any registry and has neither a character nor a view. With real
// false it stands for a bot.
std::shared_ptr<ZarnPlayer> Record(const std::string& name, Team team, bool real = true) {
    auto p = std::make_shared<ZarnPlayer>();
    p->Name = name;
    p->Team = team;
    p->isRealPlayer = real;
    return p;
}

// Writes each forwarded call as one string, arguments included, so a test can compare order,
// number and content of the calls in a single list.
class RecordingMode : public engine::Behaviour, public IGameModeLogic {
public:
    std::vector<std::string> calls;
    // True by default: the manager answers false while no mode is registered, so a true answer
    // must come from here.
    bool winner = true;

    void OnFinishTime(bool gameOver) override { calls.push_back(gameOver ? "finish:over" : "finish:round"); }
    void OnLocalPoint(int points, Team team) override {
        calls.push_back("point:" + std::to_string(points) + ":" + std::string(EnumToString(team)));
    }
    void OnLocalPlayerKill() override { calls.push_back("kill"); }
    void OnLocalPlayerDeath() override { calls.push_back("death"); }
    void OnOtherPlayerEnter(const net::Player&) override { calls.push_back("enter"); }
    void OnOtherPlayerLeave(const net::Player&) override { calls.push_back("leave"); }
    void OnRoomPropertiesUpdate(const net::Table&) override { calls.push_back("room"); }
    bool isLocalPlayerWinner() const override { return winner; }
};

class GameManagerTest : public OfflineRoomTest {
protected:
    // Kept apart from EnterRoom(), so that a test can set properties or statics between entering
    // the room and the manager's waking.
    void Load() {
        fakes_ = LoadFactoryWithFakes(world(), {.roomSettings = false});
        ASSERT_NE(manager(), nullptr);
    }
    kx_GameManager* manager() { return fakes_.manager; }
    // Each call makes a new object. The mode does not register itself; the test does that through
    // IsGameMode.
    RecordingMode* AddMode() { return world().CreateGameObject("Mode")->AddComponent<RecordingMode>(); }

    MatchFakes fakes_;
};

TEST_F(GameManagerTest, WakingLogsTheSessionAndResetsTheMatchStatics) {
    EnterRoom();
    // Both statics get values other than their defaults first, as a reset could not be seen
    // otherwise.
    kx_GameManager::SetSuicideCount(2);
    kx_GameManager::SetJoined(true);
    Load();
    // An offline room reports Online as False, yet the local player is its master.
    EXPECT_TRUE(log().Contains("Game Started, Online: False Master: True State: Starting TimeState: None"));
    EXPECT_EQ(kx_GameManager::SuicideCount(), 0);
    EXPECT_FALSE(kx_GameManager::Joined());
    EXPECT_EQ(manager()->LocalActor()->Name, "YOU");
    EXPECT_TRUE(manager()->LocalActor()->isRealPlayer);
    EXPECT_TRUE(Client().IsMessageQueueRunning());

    net::NetworkView* view = manager()->NetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewID(), kGameManagerViewID);
    EXPECT_TRUE(view->IsSceneView());
    // The shipped free-for-all registers in its own Start, after the manager's in the same frame:
    // that is no fault to warn about.
    Step();
    // The warning is due only after the first frame, so the second Step gives it the chance to
    // appear wrongly.
    Step();
    EXPECT_NE(manager()->GameModeLogic(), nullptr);
    EXPECT_FALSE(log().ContainsWarning("No Game Mode has been assigned yet!"));
}

TEST_F(GameManagerTest, AMatchSceneWithoutAModeForTheRoomWarnsOnceItsFirstFrameIsOver) {
    EnterRoom();
    Load();
    // The modes have to go before the first Step, because their Start would register them with the
    // manager.
    for (kx_GameModeObject* mode : world().FindObjectsOfType<kx_GameModeObject>(true))
        world().DestroyImmediate(mode->gameObject());
    Step();
    Step();
    EXPECT_EQ(manager()->GameModeLogic(), nullptr);
    EXPECT_TRUE(log().ContainsWarning("No Game Mode has been assigned yet!"));
}

TEST_F(GameManagerTest, InTheWaitingRoomFlowATeamChosenThereSpawnsTwoSecondsAfterWaking) {
    EnterRoom();
    // Written before Load(), so that the manager finds the team when it wakes.
    PlayerPropertyExtensions::SetTeam(Local(), Team::Team2);  // chosen in the waiting room
    Load();
    // 1.9 s is just short of the delay and 1.9 + 0.2 = 2.1 s just past it, which pins the spawn to
    // the two seconds between.
    world().Advance(1.9f);
    EXPECT_EQ(manager()->LocalPlayer(), nullptr);
    world().Advance(0.2f);
    ASSERT_NE(manager()->LocalPlayer(), nullptr);
    EXPECT_EQ(manager()->LocalActor()->Team, Team::Team2);
}

TEST_F(GameManagerTest, RegistryKeepsOneRecordPerNameAndFollowsRemoteActors) {
    EnterRoom();
    Load();
    kx_GameManager& m = *manager();
    auto first = Record("Ann", Team::Team1);
    // The second argument decides what happens on a name already taken: false keeps the old
    // record, true puts the new one in its place. Three calls for "Ann" therefore leave one entry.
    m.RegisterZarnPlayer(first, false);
    m.RegisterZarnPlayer(Record("Ann", Team::Team2), false);
    EXPECT_EQ(m.GetZarnPlayer("Ann"), first);
    auto replacement = Record("Ann", Team::Team2);
    m.RegisterZarnPlayer(replacement, true);
    EXPECT_EQ(m.GetZarnPlayer("Ann"), replacement);
    EXPECT_EQ(m.OthersActorsInScene.size(), 1u);
    // The local player is found by name as well, although the list of others holds Ann alone.
    EXPECT_EQ(m.GetZarnPlayer("YOU"), m.LocalActor());
    EXPECT_EQ(m.GetZarnPlayer("Nobody"), nullptr);

    // An actor announced without its record is not registered.
    EventHub::RaiseRemoteActorChanged({"Bob", nullptr, true, 0});
    EXPECT_TRUE(log().ContainsWarning("Actor data for Bob has not been build yet."));
    EXPECT_EQ(m.GetZarnPlayer("Bob"), nullptr);
    // With its record it is; a later "gone" while its character still stands changes nothing, and
    // once the character is gone the record stays, marked not alive.
    engine::GameObject* bobCharacter = world().CreateGameObject("Bob");
    auto bob = Record("Bob", Team::Team2);
    // The record needs a live character here, because the manager checks it before it believes a
    // "gone" message.
    bob->Actor.Reset(bobCharacter->transform());
    EventHub::RaiseRemoteActorChanged({"Bob", bob, true, 0});
    ASSERT_EQ(m.GetZarnPlayer("Bob"), bob);
    // No record comes with this message; the name is enough to find the registered one.
    EventHub::RaiseRemoteActorChanged({"Bob", nullptr, false, 0});
    EXPECT_TRUE(bob->isAlive);
    world().Destroy(bobCharacter);
    // The character must be really gone before the next message, or it would be ignored like the
    // one above.
    Step();
    EventHub::RaiseRemoteActorChanged({"Bob", nullptr, false, 0});
    EXPECT_FALSE(bob->isAlive);
    EventHub::RaiseRemoteActorChanged({"Bob", nullptr, true, 0});  // respawned
    EXPECT_TRUE(bob->isAlive);

    auto bot = Record("BOT 1", Team::Team2, false);
    m.RegisterZarnPlayer(bot, false);
    // Puts the local player in Team1, so that the three Team2 records count as opponents: Ann and
    // Bob are real, and the bot is added only when the argument is true.
    m.SpawnPlayer(Team::Team1);
    EXPECT_EQ(m.GetNonTeamMatePlayers(false).size(), 2u);  // Ann and Bob
    EXPECT_EQ(m.GetNonTeamMatePlayers(true).size(), 3u);
    EXPECT_EQ(m.GetZarnPlayerInTeam(Team::Team1, true),
              std::vector<std::shared_ptr<ZarnPlayer>>{m.LocalActor()});
    EXPECT_TRUE(m.GetZarnPlayerInTeam(Team::Team2, false).empty());
    EXPECT_EQ(m.FindActor("Bob"), nullptr);  // Bob's record has no view
    EXPECT_EQ(m.FindActor("YOU"), m.LocalActor());
    EXPECT_EQ(m.FindActor(m.LocalActor()->ActorViewID()), m.LocalPlayer()->transform());
    EXPECT_EQ(m.FindActor(Local()), m.LocalPlayer()->transform());
    // An id that belongs to no view gives null.
    EXPECT_EQ(m.FindActor(12345), nullptr);
}

TEST_F(GameManagerTest, TheRenderingCameraKeepsTheDeeperActiveOne) {
    EnterRoom();
    Load();
    auto camera = [&](const char* name, float depth) {
        auto* c = world().CreateGameObject(name)->AddComponent<engine::Camera>();
        c->SetDepth(depth);
        return c;
    };
    engine::Camera* deep = camera("Deep", 5);
    engine::Camera* shallow = camera("Shallow", 1);
    // Depth 5 is stored first, so the camera of depth 1 is turned down and the one of depth 9
    // takes over.
    manager()->SetCameraRendered(deep);
    manager()->SetCameraRendered(shallow);
    EXPECT_EQ(manager()->CameraRendered(), deep);
    manager()->SetCameraRendered(camera("Deeper", 9));
    EXPECT_EQ(manager()->CameraRendered()->gameObject()->name(), "Deeper");
    manager()->CameraRendered()->SetEnabled(false);  // a stored camera that is off gives way
    // The same camera that was refused above is accepted now: depth is compared only while the
    // stored camera is enabled.
    manager()->SetCameraRendered(shallow);
    EXPECT_EQ(manager()->CameraRendered(), shallow);
}

TEST_F(GameManagerTest, OneModeRegistersAndReceivesWhatTheManagerForwards) {
    EnterRoom();  // offline: the menu's free-for-all
    Load();
    kx_GameManager& m = *manager();
    RecordingMode* mode = AddMode();
    EXPECT_FALSE(m.isLocalPlayerWinner());
    // IsGameMode is more than a question: when the mode is the room's and none is registered yet,
    // it registers the object passed in. A mismatch registers nothing, so the FFA call after it
    // can still succeed.
    EXPECT_FALSE(m.IsGameMode(GameMode::TDM, mode));
    ASSERT_TRUE(m.IsGameMode(GameMode::FFA, mode));
    EXPECT_TRUE(log().Contains("Game Mode: "));
    // The mode is right but the place is taken, so the second object is refused and the first
    // stays registered.
    EXPECT_FALSE(m.IsGameMode(GameMode::FFA, AddMode()));
    EXPECT_TRUE(
        log().Contains("A GameMode has been assigned before, only 1 game mode can be assigned per match."));

    // SetPointFromLocalPlayer takes no team and uses the player's own, which is why "point:1:All"
    // is expected below.
    PlayerPropertyExtensions::SetTeam(Local(), Team::All);
    // These three points never show up in the list: the manager drops points given for a mode
    // other than the room's.
    m.SetPoint(3, GameMode::CTF, Team::Team1);  // not this room's mode
    m.SetPoint(2, GameMode::FFA, Team::Team1);
    m.SetPointFromLocalPlayer(1, GameMode::FFA);
    m.OnLocalPlayerKill();
    EventHub::RaiseLocalPlayerDied();
    Client().SetRoomCustomProperties(net::Table{{"rG", net::Value(50)}});
    EXPECT_TRUE(m.isLocalPlayerWinner());
    // Ends the match on the manager's side and tells the mode, so "finish:over" is the last call.
    m.OnGameTimeFinish(true);
    EXPECT_TRUE(m.GameFinish());
    EXPECT_EQ(m.GameMatchState, MatchState::Finishing);
    EXPECT_EQ(mode->calls, (std::vector<std::string>{"point:2:Team1", "point:1:All", "kill", "death", "room",
                                                     "finish:over"}));

    // A disabled manager forwards no more room events to the mode.
    m.SetEnabled(false);
    // Were the manager still listening, this would add another "death" behind "finish:over".
    EventHub::RaiseLocalPlayerDied();
    EXPECT_EQ(mode->calls.back(), "finish:over");
}

TEST_F(GameManagerTest, TheFactoryMapHasWallsGroundSpawnPointsForBothTeamsAndANavigationMesh) {
    EnterRoom();
    Load();
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    ASSERT_NE(spawns, nullptr);
    for (Team team : {Team::Team1, Team::Team2, Team::All}) {
        EXPECT_EQ(spawns->GetListOfPointsForTeam(team).size(), 4u) << EnumToString(team);
    }
    engine::RaycastHit hit;
    // Starts 5 above the ground and reaches 10 down, so it ends well below the floor.
    ASSERT_TRUE(engine::Physics::Raycast({-6, 5, -16}, engine::Vec3::Down(), hit, 10));
    EXPECT_TRUE(hit.gameObject()->CompareTag("Ground"));
    EXPECT_TRUE(
        engine::Physics::Raycast({0, 1, 0}, engine::Vec3::Forward(), hit, 30));  // the hall, then walls
    // The pair brackets the wall: nothing within 1 unit, but a hit within 5.
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 18}, engine::Vec3::Forward(), hit, 1));
    EXPECT_TRUE(engine::Physics::Raycast({0, 1, 18}, engine::Vec3::Forward(), hit, 5));

    ASSERT_TRUE(engine::NavMesh::HasMesh());
    engine::NavMeshPath path;
    // The path runs from one team's end of the map to the other's. PathComplete is checked
    // separately, as a true result alone does not say that the goal was reached.
    ASSERT_TRUE(engine::NavMesh::CalculatePath({-6, 0, -16}, {6, 0, 16}, engine::NavAreas::AllAreas, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    EXPECT_NE(world().FindByName("Team1 Base"), nullptr);
    EXPECT_NE(world().FindByName("Team2 Base"), nullptr);
}

TEST_F(GameManagerTest, UnusableMapEntriesAreLeftOutWithAWarning) {
    // Five entries are unusable: "Flat" has no height, "Short" and the Team2 point lack a
    // coordinate, the base names All instead of one side, and the agent radius is negative.
    auto map = MapLayout::FromJson(nlohmann::json::parse(R"({
        "name": "Broken",
        "blocks": [{"name": "Floor", "kind": "Floor", "center": [0, 0, 0], "size": [10, 1, 10]},
                   {"name": "Flat", "center": [0, 0, 0], "size": [1, 0, 1]},
                   {"name": "Short", "center": [0, 0], "size": [1, 1, 1]}],
        "bases": [{"team": "All", "center": [0, 0, 0], "size": [1, 1, 1]}],
        "spawnPoints": [{"team": "Team1", "position": [0, 0, 0]}, {"team": "Team2", "position": [1, 0]}],
        "navigation": {"agentRadius": -1}
    })"));
    // Bad entries cost only themselves; the map as a whole still loads.
    ASSERT_NE(map, nullptr);
    // Of three blocks only "Floor" remains.
    EXPECT_EQ(map->blocks.size(), 1u);
    EXPECT_TRUE(map->bases.empty());
    EXPECT_EQ(map->spawnPoints.size(), 1u);
    // A bad setting is not left out but falls back to the default of NavBakeSettings.
    EXPECT_FLOAT_EQ(map->navigation.agentRadius, engine::NavBakeSettings{}.agentRadius);
    // At least one warning for each of the five entries; others may come on top.
    EXPECT_GE(log().Count(engine::LogLevel::Warning), 5);
}

}  // namespace
}  // namespace zarn::test
