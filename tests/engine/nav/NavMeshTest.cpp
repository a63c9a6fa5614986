// Navigation mesh: bake sources and settings, sample position, paths around a wall, mesh ray cast.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vec3;
namespace NavMesh = engine::NavMesh;
namespace NavAreas = engine::NavAreas;

// Builds small worlds out of box colliders, bakes them into a navigation mesh and checks paths,
// sampled positions and mesh ray casts against distances worked out from the box sizes. Bake and
// Clear are handed a world, while the queries take none and answer for the current one. A query
// finds something only after a successful bake, so the tests stop at once when a bake they depend
// on fails. Expected positions lie one agent radius inside floor edges and outside walls.
class NavMeshTest : public EngineTest {
protected:
    // The position is the box's centre and the size its full extent, so a floor 1 m thick at y =
    // -0.5 has its top at 0. No Rigidbody is added, which makes the box static and therefore a
    // bake source. The collider is returned so that a test can change it before baking.
    engine::BoxCollider* Box(const std::string& name, const Vec3& center, const Vec3& size) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A 20 x 20 m floor (top at y = 0) split by a wall along x from -6 to 6 at z = 0.
    void WallScene() {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // The wall covers z from -0.25 to 0.25 and leaves 4 m of floor at each end, enough for the
        // default radius to pass.
        Box("Wall", {0, 1, 0}, {12, 2, 0.5f});
    }
    // Uses the default settings, whose agent radius of 0.5 is behind the expected numbers in most
    // tests.
    bool Bake() { return NavMesh::Bake(world(), engine::NavBakeSettings{}); }
};

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    WallScene();
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.1f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.1f);
    // The shortest detour bends at about (6.5, 0), the wall's end plus the radius: 2 * sqrt(42.25
    // + 25) is about 16.4, so the path must exceed 15.9, where the straight line would measure 10.
    EXPECT_GT(path.Length(), 2 * std::sqrt(6.5f * 6.5f + 5.0f * 5.0f) - 0.5f);  // around an end, not through
    // The first and last corners are the end points at x = 0 and are skipped. Writing i + 1 < size
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_GE(std::fabs(path.corners[i].x), 6.3f)
            << path.corners[i];  // round the wall's end, kept off by the radius
    }
    // On the same side of the wall the path is a straight line.
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, -5}, {3, 0, -5}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, UnreachableTargetGivesAPartialPathAndOffMeshPointsAnInvalidOne) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A closed pen around (6, 0, 6).
    Box("N", {6, 1, 8}, {5, 2, 0.5f});
    // The four walls overlap at their corners and leave no gap. Inside remains 4 x 3.5 m of floor,
    // still 3 x 2.5 m after erosion by the radius, so the target is on the mesh but cut off from
    // the rest.
    Box("S", {6, 1, 4}, {5, 2, 0.5f});
    Box("E", {8.25f, 1, 6}, {0.5f, 2, 4.5f});
    Box("W", {3.75f, 1, 6}, {0.5f, 2, 4.5f});
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    // A partial path still counts as success, so callers that need to arrive must look at the
    // status as well.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {6, 0, 6}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Vec3::Distance(path.corners.back(), {6, 0, 6}), 1.0f);
    // The start is 40 m beyond the floor's edge. The same path object is passed again, which shows
    // that a failure also empties the corners of the earlier result.
    EXPECT_FALSE(NavMesh::CalculatePath({-50, 0, -5}, {0, 0, 0}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    WallScene();
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 4, -5}, hit, 10.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.distance, 4.0f, 0.2f);
    EXPECT_EQ(hit.mask, NavAreas::WalkableMask);
    // The floor is 4 m below the point, out of reach for a distance of 2. The hit still holds the
    // earlier success, so the failed call has to reset it.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 4, -5}, hit, 2.0f));
    EXPECT_FALSE(hit.hit);
    // Off the side of the floor: the nearest point is on the mesh's edge, eroded by the radius.
    ASSERT_TRUE(NavMesh::SamplePosition({15, 0, -5}, hit, 10.0f));
    // The floor ends at x = 10 and the mesh at 10 - 0.5 = 9.5. That is 5.5 m from x = 15, within
    // the limit of 10, but 20.5 m from x = 30.
    EXPECT_NEAR(hit.position.x, 9.5f, 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, -5}, hit, 10.0f));
    // Area masks: none of the areas finds nothing; the walkable bit finds the floor.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, -5}, hit, 1.0f, 0));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, -5}, hit, 1.0f, NavAreas::WalkableMask));
}

