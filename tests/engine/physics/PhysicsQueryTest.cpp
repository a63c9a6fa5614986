// Physics queries: ray, line and sphere casts and overlaps, their start rules, masks and trigger option.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zarn::test {
namespace {

using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
namespace Physics = engine::Physics;

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RayReportsNearestHitWithPointNormalAndDistance) {
    // The box spans z 4 to 6, so a ray along +z from the origin meets its front face after 4
    // units, and that face's normal points back along -z.
    Box("Near", {0, 0, 5}, {2, 2, 2});
    Box("Far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    // Box adds no Rigidbody, so the hit has a collider and a transform but no body.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // The range ends 0.1 short of the face at z = 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

// A solid that holds the ray's start is left out and the ray goes on to what lies behind it. The
// rule is checked for the single and the all-hits query, over four collider types.
TEST_F(PhysicsQueryTest, RayStartingInsideASolidDoesNotReportIt) {
    // Each shape surrounds the origin; a box lies beyond it on the ray.
    struct Case {
        const char* name;
        // Run inside the loop, so filling the table builds nothing and each shell exists only
        // during its own case.
        std::function<void()> build;
    };
    const Case cases[] = {
        {"box",
         [&] {
             Box("Shell", {0, 0, 0}, {2, 2, 2});
         }},
        {"sphere",
         [&] {
             Ball("Shell", {0, 0, 0}, 1.0f, false);
         }},
        {"capsule",
         [&] {
             auto* go = world().CreateGameObject("Shell");
             // Position and size are left at their defaults, so this case relies on the default
             // capsule enclosing the origin.
             go->AddComponent<engine::CapsuleCollider>();
         }},
        {"mover",
         [&] {
             // Feet at y = -1 put the mover's centre at the origin, where the ray starts.
             Mover("Shell", {0, -1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        engine::BoxCollider* beyond = Box("Beyond", {0, 0, 5}, {1, 1, 1});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject()->name(), "Beyond");
        auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].collider.Get(), beyond);
        // From outside, the shell is hit.
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject()->name(), "Shell");
        // Clear the scene before the next case: a leftover "Beyond" box would give RaycastAll two
        // hits where one is expected. Entries in the object list may be null, hence the check.
        for (auto& go : world().Objects()) {
            if (go) world().DestroyImmediate(go.get());
        }
    }
}

TEST_F(PhysicsQueryTest, MeshTrianglesAreHitFromEitherSide) {
    auto* go = world().CreateGameObject("Quad");
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    // Two triangles share the diagonal from corner 0 to corner 2. The rays below run along x = 0,
    // y = 0 and so cross exactly on that shared edge, which must still count as a hit.
    ASSERT_TRUE(mesh->SetMesh({{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_LT(hit.normal.z, 0.0f);  // faces the caster
    ASSERT_TRUE(Physics::Raycast({0, 0, 4}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // The triangles have not changed, yet the reported normal now points along +z: it turns
    // towards the side the ray came from.
    EXPECT_GT(hit.normal.z, 0.0f);
    // One vertex means 0 is the sole valid index, so the 1 makes SetMesh return false and log a
    // warning.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}));
    EXPECT_TRUE(log().ContainsWarning("out of range"));
    EXPECT_EQ(mesh->triangleCount(), 2);  // the rejected mesh left the old one
}

TEST_F(PhysicsQueryTest, RaycastAllIsSortedNearestFirstWithOneHitPerCollider) {
    // Created in the order C, A, B, so a result in creation order would fail the checks below.
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    Box("B", {0, 0, 6}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "A");
    EXPECT_EQ(hits[1].gameObject()->name(), "B");
    EXPECT_EQ(hits[2].gameObject()->name(), "C");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The front faces lie at 2.5, 5.5 and 8.5, so a range of 7 reaches A and B but not C.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 7.0f).size(), 2u);
}

TEST_F(PhysicsQueryTest, LayerMaskSelectsColliders) {
    engine::BoxCollider* wall = Box("Wall", {0, 0, 5}, {2, 2, 2});
    wall->gameObject()->SetLayer(8);
    Box("Back", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // Bit n of the mask stands for layer n. With bit 8 alone set, the ray sees just the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 8));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // The inverted mask drops layer 8, so the ray passes through the nearer wall and reports the
    // box behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 8)));
    EXPECT_EQ(hit.gameObject()->name(), "Back");
    // The default mask skips the "Ignore Raycast" layer; overlaps default to every layer.
    wall->gameObject()->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Back");
    // The sphere reaches z 4.5 to 5.5 and "Back" starts at z = 9, so the one collider found is the
    // wall, still on the ignored layer.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.5f, world().GetMask({"Default"})).empty());
}

// An explicit option on the call wins over the global setting, and UseGlobal defers to it. The
// trigger stands in front of the solid, so the name that is hit tells whether triggers counted.
TEST_F(PhysicsQueryTest, TriggerOptionAndGlobalDefault) {
    Box("Trigger", {0, 0, 5}, {2, 2, 2}, true);
    Box("Solid", {0, 0, 10}, {2, 2, 2});
    struct Case {
        bool global;
        QueryTriggerInteraction option;
        const char* expected;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Trigger"},
        {false, QueryTriggerInteraction::UseGlobal, "Solid"},
        {true, QueryTriggerInteraction::Ignore, "Solid"},
        {false, QueryTriggerInteraction::Collide, "Trigger"},
    };
    // Must come before the loop, which overwrites the setting on each pass; it pins down that
    // triggers are hit by default.
    EXPECT_TRUE(Physics::QueriesHitTriggers());
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, c.option));
        EXPECT_EQ(hit.gameObject()->name(), c.expected) << c.global << " " << static_cast<int>(c.option);
        RaycastHit sphereHit;
        ASSERT_TRUE(
            Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, sphereHit, 100, Physics::AllLayers, c.option));
        EXPECT_EQ(sphereHit.gameObject()->name(), c.expected);
        // The query box lies wholly inside the trigger and far from the solid at z 9 to 11, so a
        // non-empty result can only mean that the trigger was found.
        const bool overlapTrigger =
            !Physics::OverlapBox({0, 0, 5}, {0.5f, 0.5f, 0.5f}, engine::Quat::Identity(), Physics::AllLayers,
                                 c.option)
                 .empty();
        EXPECT_EQ(overlapTrigger, std::string(c.expected) == "Trigger");
    }
}

// Switching off the component and deactivating its object are separate ways out of the queries.
// The two boxes nearest the ray's start each use one, so the hit must fall on the third.
TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    engine::BoxCollider* disabled = Box("Disabled", {0, 0, 3}, {2, 2, 2});
    engine::BoxCollider* inactive = Box("Inactive", {0, 0, 6}, {2, 2, 2});
    Box("Live", {0, 0, 9}, {2, 2, 2});
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Live");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.5f).empty());
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 6}, 0.5f));
    inactive->gameObject()->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // "Disabled" is still off, so the reactivated box, with its front face at z = 5, is now the
    // nearest one.
    EXPECT_EQ(hit.gameObject()->name(), "Inactive");
}

