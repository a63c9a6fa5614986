// Trigger and collision callbacks after the physics step: order, contacts, matrix, ignore pairs, leaving.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zarn::test {
namespace {

using engine::Rigidbody;
using engine::Vec3;
namespace Physics = engine::Physics;

// Moves bodies into, along and out of each other and compares the trigger and collision callbacks
// recorded by ContactLog components with the expected ones. Events come out of the physics step,
// so a test changes the scene first, runs fixed steps and only then reads the logs. The trigger
// tests share a zone and a kinematic probe, which exist only after SetUpTriggerScene; the others
// build their own bodies. Several tests check that something stays silent, and run extra steps to
// give a late event the chance to appear.
class PhysicsEventTest : public PhysicsTest {
protected:
    // A kinematic ball that the test moves through a trigger box at the origin.
    void SetUpTriggerScene() {
        // The zone reaches from -1 to 1 on each axis, so the probe with its radius of 0.25
        // overlaps it while |x| is below 1.25.
        trigger_ = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog_ = trigger_->gameObject()->AddComponent<ContactLog>();
        probe_ = Ball("Probe", {-5, 0, 0}, 0.25f);
        // Kinematic keeps gravity from moving the probe between steps, while its body still lets
        // the pair raise events, which two static colliders do not.
        probe_->GetComponent<Rigidbody>()->SetIsKinematic(true);
        probeLog_ = probe_->gameObject()->AddComponent<ContactLog>();
    }
    // Setting the position raises nothing by itself; the single step afterwards notices the new
    // overlap. One call therefore gives at most one enter, stay or exit per pair.
    void MoveProbe(float x) {
        probe_->transform()->SetPosition({x, 0, 0});
        FixedSteps(1);
    }

