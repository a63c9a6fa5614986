// Spawn points: registry filling, sequential and random choice, fall-backs, sampling and generation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/kx_GameData.h"
#include "game/lobby/kx_OfflineRoomBase.h"
#include "game/match/SpawnPointsCreator.h"
#include "game/match/kx_SpawnPoint.h"
#include "game/match/kx_SpawnPointManager.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using Zarn::Internal::Scriptables::TagsAndLayersSettings;

// Checks how spawn points are registered, chosen, sampled and generated, on scenes that each test
// builds from nothing. The first fixture registers fresh game data before each test and adds
// floors, a manager and points. Tests then ask the manager for a point or a position and compare
// names, positions and log lines. Used points leave the scene only at the end of a frame, so a
// test steps once between a random choice and any check that the point is gone. The second fixture
// adds an offline room, a baked nav mesh and a creator that works over many frames until its
// status is Done.
class SpawnPointTest : public EngineTest {
protected:
    void SetUp() override {
        auto data = std::make_shared<kx_GameData>();
        // This name has to match the log text "There's not spawnpoints for the team: Blue" that
        // the random choice test looks for.
        data->Team1Name = "Blue";
        data->tagsAndLayersSettings = std::make_shared<TagsAndLayersSettings>();
        data->tagsAndLayersSettings->EnvironmentOnly = 1u;  // the default layer
        world().resources().Register("GameData", data);
    }