TEST_F(NavMeshTest, MeshRaycastStopsAtTheWallAndPassesBesideIt) {
    WallScene();
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    // True means that the ray was stopped before its end, false that it got there.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit));
    EXPECT_TRUE(hit.hit);
    // The mesh ends one radius before the wall's near face: -0.25 - 0.5 = -0.75.
    EXPECT_NEAR(hit.position.z, -0.25f - 0.5f, 0.3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, -5}, {-8, 0, 5}, hit));
    EXPECT_FALSE(hit.hit);
    // An unblocked ray reports its end point as the position.
    EXPECT_NEAR(hit.position.z, 5.0f, 0.01f);
    EXPECT_TRUE(NavMesh::Raycast({-50, 0, 0}, {0, 0, 0}, hit));  // starts off the mesh
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(NavMeshTest, BakeReadsOnlyStaticSolidCollidersOnTheChosenLayers) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::BoxCollider* crate = Box("Crate", {0, 1, 0}, {12, 2, 0.5f});
    // Even a kinematic body makes the crate a moving object, so the bake leaves it out. Each of
    // the four obstacles is excluded by a different rule, and any one of them, if baked, would
    // bend the path along x = 0.
    crate->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::BoxCollider* ghost = Box("Ghost", {0, 1, 3}, {12, 2, 0.5f});
    ghost->SetIsTrigger(true);
    engine::BoxCollider* off = Box("Off", {0, 1, -3}, {12, 2, 0.5f});
    off->SetEnabled(false);
    engine::BoxCollider* layered = Box("Layered", {0, 1, 6}, {12, 2, 0.5f});
    layered->gameObject()->SetLayer(9);
    engine::NavBakeSettings s;
    // All layers except 9, the one given to the last box.
    s.layerMask = ~(1u << 9);
    ASSERT_TRUE(NavMesh::Bake(world(), s));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 8}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);  // nothing stands in the way
}

TEST_F(NavMeshTest, SteepGroundIsNotWalkable) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::BoxCollider* ramp = Box("Ramp", {0, 2, 5}, {4, 0.5f, 8});
    // The box turns about its centre, which stays at y = 2. Were the slope walkable, the nearest
    // point would be up on the ramp and not at floor height.
    ramp->transform()->SetEulerAngles({-60, 0, 0});
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    // Above the steep ramp, the nearest mesh point is down on the floor beside it.
    ASSERT_TRUE(NavMesh::SamplePosition(ramp->transform()->position() + Vec3(0, 0.5f, 0), hit, 10.0f));
    EXPECT_LT(hit.position.y, 0.3f);
}

