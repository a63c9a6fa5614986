// Local spawning in an offline room on the Factory map: set-up, team change, refusals, filters,
// overlapping requests and the respawn sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_OverridePlayerPrefab.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/match/SpawnPointsCreator.h"
#include "game/match/kx_SpawnPoint.h"
#include "game/match/kx_SpawnPointManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

class GameManagerSpawnTest : public OfflineRoomTest {
protected:
    void SetUp() override {
        // The room comes first, so that the manager wakes inside it. The handler is added before
        // the closing Step, so no spawn in that frame could be missed.
        EnterRoom();
        fakes_ = LoadFactoryWithFakes(world());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // manager() without a check.
        ASSERT_NE(manager(), nullptr);
        EventHub::LocalPlayerSpawned().Add([this] { spawnTimes_.push_back(engine::Time::State().time); });
        Step();
    }

    kx_GameManager* manager() { return fakes_.manager; }
    // Searches the whole world instead of asking the manager, so a character left over from an
    // earlier spawn is counted as well.
    std::vector<kx_PlayerReferences*> Characters() {
        return world().FindObjectsOfType<kx_PlayerReferences>();
    }

    MatchFakes fakes_;
    // The game time of each local spawn. The size counts the spawns, and the values serve the
    // respawn timing test.
    std::vector<double> spawnTimes_;
};

TEST_F(GameManagerSpawnTest, SpawnCreatesTheCharacterAtATeamPointAndSetsItUp) {
    // No Step follows before the checks: with nothing to wait for, the whole spawn sequence
    // finishes inside this call.
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team1));

    engine::GameObject* character = manager()->LocalPlayer();
    ASSERT_NE(character, nullptr);
    EXPECT_FALSE(manager()->IsLocalWaitingForSpawn());
    EXPECT_EQ(manager()->LastInstancedPlayerPrefabName(), "Realistic_Player1");
    EXPECT_LT(character->transform()->position().z, -12.0f);  // inside Team1's base
    EXPECT_EQ(manager()->LocalPlayerReferences(), character->GetComponent<kx_PlayerReferences>());

    const auto& actor = manager()->LocalActor();
    EXPECT_EQ(actor->Actor.Get(), character->transform());
    EXPECT_EQ(actor->Team, Team::Team1);
    EXPECT_GT(actor->ActorViewID(), 0);
    ASSERT_NE(actor->AimPosition.Get(), nullptr);
    EXPECT_EQ(actor->AimPosition->gameObject()->name(), "AimPosition");
    // The registry must lead from the view id back to the same record, not to a copy.
    EXPECT_EQ(manager()->GetZarnActor(actor->ActorViewID()), actor);

    // The team travels as creation item 0 (item 1 is the end of spawn protection) and is written to
    // the player and the context.
    const net::NetworkView* view = actor->ActorView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->InstantiationData().size(), 2u);
    EXPECT_EQ(view->InstantiationData()[1].Type(), net::ValueType::Double);
    EXPECT_EQ(view->InstantiationData()[0].Get<std::string>(), "Team1");
    EXPECT_EQ(PlayerPropertyExtensions::GetPlayerTeam(Local()), Team::Team1);
    EXPECT_EQ(GameContext::LocalPlayer::Team(), Team::Team1);

    // Post-spawn set-up: room camera off, the HUD fades out, the first spawn is recorded.
    EXPECT_EQ(spawnTimes_.size(), 1u);
    EXPECT_EQ(fakes_.roomCamera->calls, std::vector<bool>{false});
    ASSERT_EQ(fakes_.hud->fades.size(), 1u);
    EXPECT_FALSE(fakes_.hud->fades[0].fadeIn);
    EXPECT_TRUE(manager()->FirstSpawnDone());
    EXPECT_TRUE(kx_GameManager::Joined());
    EXPECT_TRUE(log().Contains("Spawned with the player prefab: Realistic_Player1"));
}

// A whole match of respawns on the shipped map: every place handed out lies in one of the points
// authored for that team, never at another team's.
TEST_F(GameManagerSpawnTest, RespawnsOfAWholeMatchStayAtTheTeamsOwnPoints) {
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    ASSERT_NE(spawns, nullptr);
    // Position and radius are copied before the first spawn, so a point that vanished during the
    // run would still count as authored.
    struct Authored {
        engine::Vec3 at;
        float space;
    };
    std::map<Team, std::vector<Authored>> authored;
    for (kx_SpawnPoint* point : world().FindObjectsOfType<kx_SpawnPoint>())
        authored[point->team].push_back({point->transform()->position(), point->SpawnSpace});
    for (Team team : {Team::Team1, Team::Team2, Team::All}) {
        ASSERT_FALSE(authored[team].empty()) << EnumToString(team);
        // Forty spawns are far more than the four points the map has for each team, so points have
        // to be used again and again.
        for (int spawn = 0; spawn < 40; ++spawn) {
            engine::Vec3 at;
            engine::Quat facing;
            ASSERT_TRUE(spawns->GetPlayerSpawnPosition(team, at, facing));
            const bool own =
                std::any_of(authored[team].begin(), authored[team].end(), [&](const Authored& a) {
                    // The distance is measured on the ground plane, leaving height out. The extra
                    // 0.01 absorbs float rounding at the rim.
                    return std::hypot(at.x - a.at.x, at.z - a.at.z) <= a.space + 0.01f;
                });
            EXPECT_TRUE(own) << EnumToString(team) << " spawn " << spawn << " at (" << at.x << ", " << at.z
                             << ")";
            Step();  // a used point would be gone by the next spawn
        }
    }
}