TEST_F(PhysicsQueryTest, SphereCastSkipsCollidersOverlappingItsStart) {
    Box("Around", {0, 0, 0}, {1, 1, 1});  // overlaps the start sphere
    Box("Ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The sphere covers z -0.3 to 0.7 and the first box z -0.5 to 0.5, so they overlap at the
    // start and the cast leaves that box out.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0.2f}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ahead");
    // The distance is how far the centre travels: it starts at 0.2 and stops at 4.0, one radius
    // before the face at 4.5, which gives 3.8.
    EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.5f - 0.2f, 2e-3f);
    // The point lies on the box's surface and not at the sphere's centre, which has stopped at z =
    // 4.
    EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    auto all = Physics::SphereCastAll({0, 0, 0.2f}, 0.5f, {0, 0, 1});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject()->name(), "Ahead");
    // A sphere that starts clear of the first box hits it.
    ASSERT_TRUE(Physics::SphereCast({0, 0, -3}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Around");
    // The start sphere ends at z = -2.5, clear of the box that begins at -0.5, so both boxes are
    // reported this time.
    EXPECT_EQ(Physics::SphereCastAll({0, 0, -3}, 0.5f, {0, 0, 1}).size(), 2u);
}

// A mesh has no inside, so the start rule depends on whether the sphere touches its surface.
TEST_F(PhysicsQueryTest, SphereCastStartRuleHoldsForMeshesToo) {
    auto* go = world().CreateGameObject("Ground");
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // At height 0.2 with radius 0.5 the sphere already cuts through the plane at y = 0. The ground
    // is left out and nothing else lies below.
    EXPECT_FALSE(Physics::SphereCast({0, 0.2f, 0}, 0.5f, {0, -1, 0}, hit, 5));
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.5f, {0, -1, 0}, hit, 5));
    // The centre drops from 2 to 0.5, where the sphere touches the plane.
    EXPECT_NEAR(hit.distance, 1.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, LinecastAndOverlaps) {
    Box("Wall", {0, 1, 5}, {4, 2, 0.5f});
    Ball("Ball", {3, 0.5f, 0}, 0.5f, false);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, hit));
    // The wall is 0.5 thick around z = 5, so its near face is at 4.75. The second line stops at z
    // = 4, before reaching it.
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4}));
    // A radius of 10 takes in both the wall and the ball, which shows that an overlap reports more
    // than the nearest collider.
    auto found = Physics::OverlapSphere({2, 0.5f, 2}, 10.0f);
    EXPECT_EQ(found.size(), 2u);
    // The two radii add up to 1, so centres 0.9 apart overlap and centres 1.1 apart do not.
    EXPECT_TRUE(Physics::CheckSphere({3, 0.5f, 0.9f}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({3, 0.5f, 1.1f}, 0.5f));
    // A long thin box misses the ball until it is turned towards it.
    EXPECT_TRUE(Physics::OverlapBox({3, 0.5f, -1.2f}, {1.0f, 0.1f, 0.1f}).empty());
    // The arguments are half extents. Unturned, the box covers z -1.3 to -1.1, short of the ball's
    // edge at z = -0.5. A quarter turn about y lays its long side along z, from -2.2 to -0.2,
    // which reaches the ball.
    auto turned = Physics::OverlapBox({3, 0.5f, -1.2f}, {1.0f, 0.1f, 0.1f}, engine::Quat::Euler(0, 90, 0));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0]->gameObject()->name(), "Ball");
}