    engine::BoxCollider* Floor(float size, const std::string& tag = "Ground") {
        GameObject* go = world().CreateGameObject("Floor");
        go->SetTag(tag);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. The height checks in
        // the tests count from there.
        go->transform()->SetPosition(Vec3(0, -0.5f, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(size, 1, size));
        return box;
    }
    kx_SpawnPointManager* Manager(SpawnMode mode) {
        engine::World::BuildBatch batch(world());
        auto* manager = world().CreateGameObject("SpawnManager")->AddComponent<kx_SpawnPointManager>();
        // The mode is set while the batch is still open; the point helper below sets its team in
        // the same way.
        manager->spawnMode = mode;
        return manager;
    }
    // The world owns the point. Once a random choice has used it up and a frame has ended, the
    // returned pointer must not be followed.
    kx_SpawnPoint* Point(const std::string& name, const Vec3& at, Team team) {
        engine::World::BuildBatch batch(world());
        GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(at);
        auto* point = go->AddComponent<kx_SpawnPoint>();
        point->team = team;
        return point;
    }
    static std::string NameOf(kx_SpawnPointBase* point) {
        // A missing point becomes the text "null", so a failed choice shows up as a name mismatch
        // and not as a crash.
        return point ? point->gameObject()->name() : "null";
    }
};

TEST_F(SpawnPointTest, SequentialChoiceCyclesTheTeamsPointsWithOneSharedIndex) {
    // Points placed before the manager exists are registered by its first choice.
    for (const char* name : {"A", "B", "C"}) Point(name, Vec3::Zero(), Team::Team1);
    Point("D", Vec3::Zero(), Team::Team2);
    Point("E", Vec3::Zero(), Team::Team2);
    kx_SpawnPointManager* manager = Manager(SpawnMode::Sequential);

    std::vector<std::string> order;
    // Four draws from three points use the indexes 0, 1, 2 and 0, so the shared index stands at 0
    // when the other team asks next.
    for (int i = 0; i < 4; ++i) order.push_back(NameOf(manager->GetSpawnPointForTeam(Team::Team1)));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A"}));
    // An index kept per team would start Team2 at D; getting E shows that Team1's draws moved it.
    EXPECT_EQ(NameOf(manager->GetSpawnPointForTeam(Team::Team2)), "E");  // index 0 -> 1 of two
    // With its own index Team1 would now get B, the one after its last A. C shows that Team2's
    // draw counted as well.
    EXPECT_EQ(NameOf(manager->GetSpawnPointForTeam(Team::Team1)), "C");  // index 1 -> 2 of three
    EXPECT_EQ(manager->RegisteredPoints().size(), 5u);                   // nothing is used up
}

TEST_F(SpawnPointTest, RandomChoiceUsesATeamPointOnceThenFallsBackToTheWholeRegistry) {
    kx_SpawnPointManager* manager = Manager(SpawnMode::Random);
    Point("Solo", Vec3::Zero(), Team::Team1);
    Point("Q", Vec3::Zero(), Team::All);
    Point("R", Vec3::Zero(), Team::All);

    // Solo is the only point of Team1, so even a random choice has a known result.
    kx_SpawnPointBase* first = manager->GetSpawnPointForTeam(Team::Team1);
    EXPECT_EQ(NameOf(first), "Solo");
    EXPECT_TRUE(log().Contains("GetRandomSpawnPoint(Team team)"));
    Step();
    EXPECT_EQ(world().FindByName("Solo"), nullptr);  // destroyed at the end of the frame

    // Solo is gone by now, which leaves Q and R, both marked All. Either may come up, so the test
    // accepts both.
    const std::string second = NameOf(manager->GetSpawnPointForTeam(Team::Team1));
    EXPECT_TRUE(second == "Q" || second == "R") << second;
    EXPECT_TRUE(log().Contains("There's not spawnpoints for the team: Blue"));
    // Destruction waits for the end of the frame, so without this step a wrongly used up fall-back
    // point would still be counted.
    Step();
    EXPECT_EQ(manager->RegisteredPoints().size(), 2u);  // fall-back points are not used up

    // None asks for the points marked All.
    const std::string any = NameOf(manager->GetRandomSpawnPoint(Team::None));
    EXPECT_TRUE(any == "Q" || any == "R") << any;
}

TEST_F(SpawnPointTest, UsedUpPointsFallBackToTheLastPointGivenAndNeverToTheOrigin) {
    Floor(40);
    kx_SpawnPointManager* manager = Manager(SpawnMode::Random);
    // The point lies about 14 units from the origin, so a fall-back to the origin could not pass
    // for this point.
    kx_SpawnPoint* only = Point("Only", Vec3(10, 0, 10), Team::Team1);
    // A yaw of 90 differs from the default rotation, so the later check proves that the rotation
    // is remembered along with the position.
    only->transform()->SetRotation(Quat::Euler(0, 90, 0));

    Vec3 position;
    Quat rotation;
    ASSERT_TRUE(manager->GetPlayerSpawnPosition(Team::Team1, position, rotation));
    // The first position is sampled within a radius of 3 around the point; the small addition
    // allows for float rounding.
    EXPECT_LE(std::hypot(position.x - 10, position.z - 10), 3.0f + 1e-4f);
    // The step removes the used point, and clearing the log makes sure the warnings checked below
    // come from the fall-back calls.
    Step();
    log().Clear();

    for (Team team : {Team::Team1, Team::Team2}) {
        ASSERT_TRUE(manager->GetPlayerSpawnPosition(team, position, rotation));
        // The fall-back gives the exact centre of the last point, not a new sample around it.
        // Team2 gets it too, though it never had a point of its own.
        EXPECT_EQ(position, Vec3(10, 0, 10));
        EXPECT_NEAR(rotation.EulerAngles().y, 90, 1e-3f);
    }
    EXPECT_TRUE(log().ContainsWarning("There's not spawnpoints in this scene."));
    EXPECT_TRUE(log().ContainsWarning("Every spawn point has been used up"));
}

TEST_F(SpawnPointTest, ASceneThatNeverHadAPointRefusesWithAWarning) {
    kx_SpawnPointManager* manager = Manager(SpawnMode::Sequential);
    // The start values are not zero, so the check below shows that a refused call still overwrites
    // the position. A caller has to test the result before using it.
    Vec3 position(1, 2, 3);
    Quat rotation = Quat::Euler(0, 45, 0);
    EXPECT_FALSE(manager->GetPlayerSpawnPosition(Team::Team2, position, rotation));
    EXPECT_TRUE(position.ExactlyEquals(Vec3::Zero()));
    EXPECT_TRUE(log().ContainsWarning("There's not spawnpoints in this scene."));
    EXPECT_TRUE(log().ContainsWarning("Couldn't found spawnpoint for team Team2 in this scene."));
    // The explicit mode is used in place of the manager's Sequential, and an empty scene gives
    // null there too.
    EXPECT_EQ(manager->GetSpawnPointForTeam(Team::Team1, SpawnMode::Random), nullptr);
}

TEST_F(SpawnPointTest, PointsSampleTheirAreaOnTheGroundAndFaceAsSet) {
    Floor(40);
    kx_SpawnPoint* dome = Point("Dome", Vec3(0, 0.8f, 0), Team::Team1);
    dome->transform()->SetRotation(Quat::Euler(0, 30, 0));
    kx_SpawnPoint* cube = Point("Cube", Vec3(5, 0.8f, 5), Team::Team1);
    cube->shape = kx_SpawnPoint::Shape::Cube;
    // The scale sets the sampled area. The bounds below are 0.45 of it to each side: 4 * 0.45 =
    // 1.8 along x and 2 * 0.45 = 0.9 along z.
    cube->transform()->SetLocalScale(Vec3(4, 1, 2));
    cube->randomRotation = true;

    // Sampling is random, so the bounds are checked over 50 draws, and the first one outside ends
    // the test.
    for (int i = 0; i < 50; ++i) {
        Vec3 position;
        Quat rotation;
        dome->GetSpawnPosition(position, rotation);
        ASSERT_LE(std::hypot(position.x, position.z), 3.0f + 1e-4f);
        ASSERT_NEAR(position.y, 0.01f, 1e-3f);  // snapped onto the floor
        ASSERT_NEAR(rotation.EulerAngles().y, 30, 1e-3f);
        // The third argument replaces the point's own radius of 3 for this one call.
        dome->GetSpawnPosition(position, rotation, 0.5f);
        ASSERT_LE(std::hypot(position.x, position.z), 0.5f + 1e-4f);

        cube->GetSpawnPosition(position, rotation);
        ASSERT_LE(std::fabs(position.x - 5), 1.8f + 1e-4f);
        ASSERT_LE(std::fabs(position.z - 5), 0.9f + 1e-4f);
        ASSERT_NEAR(position.y, 0.01f, 1e-3f);
        const Vec3 euler = rotation.EulerAngles();
        ASSERT_NEAR(euler.x, 0, 1e-3f);
        // A random rotation turns about y alone and by whole degrees; the tolerance covers the
        // conversion through a quaternion.
        ASSERT_NEAR(euler.y, std::round(euler.y), 2e-3f);  // whole degrees
    }
    // Beyond the snap limit the height stays as sampled.
    EXPECT_NEAR(cube->SnapPositionToGround(Vec3(0, 5, 0)).y, 5.0f, 1e-5f);
}

class SpawnPointsCreatorTest : public SpawnPointTest {
protected:
    SpawnPointsCreator* Creator(GameMode mode, int maxPlayers) {
        engine::World::BuildBatch batch(world());
        auto* room = world().CreateGameObject("OfflineRoom")->AddComponent<kx_OfflineRoomBase>();
        // The room supplies the mode and the player count, which decide the teams and the number
        // of points the creator makes.
        room->gameMode = mode;
        room->maxPlayers = maxPlayers;
        auto* creator = world().CreateGameObject("Creator")->AddComponent<SpawnPointsCreator>();
        creator->ground_tag = "Ground";
        // The range ends 5 units inside the edges of the 100 wide floor, so a candidate does not
        // fall off it.
        creator->xPointsRange = engine::Vec2(-45, 45);
        creator->zPointsRange = engine::Vec2(-45, 45);
        creator->minDistanceFromTeamPoints = 20;
        creator->minDistanceBetweenBots = 15;
        return creator;
    }
    void BakeFloor() {
        // The floor must exist before the bake, which builds the walkable surface from the scene's
        // colliders.
        Floor(100);
        engine::NavBakeSettings settings;
        settings.cellSize = 0.5f;
        settings.cellHeight = 0.2f;
        ASSERT_TRUE(engine::NavMesh::Bake(world(), settings));
    }
    void RunUntilDone(SpawnPointsCreator* creator) {
        // The search runs over many frames. The limit of 5000 turns one that never finishes into a
        // failed check below instead of a hang.
        for (int frame = 0; frame < 5000 && creator->_spawnStatus != SpawnPointsCreator::SpawnStatus::Done;
             ++frame) {
            Step();
        }
        ASSERT_EQ(creator->_spawnStatus, SpawnPointsCreator::SpawnStatus::Done);
    }
};

TEST_F(SpawnPointsCreatorTest, MakesAnEvenNumberOfTeamSplitPointsOnWalkableGround) {
    BakeFloor();
    kx_SpawnPointManager* manager = Manager(SpawnMode::Sequential);
    SpawnPointsCreator* creator = Creator(GameMode::TDM, 5);
    RunUntilDone(creator);

    const std::vector<kx_SpawnPointBase*> points = manager->RegisteredPoints();
    // Five players are rounded up to an even six points.
    ASSERT_EQ(points.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        kx_SpawnPointBase* point = points[static_cast<std::size_t>(i)];
        EXPECT_EQ(point->gameObject()->name(), "SpawnPoint" + std::to_string(i));
        // The split includes the middle index: half of 6 is 3, so points 0 to 3 go to Team1 and
        // only 4 and 5 to Team2.
        EXPECT_EQ(point->team, i <= 3 ? Team::Team1 : Team::Team2) << i;
        EXPECT_NEAR(point->transform()->position().y, 0.0f, 1e-3f);
        // Comparing each point with the earlier ones covers every pair once; 15 is the distance
        // between bots set in the helper.
        for (int j = 0; j < i; ++j) {
            EXPECT_GE((point->transform()->position() -
                       points[static_cast<std::size_t>(j)]->transform()->position())
                          .Magnitude(),
                      15.0f);
        }
    }
    EXPECT_TRUE(creator->ClusterPoints().empty());

    // This makes a new point for any team and does not pick one of the six. The vector above is a
    // copy, so the count is read from the manager again.
    kx_SpawnPointBase* single = manager->GetSingleRandom();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->gameObject()->name(), "SpawnPointNew");
    EXPECT_EQ(single->team, Team::All);
    EXPECT_EQ(manager->RegisteredPoints().size(), 7u);  // it registered itself
}