TEST_F(GameManagerSpawnTest, ATeamChangeDestroysTheOldCharacter) {
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team1));
    // The Ref turns false once its object is destroyed. A plain pointer would keep its old value
    // and could not show that.
    engine::Ref<engine::GameObject> first(manager()->LocalPlayer());
    Step();
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team2));
    // Gives the destruction of the first character a frame to complete before the characters are
    // counted.
    Step();

    EXPECT_FALSE(first);
    ASSERT_EQ(Characters().size(), 1u);
    EXPECT_EQ(Characters()[0]->gameObject(), manager()->LocalPlayer());
    EXPECT_GT(manager()->LocalPlayer()->transform()->position().z, 12.0f);  // Team2's base
    EXPECT_EQ(manager()->LastInstancedPlayerPrefabName(), "Realistic_Player2");
    EXPECT_EQ(manager()->LocalActor()->Team, Team::Team2);
}

TEST_F(GameManagerSpawnTest, NoSpawnWhileTheGameIsFinished) {
    manager()->SetGameFinish(true);
    EXPECT_FALSE(manager()->SpawnPlayer(Team::Team1));
    Step();
    EXPECT_TRUE(Characters().empty());
    // The room camera is still given false once, although no character comes of the request.
    EXPECT_EQ(fakes_.roomCamera->calls, std::vector<bool>{false});
    EXPECT_FALSE(manager()->IsLocalWaitingForSpawn());
    EXPECT_TRUE(spawnTimes_.empty());
}

TEST_F(GameManagerSpawnTest, FiltersAreUsedOncePerRequestAndARefusalCancelsOnlyThatRequest) {
    std::vector<std::string> asked;
    // Makes a filter that notes name, template and team, as in "refuse:Realistic_Player1:Team1",
    // and then gives a fixed answer. name and allow are copied into it because they are gone when
    // the filter runs; asked is shared by reference, so it must outlive the filters.
    const auto filter = [&asked](std::string name, bool allow) {
        return [&asked, name, allow](const std::string& characterTemplate, const engine::Vec3&,
                                     const engine::Quat&, Team team) {
            asked.push_back(name + ":" + characterTemplate + ":" + std::string(EnumToString(team)));
            return allow;
        };
    };
    kx_GameManager::AddSpawnFilter(filter("refuse", false));
    kx_GameManager::AddSpawnFilter(filter("later", true));

    EXPECT_TRUE(manager()->SpawnPlayer(Team::Team1));  // the request starts; its sequence is cancelled
    EXPECT_EQ(asked, std::vector<std::string>{"refuse:Realistic_Player1:Team1"});
    // Filters are asked in the order they were added, and the first refusal ends the round.
    // "refuse" is used up, while "later" was never asked and stays queued for the next request: 2
    // - 1 = 1.
    EXPECT_EQ(manager()->QueuedSpawnFilters(), 1u);
    EXPECT_EQ(manager()->LocalPlayer(), nullptr);
    EXPECT_FALSE(manager()->FirstSpawnDone());  // no post-spawn set-up
    EXPECT_FALSE(manager()->IsLocalWaitingForSpawn());

    // Added behind the leftover "later", so the next request must ask "later" first and then this
    // one.
    kx_GameManager::AddSpawnFilter(filter("second", true));
    asked.clear();
    EXPECT_TRUE(manager()->SpawnPlayer(Team::Team2));
    EXPECT_EQ(asked,
              (std::vector<std::string>{"later:Realistic_Player2:Team2", "second:Realistic_Player2:Team2"}));
    EXPECT_EQ(manager()->QueuedSpawnFilters(), 0u);
    Step();
    EXPECT_EQ(Characters().size(), 1u);
    EXPECT_EQ(spawnTimes_.size(), 1u);
}