// Degenerate input gives an ordinary miss. The wall stands straight ahead, so a query that treated
// a bad range or radius as a usable one could hit it.
TEST_F(PhysicsQueryTest, BadQueriesHitNothing) {
    Box("Wall", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit));
    EXPECT_TRUE(log().ContainsWarning("radius must be above 0"));
    // The centre is inside the wall, yet a radius of 0 still finds nothing.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.0f).empty());
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}));
}

// No step runs between the changes and the queries, so a query has to pick up a new transform,
// size or scale by itself.
TEST_F(PhysicsQueryTest, QueriesSeeMovedTransformsAtOnce) {
    engine::BoxCollider* box = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform()->SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform()->SetPosition({0, 0, 5});
    box->transform()->SetEulerAngles({0, 90, 0});  // edge on: 0.2 wide along x
    RaycastHit hit;
    // After the turn the door covers x -0.1 to 0.1, so a ray at x = 0.3 passes beside it and one
    // at 0.05 hits.
    EXPECT_FALSE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({0.05f, 0, 0}, {0, 0, 1}, hit));
    // The door's 2-unit width now lies along z, from 4 to 6.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Resizing and scaling apply too.
    box->SetSize({2, 2, 2});
    EXPECT_TRUE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}));
    box->transform()->SetLocalScale({1, 1, 0.1f});  // local z is world x after the turn
    // The size of 2 scaled by 0.1 is 0.2 wide in world x again, so the ray that hit a moment ago
    // misses.
    EXPECT_FALSE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueryTest, ColliderBoundsAndClosestPoint) {
    engine::BoxCollider* box = Box("Box", {1, 2, 3}, {2, 4, 6});
    // The centre is an offset from the transform: (1, 2, 3) plus (0, 1, 0) puts the box around (1,
    // 3, 3). The extents below are half the size.
    box->SetCenter({0, 1, 0});
    const engine::Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vec3(1, 3, 3));
    EXPECT_EQ(b.extents, Vec3(1, 2, 3));
    // The x of 10 is cut back to the face at 1 + 1 = 2, while y and z already lie within the box.
    EXPECT_EQ(box->ClosestPoint({10, 3, 3}), Vec3(2, 3, 3));
    EXPECT_EQ(box->ClosestPoint({1, 3, 3}), Vec3(1, 3, 3));  // inside: the point itself
    engine::SphereCollider* ball = Ball("Ball", {0, 0, 0}, 1.0f, false);
    EXPECT_EQ(ball->ClosestPoint({0, 5, 0}), Vec3(0, 1, 0));
    ball->transform()->SetLocalScale({2, 2, 2});
    // The scale doubles the radius from 1 to 2, so the nearest point moves out with it.
    EXPECT_EQ(ball->ClosestPoint({0, 5, 0}), Vec3(0, 2, 0));
    ball->SetEnabled(false);
    // A collider that is switched off reports bounds with no extent.
    EXPECT_EQ(ball->bounds().extents, Vec3::Zero());
}

TEST_F(PhysicsQueryTest, WorldsKeepTheirOwnColliders) {
    Box("Here", {0, 0, 5}, {2, 2, 2});
    engine::World other(3);
    {
        // The Physics functions take no world argument and act on the one in scope. Here that is
        // the other world until the block ends, so the box at z = 5 in the fixture's world must
        // not be seen.
        engine::World::Scope scope(other);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        auto* go = other.CreateGameObject("There");
        go->transform()->SetPosition({0, 0, 8});
        go->AddComponent<engine::BoxCollider>();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject()->name(), "There");
    }
    RaycastHit hit;
    // With the scope gone, the same call reads the fixture's world again and does not see "There".
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Here");
}

TEST_F(PhysicsQueryTest, KeptHitReadsNullOnceItsColliderIsDestroyed) {
    Box("Gone", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The hit outlives its collider. It has to notice the destruction and answer null, so code
    // that keeps a hit across frames can test it.
    world().DestroyImmediate(hit.gameObject());
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace zarn::test
