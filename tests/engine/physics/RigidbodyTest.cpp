// Rigid bodies: gravity, kinematic and dynamic transforms, forces, explosion falloff, constraints, sleep.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace zarn::test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;
namespace Physics = engine::Physics;

class RigidbodyTest : public PhysicsTest {
protected:
    // A free body far from everything, with gravity off so that only the tested push moves it.
    Rigidbody* Floating(const std::string& name, const Vec3& at, float mass = 1.0f) {
        // Ball adds a Rigidbody by default, so the lookup finds one.
        Rigidbody* rb = Ball(name, at, 0.25f)->GetComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        // Without angular drag a spin would not fade by itself, so a test that expects no rotation
        // cannot pass just because it was damped away.
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(RigidbodyTest, DynamicBodyFallsUnderGravityAndRestsOnTheFloor) {
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Floor();
    Rigidbody* rb = Ball("Ball", {0, 3, 0}, 0.5f)->GetComponent<Rigidbody>();
    FixedSteps(10);
    EXPECT_LT(rb->transform()->position().y, 3.0f);
    // Ten steps of 0.02 s under 9.81 give about -1.96, well past this limit.
    EXPECT_LT(rb->velocity().y, -1.0f);
    FixedSteps(200);
    // The floor's top is at y = 0, so a resting ball has its centre one radius, 0.5, above it.
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, GravitySettingAndUseGravity) {
    Rigidbody* falling = Ball("Falling", {0, 10, 0}, 0.5f)->GetComponent<Rigidbody>();
    Rigidbody* floating = Ball("Floating", {5, 10, 0}, 0.5f)->GetComponent<Rigidbody>();
    floating->SetUseGravity(false);
    // Set before the first step, so the old downward pull never acts and y velocity stays at 0.
    // One second at 5 along z gives a speed of 5.
    Physics::SetGravity({0, 0, 5});
    FixedSteps(50);  // one second
    EXPECT_NEAR(falling->velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(falling->velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(floating->velocity(), Vec3::Zero());
    EXPECT_EQ(floating->transform()->position(), Vec3(5, 10, 0));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor();
    engine::BoxCollider* pusherBox = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    Rigidbody* pusher = pusherBox->gameObject()->AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    engine::BoxCollider* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->gameObject()->AddComponent<Rigidbody>();
    // Lets the crate settle on the floor before the pusher starts to move.
    FixedSteps(10);
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.05 carry the pusher from x = -3 to -0.5. The faces start 2 units apart,
        // so they meet after about 40 moves and the rest shove the crate. A step follows each
        // move, so the pusher advances in small amounts and not in one jump.
        pusher->transform()->SetPosition(pusher->transform()->position() + Vec3(0.05f, 0, 0));
        FixedSteps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, -0.5f, 1e-4f);  // the kinematic body is never pushed back
    EXPECT_NEAR(pusher->position().x, -0.5f, 1e-4f);
    // The pusher's front face ends at x = 0, which puts the centre of a crate in contact at about
    // 0.5; the limit leaves some slack.
    EXPECT_GT(crate->transform()->position().x, 0.4f);  // the crate was pushed along
    // MovePosition reaches the target at the next step.
    pusher->MovePosition({-5, 0.5f, 3});
    FixedSteps(1);
    EXPECT_EQ(pusher->transform()->position(), Vec3(-5, 0.5f, 3));
}

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Rigidbody* rb = Floating("Body", {0, 5, 0});
    rb->SetVelocity({1, 0, 0});
    FixedSteps(1);
    rb->transform()->SetPosition({20, 5, 0});
    FixedSteps(1);
    // The body takes the new position and keeps its velocity: 20 plus one step of 0.02 s at speed
    // 1 gives 20.02.
    EXPECT_NEAR(rb->transform()->position().x, 20.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step, mass 2, push 10
    };
    // Force and Acceleration are scaled by the step time, Impulse and VelocityChange are not;
    // Force and Impulse are divided by the mass. The four results are 0.1, 0.2, 5 and 10, so no
    // two modes can be mixed up unnoticed.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody* rb = Floating("Body", {x, 5, 0}, 2.0f);
        // Spaces the bodies out along x, since those of earlier cases stay in the world and keep
        // drifting.
        x += 5;
        rb->AddForce({10, 0, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        FixedSteps(1);  // forces do not carry over to the next step
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyToZeroAtTheRadius) {
    const float distances[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f, 12.0f};
    std::vector<Rigidbody*> bodies;
    // Each body has its own row, 3 apart in z, and its own blast centre in that row, so the
    // distance differs along x alone.
    for (int i = 0; i < 6; ++i) bodies.push_back(Floating("Body", {distances[i], 0, i * 3.0f}));
    for (int i = 0; i < 6; ++i)
        bodies[i]->AddExplosionForce(100, {0, 0, i * 3.0f}, 10, 0, ForceMode::Impulse);
    FixedSteps(1);
    // The push is 100 * (1 - distance / 10), so 7.5 gives 25, and at 10 or beyond it is 0 and not
    // negative. With mass 1 an impulse equals the speed it causes.
    const float expected[] = {100, 75, 50, 25, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(bodies[i]->velocity().Magnitude(), expected[i], 1e-3f) << distances[i];
    }
    EXPECT_GT(bodies[1]->velocity().x, 0.0f);  // away from the centre
    EXPECT_GT(bodies[0]->velocity().y, 0.0f);  // straight up at the centre
    // An upward modifier lowers the point the push comes from.
    Rigidbody* lifted = Floating("Lifted", {3, 0, 30});
    lifted->AddExplosionForce(100, {0, 0, 30}, 10, 3, ForceMode::Impulse);
    FixedSteps(1);
    // Lowering the source by 3 puts it at (0, -3, 30), so the way to the body at (3, 0, 30) rises
    // at 45 degrees and x equals y.
    EXPECT_NEAR(lifted->velocity().x, lifted->velocity().y, 1e-3f);
    // The falloff still uses the distance of 3 from the real centre: 100 * (1 - 0.3) = 70. The
    // lowered point is about 4.24 away and would give under 58.
    EXPECT_NEAR(lifted->velocity().Magnitude(), 70.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = Floating("Body", {0, 5, 0});
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                       engine::RigidbodyConstraints::FreezeRotation);
    // Pushes on all three axes at once, so the checks show that y is held while x still takes its
    // share.
    rb->AddForce({1, 1, 1}, ForceMode::VelocityChange);
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    FixedSteps(5);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    EXPECT_EQ(rb->transform()->position().y, 5.0f);
    // FreezeRotation covers all the axes, so the torque about y leaves no spin.
    EXPECT_EQ(rb->angularVelocity(), Vec3::Zero());
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    Rigidbody* rb = Floating("Body", {0, 5, 0});
    rb->SetDrag(1.0f);
    rb->SetVelocity({10, 0, 0});
    FixedSteps(1);
    // The speed is divided by 1 + drag * step, giving 9.804. Multiplying by 1 - drag * step would
    // give 9.8, which the tolerance is tight enough to reject.
    EXPECT_NEAR(rb->velocity().x, 10.0f / 1.02f, 1e-3f);
}

TEST_F(RigidbodyTest, SleepAndWake) {
    Rigidbody* rb = Floating("Body", {0, 5, 0});
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->SetIsKinematic(true);
    rb->Sleep();
    // Sleep has no effect on a kinematic body, which goes on reporting itself awake.
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, CollidersAttachToTheNearestBodyAboveThem) {
    Floor();
    engine::GameObject* root = world().CreateGameObject("Root");
    root->transform()->SetPosition({0, 5, 0});
    engine::GameObject* part = world().CreateGameObject("Part");
    // The part takes on the root's frame, so the local offset set next places it at (1, 5, 0) in
    // the world.
    part->transform()->SetParent(root->transform(), false);
    part->transform()->SetLocalPosition({1, 0, 0});
    auto* partBox = part->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(partBox->attachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody>();  // added after the collider: the collider moves over
    EXPECT_EQ(partBox->attachedRigidbody(), rb);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
    // A hit names the collider that was struck, on the child, while its body is the one found
    // further up on the root.
    EXPECT_EQ(hit.collider.Get(), partBox);
    EXPECT_EQ(hit.rigidbody(), rb);
    FixedSteps(150);
    // The body fell onto the part's box, which sits one metre to the side of the body's origin.
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.1f);
    rb->SetEnabled(false);
    // Disabling the body detaches the collider but does not remove it: the box stays in the
    // simulation without a body.
    EXPECT_EQ(partBox->attachedRigidbody(), nullptr);
    EXPECT_TRUE(partBox->InPhysics());
}

TEST_F(RigidbodyTest, RagdollLimbsFollowTheirParentsWhenWrittenBack) {
    // A parent body with a child body: both dynamic, both written back in hierarchy order.
    Floor();
    auto* root = Ball("Hips", {0, 4, 0}, 0.3f);
    auto* limb = Ball("Leg", {1, 3, 0}, 0.3f);
    // Keeps the world position, so the leg stays at (1, 3, 0) and is not shifted by its new
    // parent.
    limb->transform()->SetParent(root->transform(), true);
    FixedSteps(200);
    EXPECT_NEAR(root->transform()->position().y, 0.3f, 0.1f);
    EXPECT_NEAR(limb->transform()->position().y, 0.3f, 0.1f);
    // Moving the hips' transform carries the leg along. If the leg were written first, the later
    // write to its parent would shift it away from where its body is.
    EXPECT_NEAR(limb->GetComponent<Rigidbody>()->position().y, limb->transform()->position().y, 1e-4f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefused) {
    Rigidbody* rb = Floating("Body", {0, 5, 0}, 3.0f);
    // A refused value leaves the old one in place: the mass stays at the 3 given above and the
    // drag at its starting 0.
    rb->SetMass(-1);
    rb->SetDrag(-2);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    EXPECT_TRUE(log().ContainsWarning("mass must be above 0"));
    EXPECT_TRUE(log().ContainsWarning("drag must be 0 or more"));
}

}  // namespace
}  // namespace zarn::test