TEST_F(GameManagerSpawnTest, OverlappingRequestsWhileWaitingForSpawnPointsMakeOneCharacter) {
    SpawnPointsCreator* creator = nullptr;
    {
        // The batch covers both creating and disabling, so the creator is already off when the
        // batch ends.
        engine::World::BuildBatch batch(world());
        creator = world().CreateGameObject("Creator")->AddComponent<SpawnPointsCreator>();
        creator->SetEnabled(false);  // holds its points "in process" until the test says otherwise
    }
    // True means that the request was accepted, not that a character exists. Until the points are
    // ready the waiting flag stays set and further requests are refused, whichever team they name.
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team1));
    EXPECT_TRUE(manager()->IsLocalWaitingForSpawn());
    EXPECT_FALSE(manager()->SpawnPlayer(Team::Team2));
    EXPECT_FALSE(manager()->SpawnPlayer(Team::Team1));
    // Several frames pass to show that the sequence really waits for the creator.
    Step(5);
    EXPECT_TRUE(Characters().empty());

    creator->_spawnStatus = SpawnPointsCreator::SpawnStatus::Done;
    Step(2);
    EXPECT_EQ(Characters().size(), 1u);
    // The accepted request decides the team; the refused Team2 request leaves no trace.
    EXPECT_EQ(manager()->LocalActor()->Team, Team::Team1);
    EXPECT_FALSE(manager()->IsLocalWaitingForSpawn());

    // A sequence stopped with its owner clears the flag, so spawning works again afterwards.
    creator->_spawnStatus = SpawnPointsCreator::SpawnStatus::inProcess;
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team2));
    EXPECT_TRUE(manager()->IsLocalWaitingForSpawn());
    manager()->SetEnabled(false);
    EXPECT_FALSE(manager()->IsLocalWaitingForSpawn());
    manager()->SetEnabled(true);
    // The points are ready before the new request, so this one does not have to wait.
    creator->_spawnStatus = SpawnPointsCreator::SpawnStatus::Done;
    EXPECT_TRUE(manager()->SpawnPlayer(Team::Team2));
    Step();
    // Still one character: the Team1 one from the first half has been replaced.
    EXPECT_EQ(Characters().size(), 1u);
    EXPECT_EQ(manager()->LocalActor()->Team, Team::Team2);
}

TEST_F(GameManagerSpawnTest, RespawnWithTheDefaultTimeWaitsTwoThirdsFadesThenSpawnsAThirdLater) {
    ASSERT_TRUE(manager()->SpawnPlayer(Team::Team1));
    Step();
    // Drops what the first spawn recorded, so that entry 0 of both lists belongs to the respawn.
    fakes_.hud->fades.clear();
    spawnTimes_.clear();
    const double start = engine::Time::State().time;
    // One frame at 60 per second. Timers are checked once a frame, so an event may come up to this
    // much after its due time.
    const double frame = 1.0 / 60.0;

    manager()->RespawnLocalPlayerAfter(-1.0f, true);  // the configuration's 5 seconds
    bool blockedBeforeSpawn = false;
    // Runs one second past the due spawn, so that a second, unwanted spawn would show up in the
    // size check below.
    while (engine::Time::State().time < start + 6.0) {
        Step();
        // Looks at the name plates only until the spawn, as the block has to be lifted again by
        // the end.
        if (spawnTimes_.empty() && kx_NamePlateBase::BlockDraw()) blockedBeforeSpawn = true;
    }

    // The fade-in request (with its 1 s length) comes at 10/3 s, the spawn at 5 s: the first frame at
    // or after each.
    ASSERT_GE(fakes_.hud->fades.size(), 1u);
    const FakeHud::Fade fadeIn = fakes_.hud->fades[0];
    EXPECT_TRUE(fadeIn.fadeIn);
    EXPECT_FALSE(fadeIn.goToLobby);
    EXPECT_FLOAT_EQ(fadeIn.delay, 1.0f);
    // Two thirds of 5 s is 3.333 s, and one frame more is 3.350 s: the request must fall between
    // them. The 1e-6 covers rounding in the summed frame times.
    EXPECT_GE(fadeIn.at, start + 10.0 / 3.0 - 1e-6);
    EXPECT_LT(fadeIn.at, start + 10.0 / 3.0 + frame + 1e-6);
    ASSERT_EQ(spawnTimes_.size(), 1u);
    EXPECT_GE(spawnTimes_[0], start + 5.0 - 1e-6);
    EXPECT_LT(spawnTimes_[0], start + 5.0 + frame + 1e-6);

    EXPECT_TRUE(blockedBeforeSpawn);
    EXPECT_FALSE(kx_NamePlateBase::BlockDraw());
    EXPECT_EQ(fakes_.killCam->calls, std::vector<bool>{false});
    EXPECT_EQ(Characters().size(), 1u);
    // The respawn call names no team, so the manager has to carry over the one from the earlier
    // spawn.
    EXPECT_EQ(manager()->LocalActor()->Team, Team::Team1);
}

}  // namespace
}  // namespace zarn::test

namespace zarn::test {
namespace {

TEST_F(GameManagerSpawnTest, AMapsPlayerOverrideRegistersItselfWhenItWakes) {
    // The manager is already awake and no Step follows, so adding the component has to be enough
    // to register it.
    auto* over = world().CreateGameObject("Override")->AddComponent<kx_OverridePlayerPrefab>();
    EXPECT_EQ(manager()->OverridePlayerPrefab(), over);
}

}  // namespace
}  // namespace zarn::test
