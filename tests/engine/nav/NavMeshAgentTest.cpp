// Navigation agents: snapping onto the mesh, planning, arrival and its path state, stopping, avoidance.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vec3;

// Walks agents over a small baked floor with a wall in the middle and checks placement, planning,
// arrival and steering. The fixture builds the colliders, bakes the mesh from them, and each test
// then adds its agents. An agent is placed when it is enabled, SetDestination files a request, and
// the frame step plans the path and moves the agent. Tests therefore step at 1/30 s before they
// look at paths or positions.
class NavMeshAgentTest : public EngineTest {
protected:
    void SetUp() override {
        // The floor spans -10 to 10 in x and z. The wall ends at x = -6 and 6, which leaves a gap
        // of 4 at either side.
        Box({0, -0.5f, 0}, {20, 1, 20});  // floor, top at y = 0
        Box({0, 1, 0}, {12, 2, 0.5f});    // wall along x from -6 to 6 at z = 0
        // Must follow the boxes, whose colliders it bakes. If it fails, the fatal assertion keeps
        // the test body from running without a mesh.
        ASSERT_TRUE(engine::NavMesh::Bake(world(), engine::NavBakeSettings{}));
    }
    void Box(const Vec3& center, const Vec3& size) {
        engine::GameObject* go = world().CreateGameObject("Box");
        go->transform()->SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    NavMeshAgent* Agent(const std::string& name, const Vec3& at) {
        engine::GameObject* go = world().CreateGameObject(name);
        // The position is set before the component is added, because adding an enabled agent snaps
        // it onto the mesh from where it stands.
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Steps frames until the agent has no path and no plan pending, or the time runs out.
    void RunUntilArrived(NavMeshAgent* a, float seconds = 20) {
        // Right after SetDestination just the pending flag is set, so testing hasPath alone would
        // end the loop at once. Running out of time is not reported, so callers have to check the
        // result themselves.
        for (float t = 0; t < seconds && (a->hasPath() || a->pathPending()); t += 1.0f / 30)
            Step(1, 1.0f / 30);
    }
};

TEST_F(NavMeshAgentTest, EnablingSnapsTheAgentOntoTheMesh) {
    NavMeshAgent* a = Agent("Bot", {-3, 1.5f, -5});
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
    EXPECT_NEAR(a->transform()->position().x, -3.0f, 1e-3f);
    // 30 units up is beyond the snapping reach. The agent stays off the mesh and refuses
    // destinations.
    NavMeshAgent* far = Agent("Lost", {-3, 30, -5});
    EXPECT_FALSE(far->isOnNavMesh());
    EXPECT_TRUE(log().ContainsWarning("not close enough to the navigation mesh"));
    EXPECT_FALSE(far->SetDestination({0, 0, 5}));
    // With a base offset the transform sits that far above the mesh.
    a->SetEnabled(false);
    a->SetBaseOffset(1.0f);
    // Enabling places the agent again, this time with the new offset.
    a->SetEnabled(true);
    EXPECT_NEAR(a->transform()->position().y, 1.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndArrives) {
    NavMeshAgent* a = Agent("Bot", {0, 0, -5});
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    // Until the plan is made the distance reads as infinite, so code that waits for a small
    // distance does not take a new request for an arrival.
    EXPECT_EQ(a->remainingDistance(), engine::Mathf::Infinity);
    Step(1, 1.0f / 30);  // the plan is made in the frame's agent step
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is 10 long. Rounding a wall end takes at least 2 * sqrt(6 * 6 + 5 * 5),
    // about 15.6, and the clearance at the corner adds the rest.
    EXPECT_GT(a->remainingDistance(), 16.0f);
    EXPECT_GE(a->path().corners.size(), 3u);
    // Both ends of the wall are equally far, so either side is accepted.
    EXPECT_GT(std::fabs(a->steeringTarget().x), 6.0f);
    Step(10, 1.0f / 30);
    EXPECT_GT(a->velocity().Magnitude(), 1.0f);
    EXPECT_LE(a->velocity().Magnitude(), a->speed() + 0.01f);
    RunUntilArrived(a);
    // Arrival: no path any more, the status of the path it walked stays.
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // The status alone does not tell a walking agent from one that has arrived; hasPath does.
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(a->path().corners.empty());
    EXPECT_LT(Vec3::Distance(a->transform()->position(), {0, 0, 5}), 0.3f);
    EXPECT_LT(a->remainingDistance(), 0.3f);
    // The path ends before the agent is at rest, so it gets another second to lose its speed.
    Step(30, 1.0f / 30);
    EXPECT_LT(a->velocity().Magnitude(), 0.05f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavMeshAgent* a = Agent("Bot", {-3, 0, -5});
    a->SetStoppingDistance(2.0f);
    ASSERT_TRUE(a->SetDestination({5, 0, -5}));
    RunUntilArrived(a);
    EXPECT_FALSE(a->hasPath());
    // Lets the agent coast to rest first. It should end about 2 short of x = 5, and the bounds
    // leave room on both sides.
    Step(30, 1.0f / 30);
    const float left = Vec3::Distance(a->transform()->position(), {5, 0, -5});
    EXPECT_GT(left, 1.5f);
    EXPECT_LT(left, 2.3f);
}

TEST_F(NavMeshAgentTest, AnOffMeshGoalIsPlannedToTheNearestMeshPoint) {
    NavMeshAgent* a = Agent("Bot", {0, 0, -5});
    ASSERT_TRUE(a->SetDestination({14, 3, -5}));  // beyond the floor's edge and above it
    // The destination is replaced by the mesh point during the call, before a step. The floor ends
    // at x = 10 and the mesh about 0.5 inside it, hence 9.5.
    EXPECT_NEAR(a->destination().x, 9.5f, 0.3f);
    RunUntilArrived(a);
    // Complete refers to the replaced goal, not to the point first asked for.
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(a->transform()->position().x, 9.5f, 0.4f);
    EXPECT_FALSE(a->SetDestination({100, 0, 0}));
    EXPECT_TRUE(log().ContainsWarning("no navigation mesh point near"));
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndResumes) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    Step(15, 1.0f / 30);
    a->SetIsStopped(true);
    // Gives the agent a second to brake; the position held after that must not change.
    Step(30, 1.0f / 30);
    const Vec3 held = a->transform()->position();
    Step(15, 1.0f / 30);
    EXPECT_LT(Vec3::Distance(held, a->transform()->position()), 0.01f);
    EXPECT_TRUE(a->hasPath());
    // The path was kept, so the walk goes on without a new SetDestination.
    a->SetIsStopped(false);
    RunUntilArrived(a);
    EXPECT_LT(Vec3::Distance(a->transform()->position(), {6, 0, -5}), 0.3f);
}

TEST_F(NavMeshAgentTest, DisabledAgentsTakeStopAndResumeHarmlessly) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    a->SetEnabled(false);
    // Cleared after disabling, so the count covers just the three calls that follow.
    log().Clear();
    a->SetIsStopped(true);
    a->SetIsStopped(false);
    a->ResetPath();
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vec3::Zero());
    EXPECT_FALSE(a->SetDestination({0, 0, -5}));
    EXPECT_TRUE(log().ContainsWarning("SetDestination can only be called on an active agent"));
}

TEST_F(NavMeshAgentTest, ResetPathAndWarp) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    Step(5, 1.0f / 30);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // Warp crosses the wall without a path and snaps the height from 2 down to the mesh.
    EXPECT_TRUE(a->Warp({4, 2, 5}));
    EXPECT_NEAR(a->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->Warp({60, 0, 0}));
    // A failed warp leaves the agent where it was.
    EXPECT_NEAR(a->transform()->position().x, 4.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, SettingTheTransformMovesTheAgentAndReplans) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    Step(3, 1.0f / 30);
    a->transform()->SetPosition({0, 0, 5});  // the other side of the wall
    Step(1, 1.0f / 30);
    // The agent takes over the position set from outside instead of pulling the transform back to
    // its own.
    EXPECT_GT(a->transform()->position().z, 4.0f);
    // The new plan may still be pending after this frame, so either state will do.
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    RunUntilArrived(a);
    EXPECT_LT(Vec3::Distance(a->transform()->position(), {6, 0, -5}), 0.3f);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheTransformAlone) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    a->SetUpdatePosition(false);
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    Step(20, 1.0f / 30);
    EXPECT_NEAR(a->transform()->position().x, -6.0f, 1e-4f);
    // The agent goes on walking internally: in 20 frames it covers more than one unit from x = -6
    // while the transform stays put.
    EXPECT_GT(a->nextPosition().x, -5.0f);
}