TEST_F(NavMeshTest, BakeFailuresKeepThePreviousMesh) {
    EXPECT_FALSE(Bake());
    EXPECT_TRUE(log().ContainsWarning("no static solid colliders"));
    EXPECT_FALSE(NavMesh::HasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10));  // no mesh: no result, no warning
    WallScene();
    ASSERT_TRUE(Bake());
    for (auto& go : world().Objects()) {
        if (go) world().DestroyImmediate(go.get());
    }
    // The world is empty again, so this bake fails like the first. The old mesh still answers
    // queries although the colliders it came from are gone; only Clear removes it.
    EXPECT_FALSE(Bake());
    EXPECT_TRUE(NavMesh::HasMesh());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -5}, hit, 1));
    NavMesh::Clear(world());
    EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshTest, BakeSettingsFromJson) {
    auto s = engine::NavBakeSettings::FromJson(nlohmann::json::parse(
        R"({"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.5, "agentMaxSlope": 40, "cellSize": 0.1,
            "cellHeight": 0.05, "layerMask": 5, "comment": "ignored"})"));
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s->agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s->agentClimb, 0.5f);
    EXPECT_FLOAT_EQ(s->agentMaxSlope, 40.0f);
    EXPECT_FLOAT_EQ(s->cellSize, 0.1f);
    EXPECT_FLOAT_EQ(s->cellHeight, 0.05f);
    EXPECT_EQ(s->layerMask, 5u);
    auto defaults = engine::NavBakeSettings::FromJson(nlohmann::json::object());
    ASSERT_TRUE(defaults);
    // An empty object is valid and leaves the defaults in place, including the radius that the
    // other tests count on.
    EXPECT_FLOAT_EQ(defaults->agentRadius, 0.5f);
    // Covers a root that is not an object, a wrong type, values out of range, a climb larger than
    // the height, and masks that are negative or fractional.
    const char* rejected[] = {
        R"([1, 2])",
        R"({"agentRadius": "wide"})",
        R"({"agentRadius": 0})",
        R"({"agentHeight": -2})",
        R"({"agentMaxSlope": 90})",
        R"({"cellSize": 0.001})",
        R"({"agentClimb": 3, "agentHeight": 2})",
        R"({"layerMask": -1})",
        R"({"layerMask": 1.5})",
    };
    for (const char* text : rejected) {
        // Clearing first makes the count below belong to this text alone: one warning per rejected
        // input.
        log().Clear();
        EXPECT_FALSE(engine::NavBakeSettings::FromJson(nlohmann::json::parse(text))) << text;
        EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1) << text;
    }
}

TEST_F(NavMeshTest, ASceneRecipeBakesFromItsContentWhileItBuilds) {
    world().scenes().RegisterScene("Arena", [](engine::World& w) {
        auto* floor = w.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        auto* bot = w.CreateGameObject("Bot");
        bot->transform()->SetPosition({1, 0.5f, 1});
        // The agent is added before any mesh exists, yet it must stand on the mesh once the scene
        // has loaded.
        bot->AddComponent<engine::NavMeshAgent>();
        // As a map would carry it in its content file.
        auto settings = engine::NavBakeSettings::FromJson(nlohmann::json::parse(R"({"agentRadius": 0.4})"));
        // A failed ASSERT returns from this lambda only, not from the test; the scene then has no
        // mesh and the HasMesh check below fails.
        ASSERT_TRUE(settings);
        NavMesh::Bake(w, *settings);
    });
    ASSERT_TRUE(world().scenes().LoadScene("Arena"));
    EXPECT_TRUE(NavMesh::HasMesh());
    EXPECT_FLOAT_EQ(world().Service<engine::NavigationWorld>().settings().agentRadius, 0.4f);
    NavMeshHit hit;
    // x = 9.8 lies in the strip lost to erosion, 0.2 m outside the mesh edge at 10 - 0.4 = 9.6.
    ASSERT_TRUE(NavMesh::SamplePosition({9.8f, 0, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 9.6f, 0.25f);  // eroded by the baked radius
    auto* bot = world().FindByName("Bot")->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(bot->isOnNavMesh());
    EXPECT_NEAR(bot->transform()->position().y, 0.0f, 0.2f);
}

TEST_F(NavMeshTest, WorldsKeepTheirOwnMeshes) {
    WallScene();
    ASSERT_TRUE(Bake());
    engine::World other(5);
    {
        // The scope makes the other world current until the block closes, so the last check asks
        // the fixture's world again.
        engine::World::Scope scope(other);
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::HasMesh());
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -5}, hit, 1));
    }
    EXPECT_TRUE(NavMesh::HasMesh());
}

}  // namespace
}  // namespace zarn::test
