// Character mover: collide-and-slide, grounded and flags, steps, slopes, triggers, contacts and obstacles.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zarn::test {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::HasFlag;
using engine::Vec3;
namespace Physics = engine::Physics;

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        Floor();
        mover_ = Mover("Player", {0, 0, 0});
        mover_->Move({0, -0.5f, 0});  // settle onto the floor
    }
    Vec3 Feet() const { return mover_->transform()->position(); }
    // Walks `steps` moves of `step` metres along +z with a little gravity, as the game would.
    void Walk(int steps, float step = 0.1f) {
        for (int i = 0; i < steps; ++i) mover_->Move({0, -0.2f, step});
    }
    // A ramp rising along +z from z = 2, `degrees` steep, its top surface starting at floor level.
    void Ramp(float degrees) {
        const float len = 20.0f;
        auto* ramp = Box("Ramp", {0, 0, 0}, {6, 1, len});
        // Rotate about x so that the top face rises with z; place its lower top edge at (z = 2, y = 0).
        ramp->transform()->SetEulerAngles({-degrees, 0, 0});
        const Vec3 lowerTopEdge = ramp->transform()->TransformPoint({0, 0.5f, -len / 2});
        ramp->transform()->SetPosition(Vec3(0, 0, 2) - lowerTopEdge);
    }

    CharacterController* mover_ = nullptr;
};

TEST_F(CharacterControllerTest, SettlesOnTheFloorWithinItsSkinAndReportsGrounded) {
    EXPECT_TRUE(mover_->isGrounded());
    EXPECT_EQ(mover_->collisionFlags(), CollisionFlags::Below);
    EXPECT_NEAR(Feet().y, mover_->skinWidth(), 0.01f);
    // A move without any downward part touches nothing below.
    EXPECT_EQ(mover_->Move({0, 0, 0}), CollisionFlags::None);
    EXPECT_FALSE(mover_->isGrounded());
    EXPECT_EQ(mover_->Move({0, 0.5f, 0}), CollisionFlags::None);
    EXPECT_NEAR(Feet().y, mover_->skinWidth() + 0.5f, 0.01f);
    EXPECT_EQ(mover_->Move({0, -2, 0}), CollisionFlags::Below);
    EXPECT_NEAR(Feet().y, mover_->skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, WallsBlockAndTheMoverSlidesAlongThem) {
    Box("Wall", {0, 2, 3.5f}, {20, 4, 1});  // its near face at z = 3
    CollisionFlags f = mover_->Move({0, -0.1f, 5});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
    EXPECT_NEAR(Feet().z, 3.0f - 0.5f - mover_->skinWidth(), 0.01f);
    // A diagonal push keeps the sideways part.
    f = mover_->Move({2, -0.1f, 2});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_NEAR(Feet().x, 2.0f, 0.01f);
    EXPECT_NEAR(Feet().z, 3.0f - 0.5f - mover_->skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {0.8f, false}};
    ASSERT_NEAR(mover_->stepOffset(), 0.3f, 1e-6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto* step = Box("Step", {0, c.height / 2, 4}, {6, c.height, 4});  // from z = 2 to z = 6
        mover_->transform()->SetPosition({0, 0.1f, 0});
        mover_->Move({0, -0.5f, 0});
        Walk(40);
        if (c.climbs) {
            EXPECT_GT(Feet().z, 3.0f);
            EXPECT_NEAR(Feet().y, c.height + mover_->skinWidth(), 0.02f);
            EXPECT_TRUE(mover_->isGrounded());
        } else {
            EXPECT_LT(Feet().z, 2.0f);
            EXPECT_NEAR(Feet().y, mover_->skinWidth(), 0.02f);
        }
        world().DestroyImmediate(step->gameObject());
    }
}

// Frame-sized moves (60 per second, with the game's stick-to-ground push) at walking, crouching and
// running speeds: the round bottom meets a step's edge differently at each, and slow moves overhang
// the step only a little each time.
TEST_F(CharacterControllerTest, ClimbsEveryStepWithinTheStepOffsetAtAnySpeedAndNoHigherOne) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kStick = 10.0f;  // m/s down, as the controller pushes a grounded character
    const float offset = mover_->stepOffset();
    const float heights[] = {0.05f, 0.15f, 0.25f, offset - 0.01f, offset + 0.03f, 0.5f};
    const float speeds[] = {0.5f, 1.0f, 2.0f, 2.6f, 4.5f, 8.0f};
    for (float height : heights) {
        auto* step = Box("Step", {0, height / 2, 4}, {6, height, 4});  // from z = 2 to z = 6
        const bool climbable = height <= offset;
        for (float speed : speeds) {
            SCOPED_TRACE(testing::Message() << "step " << height << " m at " << speed << " m/s");
            mover_->transform()->SetPosition({0, 0.1f, 0});
            mover_->Move({0, -0.5f, 0});
            // Enough moves to cover 3.5 m, the step's near edge being 2 m away.
            const int moves = static_cast<int>(3.5f / (speed * kFrame)) + 1;
            for (int i = 0; i < moves; ++i) mover_->Move(Vec3(0, -kStick, speed) * kFrame);
            if (climbable) {
                EXPECT_GT(Feet().z, 3.0f);
                EXPECT_NEAR(Feet().y, height + mover_->skinWidth(), 0.02f);
                EXPECT_TRUE(mover_->isGrounded());
            } else {
                EXPECT_LT(Feet().z, 2.0f);
                EXPECT_NEAR(Feet().y, mover_->skinWidth(), 0.02f);
            }
        }
        world().DestroyImmediate(step->gameObject());
    }
}