TEST_F(NavMeshAgentTest, AgentAddedBeforeTheBakeIsPlacedByIt) {
    engine::NavMesh::Clear(world());
    NavMeshAgent* a = Agent("Early", {2, 1, -5});
    EXPECT_FALSE(a->isOnNavMesh());
    ASSERT_TRUE(engine::NavMesh::Bake(world(), engine::NavBakeSettings{}));
    // Checked without a step in between: the bake itself places agents that already exist.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, AgentsAvoidEachOther) {
    // Two agents swap places along the same line.
    NavMeshAgent* a = Agent("A", {-6, 0, -5});
    NavMeshAgent* b = Agent("B", {6, 0, -5});
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    ASSERT_TRUE(b->SetDestination({-6, 0, -5}));
    float closest = 100;
    // Has its own loop because RunUntilArrived watches one agent and the gap must be sampled in
    // each frame. 600 frames are 20 s.
    for (int i = 0; i < 600 && (a->hasPath() || b->hasPath() || a->pathPending() || b->pathPending()); ++i) {
        Step(1, 1.0f / 30);
        closest = std::min(closest, Vec3::Distance(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GT(closest, 0.7f);  // two radii would be 1.0; the crowd lets them brush a little
    EXPECT_LT(Vec3::Distance(a->transform()->position(), {6, 0, -5}), 0.5f);
    EXPECT_LT(Vec3::Distance(b->transform()->position(), {-6, 0, -5}), 0.5f);
}

TEST_F(NavMeshAgentTest, AgentTurnsTowardsItsWalk) {
    NavMeshAgent* a = Agent("Bot", {-6, 0, -5});
    ASSERT_TRUE(a->SetDestination({6, 0, -5}));
    Step(40, 1.0f / 30);
    // The walk runs along +x, so 0.9 allows the facing to be about 26 degrees off.
    EXPECT_GT(a->transform()->forward().x, 0.9f);
}

}  // namespace
}  // namespace zarn::test