    // Null until SetUpTriggerScene has run. The objects belong to the world, so the probe's
    // pointers must not be used once the probe is destroyed.
    engine::BoxCollider* trigger_ = nullptr;
    engine::SphereCollider* probe_ = nullptr;
    ContactLog* zoneLog_ = nullptr;
    ContactLog* probeLog_ = nullptr;
};

TEST_F(PhysicsEventTest, TriggerEnterStayExitReachBothSides) {
    SetUpTriggerScene();
    MoveProbe(-5);
    EXPECT_TRUE(zoneLog_->lines.empty());
    // Step by step: x = 0 enters, 0.5 is still inside and stays, 5 exits, and 6 adds nothing
    // because the pair has already ended.
    MoveProbe(0);
    MoveProbe(0.5f);
    MoveProbe(5);
    MoveProbe(6);
    EXPECT_EQ(zoneLog_->lines,
              (std::vector<std::string>{"TriggerEnter:Probe", "TriggerStay:Probe", "TriggerExit:Probe"}));
    EXPECT_EQ(probeLog_->lines,
              (std::vector<std::string>{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
}

TEST_F(PhysicsEventTest, TwoStaticCollidersNeverRaiseEvents) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    // Neither box has a Rigidbody, so even a full overlap with a trigger goes unreported.
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    FixedSteps(3);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PhysicsEventTest, DeactivatingOrDestroyingWhileInsideEndsThePairWithoutAnExit) {
    SetUpTriggerScene();
    MoveProbe(0);
    ASSERT_EQ(zoneLog_->Count("TriggerEnter:Probe"), 1);
    probe_->gameObject()->SetActive(false);
    // The second step would show an exit that came late.
    FixedSteps(2);
    EXPECT_FALSE(zoneLog_->Has("TriggerExit"));
    // Back while still inside: it enters again.
    probe_->gameObject()->SetActive(true);
    FixedSteps(1);
    EXPECT_EQ(zoneLog_->Count("TriggerEnter:Probe"), 2);
    // Disabling the trigger itself ends the pair silently on both sides.
    trigger_->SetEnabled(false);
    FixedSteps(1);
    EXPECT_FALSE(probeLog_->Has("TriggerExit"));
    trigger_->SetEnabled(true);
    // Lets the probe enter once more, so that the Destroy below meets a pair that is still
    // overlapping.
    FixedSteps(1);
    world().Destroy(probe_->gameObject());
    FixedSteps(2);
    EXPECT_FALSE(zoneLog_->Has("TriggerExit"));
}

TEST_F(PhysicsEventTest, CallbacksReachOnlyActiveAndEnabledBehaviours) {
    SetUpTriggerScene();
    // Sits on the same object as the zone's log, so the enabled flag is the only difference
    // between the two.
    auto* off = trigger_->gameObject()->AddComponent<ContactLog>();
    off->SetEnabled(false);
    MoveProbe(0);
    EXPECT_EQ(zoneLog_->Count("TriggerEnter:Probe"), 1);
    EXPECT_TRUE(off->lines.empty());
}

TEST_F(PhysicsEventTest, BallLandingRaisesCollisionEnterWithContactAndRelativeVelocity) {
    engine::BoxCollider* floor = Floor();
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    engine::SphereCollider* ball = Ball("Ball", {0, 1, 0}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    // The ball has to fall 0.5 m, from a centre at y = 1 to 0.5. The limit of 50 steps ends the
    // loop if no event comes, and the assertion below then fails.
    for (int i = 0; i < 50 && !ballLog->Has("CollisionEnter"); ++i) FixedSteps(1);
    ASSERT_FALSE(ballLog->collisions.empty());
    const engine::Collision& c = ballLog->collisions.front();
    EXPECT_EQ(c.collider, floor);
    // The floor has a collider but no body, so the ball's side gets a null rigidbody.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(c.contacts[0].thisCollider, ball);
    // The velocity is that of the other side as seen from the receiver: the floor's zero minus the
    // ball's downward speed gives a positive y.
    EXPECT_GT(c.relativeVelocity.y, 1.0f);  // the floor approaches the falling ball from below
    ASSERT_FALSE(floorLog->collisions.empty());
    EXPECT_EQ(floorLog->collisions.front().collider, ball);
    EXPECT_EQ(floorLog->collisions.front().rigidbody, ball->GetComponent<Rigidbody>());
    // The floor receives the same contact mirrored, with the normal pointing away from the ball,
    // down into the floor.
    EXPECT_NEAR(floorLog->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
    FixedSteps(3);
    EXPECT_TRUE(ballLog->Has("CollisionStay:Floor"));
    // Lifting the ball away ends the contact.
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The body was made kinematic first, so the ball stays at this height instead of falling back
    // during the step.
    ball->transform()->SetPosition({0, 5, 0});
    FixedSteps(1);
    EXPECT_TRUE(ballLog->Has("CollisionExit:Floor"));
    EXPECT_TRUE(floorLog->Has("CollisionExit:Ball"));
}

TEST_F(PhysicsEventTest, LayerMatrixAndIgnorePairsLetBodiesPassThrough) {
    struct Case {
        const char* name;
        bool useMatrix;
    };
    // Both ways of ignoring a pair go through the same fall, query and landing, each with a fresh
    // floor and ball.
    for (const Case& c : {Case{"matrix", true}, Case{"ignore pair", false}}) {
        SCOPED_TRACE(c.name);
        engine::BoxCollider* floor = Floor();
        floor->gameObject()->SetLayer(9);
        engine::SphereCollider* ball = Ball("Ball", {0, 1, 0}, 0.5f);
        ball->gameObject()->SetLayer(10);
        auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
        if (c.useMatrix) {
            Physics::IgnoreLayerCollision(9, 10);
            // Asked with the layers swapped, because the setting holds in both directions; the
            // pair check below does the same.
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
        } else {
            Physics::IgnoreCollision(floor, ball);
            EXPECT_TRUE(Physics::GetIgnoreCollision(ball, floor));
        }
        FixedSteps(60);
        EXPECT_LT(ball->transform()->position().y, -2.0f);
        EXPECT_TRUE(ballLog->lines.empty());
        // Queries still see the floor.
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 9));
        // Undone: the next ball lands.
        if (c.useMatrix) {
            // Has to be undone for the second case too: it uses the same layers, and its ball
            // would otherwise pass through because of the matrix and not the ignored pair.
            Physics::IgnoreLayerCollision(9, 10, false);
        } else {
            Physics::IgnoreCollision(floor, ball, false);
        }
        ball->transform()->SetPosition({0, 1, 0});
        // The ball still carries the speed of its long fall, so it is stopped to drop again from
        // rest.
        ball->GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
        FixedSteps(60);
        // At rest the centre is one radius above the floor's top at y = 0.
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
        // The old floor and ball must be gone before the next case builds its own in the same
        // place. Entries can be null, hence the check.
        for (auto& go : world().Objects()) {
            if (go) world().DestroyImmediate(go.get());
        }
    }
}

TEST_F(PhysicsEventTest, IgnorePairsSurviveDisableAndAreForgottenOnDestroy) {
    engine::BoxCollider* floor = Floor();
    engine::SphereCollider* ball = Ball("Ball", {0, 1, 0}, 0.5f);
    Physics::IgnoreCollision(floor, ball);
    floor->SetEnabled(false);
    floor->SetEnabled(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, ball));
    engine::SphereCollider* other = Ball("Other", {3, 1, 0}, 0.5f);
    // Ignoring applies to one pair of colliders, not to everything that touches the floor.
    EXPECT_FALSE(Physics::GetIgnoreCollision(floor, other));
    // The ball's pointer cannot be used after this, so the last check asks about the surviving
    // pair.
    world().DestroyImmediate(ball->gameObject());
    EXPECT_FALSE(Physics::GetIgnoreCollision(floor, other));
}

TEST_F(PhysicsEventTest, FilterChangesActOnPairsThatAlreadyOverlap) {
    engine::BoxCollider* floor = Floor();
    engine::SphereCollider* ball = Ball("Ball", {0, 0.4f, 0}, 0.5f);  // sunk 0.1 into the floor
    // Without gravity the ball keeps its overlap while the pair is ignored; otherwise it would
    // sink through the floor.
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    Physics::IgnoreCollision(floor, ball);
    FixedSteps(3);
    EXPECT_TRUE(ballLog->lines.empty());
    // Nothing has moved since the overlap began, so lifting the filter alone has to bring the
    // enter at the next step.
    Physics::IgnoreCollision(floor, ball, false);
    FixedSteps(1);
    EXPECT_TRUE(ballLog->Has("CollisionEnter:Floor"));
    // Moving the ball to a layer the floor's layer ignores ends the contact at the next step.
    ball->gameObject()->SetLayer(11);
    Physics::IgnoreLayerCollision(0, 11);
    FixedSteps(1);
    EXPECT_TRUE(ballLog->Has("CollisionExit:Floor"));
}

TEST_F(PhysicsEventTest, CallbacksOfAChildColliderAlsoReachItsBodysObject) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    (void)zone;
    engine::GameObject* root = world().CreateGameObject("Root");
    root->transform()->SetPosition({-5, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* rootLog = root->AddComponent<ContactLog>();
    engine::GameObject* part = world().CreateGameObject("Part");
    // The part keeps its local position and so sits at the root, which carries it into the zone
    // below.
    part->transform()->SetParent(root->transform(), false);
    part->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* partLog = part->AddComponent<ContactLog>();
    root->transform()->SetPosition({0, 0, 0});
    FixedSteps(1);
    EXPECT_EQ(partLog->Count("TriggerEnter:Zone"), 1);
    // The root has no collider of its own; it hears of the part's contact because it holds the
    // body, and exactly once.
    EXPECT_EQ(rootLog->Count("TriggerEnter:Zone"), 1);
}

TEST_F(PhysicsEventTest, ACallbackThatDisablesTheOtherSideStopsItsEvents) {
    class Disabler final : public engine::Behaviour {
    public:
        // Runs on the zone when the probe enters, and switches the probe off in the middle of
        // event delivery.
        void OnTriggerEnter(engine::Collider* other) override { other->gameObject()->SetActive(false); }
    };
    SetUpTriggerScene();
    trigger_->gameObject()->AddComponent<Disabler>();
    MoveProbe(0);
    EXPECT_FALSE(probe_->gameObject()->activeSelf());
    // The probe is inactive now, so its pair ends without an exit, as when a test deactivates it
    // from outside.
    FixedSteps(2);
    EXPECT_FALSE(zoneLog_->Has("TriggerExit"));
}

}  // namespace
}  // namespace zarn::test