TEST_F(CharacterControllerTest, WalksUpWalkableSlopesAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{25, true}, Case{40, true}, Case{60, false}, Case{75, false}}) {
        SCOPED_TRACE(c.degrees);
        Ramp(c.degrees);
        mover_->transform()->SetPosition({0, 0.1f, 0});
        mover_->Move({0, -0.5f, 0});
        Walk(80);
        if (c.climbs) {
            EXPECT_GT(Feet().y, 2.0f);
            EXPECT_TRUE(mover_->isGrounded());
        } else {
            EXPECT_LT(Feet().y, mover_->stepOffset() + 0.1f);
        }
        world().DestroyImmediate(world().FindByName("Ramp"));
    }
}

TEST_F(CharacterControllerTest, CeilingsStopUpwardMovesWithAbove) {
    Box("Ceiling", {0, 3.0f, 0}, {6, 1, 6});  // its underside at 2.5
    const CollisionFlags f = mover_->Move({0, 2, 0});
    EXPECT_EQ(f, CollisionFlags::Above);
    EXPECT_NEAR(Feet().y + 2.0f, 2.5f - mover_->skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, VelocityIsTheActualDisplacementOverTheStep) {
    class Driver final : public engine::Behaviour {
    public:
        CharacterController* mover = nullptr;
        void FixedUpdate() override { mover->Move({0.1f, -0.1f, 0}); }
    };
    Box("Wall", {1.15f, 1, 0}, {0.2f, 2, 4});  // stops the mover after a few steps
    auto* driver = world().CreateGameObject("Driver")->AddComponent<Driver>();
    driver->mover = mover_;
    FixedSteps(1);
    EXPECT_NEAR(mover_->velocity().x, 0.1f / 0.02f, 1e-3f);
    EXPECT_NEAR(mover_->velocity().y, 0.0f, 1e-3f);  // the floor took the downward part
    FixedSteps(10);
    EXPECT_NEAR(mover_->velocity().x, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, ContactsGoToOnControllerColliderHit) {
    auto* log = mover_->gameObject()->AddComponent<ContactLog>();
    engine::BoxCollider* wall = Box("Wall", {0, 2, 3.5f}, {20, 4, 1});
    mover_->Move({0, -0.1f, 5});
    ASSERT_GE(log->hits.size(), 2u);
    bool wallHit = false;
    bool floorHit = false;
    for (const auto& h : log->hits) {
        EXPECT_EQ(h.controller, mover_);
        if (h.collider == wall) {
            wallHit = true;
            EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f);
            EXPECT_NEAR(h.point.z, 3.0f, 0.01f);
            EXPECT_NEAR(h.moveDirection.z, 1.0f, 1e-3f);
        } else if (h.gameObject()->name() == "Floor") {
            floorHit = true;
            EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
        }
    }
    EXPECT_TRUE(wallHit);
    EXPECT_TRUE(floorHit);
}

TEST_F(CharacterControllerTest, RaisesTriggerEnterAndExitAfterMovesAndTeleports) {
    engine::BoxCollider* zone = Box("Zone", {0, 1, 3}, {2, 2, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    auto* moverLog = mover_->gameObject()->AddComponent<ContactLog>();
    mover_->Move({0, -0.1f, 1.0f});
    EXPECT_TRUE(zoneLog->lines.empty());
    mover_->Move({0, -0.1f, 1.5f});  // overlaps now: the enter comes with the move
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"TriggerEnter:Player"}));
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"TriggerEnter:Zone"}));
    FixedSteps(2);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Player"), 2);
    mover_->Move({0, -0.1f, 5});
    EXPECT_EQ(zoneLog->lines.back(), "TriggerExit:Player");
    EXPECT_EQ(moverLog->lines.back(), "TriggerExit:Zone");
    // A teleport into the zone is noticed at the next physics step.
    mover_->transform()->SetPosition({0, 0.1f, 3});
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Player"), 1);
    FixedSteps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Player"), 2);
    // Disabling the mover inside ends the pair without an exit.
    mover_->SetEnabled(false);
    FixedSteps(1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Player"), 1);
}