TEST_F(SpawnPointsCreatorTest, HostageRescueClustersTeamOneAroundOneCentre) {
    BakeFloor();
    kx_SpawnPointManager* manager = Manager(SpawnMode::Sequential);
    SpawnPointsCreator* creator = Creator(GameMode::RH, 4);
    creator->teamRadius = 5;
    RunUntilDone(creator);

    const std::vector<Vec3>& all = creator->AllPoints();
    ASSERT_EQ(all.size(), 4u);
    ASSERT_EQ(creator->ClusterPoints().size(), 2u);  // i below half of 4
    // Height is left out because the creator measures distance from a ray start above the ground,
    // not from the final point.
    auto flat = [](const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
    // Points 0 to 2 (i up to half) come from one centre within the team radius.
    for (int a = 0; a < 3; ++a) {
        // Each point lies up to 5 from the centre along x and along z, so two of them differ by at
        // most 10 on each axis: sqrt(200), about 14.1, which is 2 * sqrt(2) * 5.
        for (int b = 0; b < a; ++b) EXPECT_LE(flat(all[a], all[b]), 2 * std::sqrt(2.0f) * 5 + 1e-3f);
    }
    // The last keeps its distance from the cluster (20 from a ray start at most 11 high).
    for (const Vec3& cluster : creator->ClusterPoints())
        EXPECT_GE(flat(all[3], cluster), std::sqrt(400.0f - 121.0f));
    std::vector<Team> teams;
    for (kx_SpawnPointBase* point : manager->RegisteredPoints()) teams.push_back(point->team);
    // Half of 4 is 2 and the middle index counts for Team1, so points 0 to 2 are Team1 and only
    // point 3 is Team2.
    EXPECT_EQ(teams, (std::vector<Team>{Team::Team1, Team::Team1, Team::Team1, Team::Team2}));
}

TEST_F(SpawnPointsCreatorTest, FreeForAllMarksEveryPointAll) {
    BakeFloor();
    kx_SpawnPointManager* manager = Manager(SpawnMode::Random);
    RunUntilDone(Creator(GameMode::FFA, 3));
    // Three players are rounded up to four points here as well.
    ASSERT_EQ(manager->RegisteredPoints().size(), 4u);
    for (kx_SpawnPointBase* point : manager->RegisteredPoints()) EXPECT_EQ(point->team, Team::All);
}

TEST_F(SpawnPointsCreatorTest, GroundWithoutTheTagEndsTheSearchWithAWarning) {
    engine::BoxCollider* floor = Floor(100, "Untagged");
    engine::NavBakeSettings settings;
    settings.cellSize = 0.5f;
    // The bake succeeds on the untagged floor, so the missing tag alone makes the search fail.
    ASSERT_TRUE(engine::NavMesh::Bake(world(), settings));
    kx_SpawnPointManager* manager = Manager(SpawnMode::Random);
    SpawnPointsCreator* creator = Creator(GameMode::TDM, 2);
    // The creator must reach Done even when it finds no place; otherwise this would run to the
    // frame limit.
    RunUntilDone(creator);
    EXPECT_TRUE(creator->AllPoints().empty());
    EXPECT_TRUE(
        log().ContainsWarning("could not find a free place on the walkable ground for spawn point 0"));

    EXPECT_EQ(manager->GetSingleRandom(), nullptr);
    EXPECT_TRUE(log().ContainsWarning("could not find walkable ground for a new spawn point"));
    // The nav mesh is not baked again: the tag is read at each request, so changing it is enough
    // for the next one to succeed.
    floor->gameObject()->SetTag("Ground");
    EXPECT_NE(manager->GetSingleRandom(), nullptr);
}

}  // namespace
}  // namespace zarn::test