TEST_F(CharacterControllerTest, ADisabledMoverNeitherMovesBlocksNorTriggers) {
    CharacterController* other = Mover("Other", {0, 0.1f, 2});
    other->SetEnabled(false);
    auto* zone = Box("Zone", {0, 1, 2}, {1, 1, 1}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    EXPECT_EQ(other->Move({5, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(other->transform()->position(), Vec3(0, 0.1f, 2));
    EXPECT_FALSE(Physics::Raycast({-5, 1, 2}, {1, 0, 0}, 10, Physics::AllLayers,
                                  engine::QueryTriggerInteraction::Ignore));
    mover_->Move({0, -0.1f, 4});  // walks through where the other one stands
    EXPECT_GT(Feet().z, 3.9f);
    FixedSteps(1);
    EXPECT_FALSE(zoneLog->Has("TriggerEnter:Other"));
}

TEST_F(CharacterControllerTest, OtherMoversAreObstaclesUnlessIgnored) {
    CharacterController* other = Mover("Other", {0, 0.1f, 3});
    other->Move({0, -0.5f, 0});
    mover_->Move({0, -0.1f, 5});
    EXPECT_NEAR(Feet().z, 3.0f - 1.0f - mover_->skinWidth(), 0.02f);
    EXPECT_NEAR(other->transform()->position().z, 3.0f, 1e-4f);  // movers do not push each other
    Physics::IgnoreCollision(mover_, other);
    mover_->Move({0, -0.1f, 5});
    EXPECT_GT(Feet().z, 6.0f);
    // The layer matrix applies too.
    Physics::IgnoreCollision(mover_, other, false);
    other->gameObject()->SetLayer(12);
    Physics::IgnoreLayerCollision(0, 12);
    mover_->Move({0, -0.1f, -5});
    EXPECT_LT(Feet().z, 2.0f);
}

TEST_F(CharacterControllerTest, GeometryThatAppearsInsideTheCapsulePushesItOut) {
    // A crate spawned around the mover's legs.
    engine::BoxCollider* crate = Box("Crate", {0.6f, 0.5f, 0}, {1, 1, 1});
    mover_->Move({0, -0.1f, 0});
    // The capsule's axis is now at least a radius away from the crate's near face.
    EXPECT_LE(Feet().x, crate->bounds().min().x - mover_->radius());
    for (float y : {0.5f, 1.0f, 1.5f}) {
        for (engine::Collider* c : Physics::OverlapSphere(Feet() + Vec3(0, y, 0), mover_->radius() - 0.01f)) {
            EXPECT_NE(c, crate) << y;
        }
    }
}

TEST_F(CharacterControllerTest, DynamicBodiesRestOnTheCapsule) {
    engine::SphereCollider* ball = Ball("Ball", {0, 3.5f, 0}, 0.25f);
    FixedSteps(100);
    EXPECT_NEAR(ball->transform()->position().y, Feet().y + 2.0f + 0.25f, 0.05f);
}

TEST_F(CharacterControllerTest, BadSettingsAreRefusedAndShapeChangesApply) {
    mover_->SetRadius(-1);
    mover_->SetHeight(0);
    mover_->SetStepOffset(-0.1f);
    EXPECT_EQ(mover_->radius(), 0.5f);
    EXPECT_EQ(mover_->height(), 2.0f);
    EXPECT_NEAR(mover_->stepOffset(), 0.3f, 1e-6f);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 3);
    // Crouching: a lower capsule passes under a bar a standing one cannot.
    Box("Bar", {0, 1.75f, 3}, {6, 0.5f, 0.5f});  // from y = 1.5 to 2.0
    mover_->Move({0, -0.1f, 5});
    EXPECT_LT(Feet().z, 3.0f);
    mover_->SetHeight(1.2f);
    mover_->SetCenter({0, 0.6f, 0});
    mover_->Move({0, -0.1f, 5});
    EXPECT_GT(Feet().z, 3.5f);
}

}  // namespace
}  // namespace zarn::test
