// The body's foot IK over an edge, the hands left to the animation and the custom arm handler, and the
// death ragdoll: released limbs, their velocity, the blast push, the colliders they ignore and the
// removal after the respawn time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/player/BodyFixture.h"

namespace zarn::test {
namespace {

using engine::AvatarIKGoal;
using engine::Vec3;

// Checks the body's inverse kinematics and its death ragdoll on the BodyTest fixture. The IK tests
// step the world and read the goals, hints and weights the body left in the animator: pass 0 holds
// the feet and the look direction, pass 1 the arms. The ragdoll tests release the limbs and read
// their bodies, colliders and velocities. Many expected values are a rate multiplied by a step of
// a sixtieth of a second, so they change with the step length.
struct FootFrame {
    float left, right;
    Vec3 leftPosition;
};

class BodyIKTest : public BodyTest {
protected:
    // Steps once per entry and reads the pass right after it, so entry i is the state after i + 1
    // steps. Goals 0 and 1 are the left and the right foot.
    std::vector<FootFrame> Record(int frames) {
        std::vector<FootFrame> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            const engine::AnimatorIKState& pass = animator->GetIKState(0);
            out.push_back(
                {pass.goals[0].positionWeight, pass.goals[1].positionWeight, pass.goals[0].position});
        }
        return out;
    }
};

TEST_F(BodyIKTest, FeetTakeTheFloorWhenStillAndBothLetGoAlikeOverAnEdge) {
    animations->SetIsGrounded(true);
    const std::vector<FootFrame> standing = Record(12);
    // Up by frame time x 10 each pass: full weight within a tenth of a second.
    EXPECT_NEAR(standing[0].left, 1.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(standing[0].right, standing[0].left, 1e-6f);
    EXPECT_FLOAT_EQ(standing.back().left, 1.0f);
    EXPECT_FLOAT_EQ(standing.back().right, 1.0f);
    EXPECT_NEAR(standing.back().leftPosition.y, ik->TerrainOffset, 1e-3f) << "the sole sits on the floor";
    const engine::AnimatorIKState& pass = animator->GetIKState(0);
    EXPECT_FLOAT_EQ(pass.hints[0].positionWeight, 1.0f);
    EXPECT_EQ(pass.lookAt.position, ik->Target->position()) << "the head looks ahead of the head target";

    // The floor ends under both feet: each weight falls by frame time x 4 per pass, in step.
    floor->transform()->SetPosition({30.0f, -0.5f, 0.0f});
    const std::vector<FootFrame> edge = Record(20);
    for (std::size_t i = 0; i < edge.size(); ++i) {
        // 4 / 60 is 1/15 per pass: 14/15 after the first, 0 after the fifteenth, and held at 0 for
        // the remaining five.
        EXPECT_NEAR(edge[i].left, std::fmax(0.0f, 1.0f - (i + 1) / 15.0f), 1e-4f) << i;
        EXPECT_FLOAT_EQ(edge[i].right, edge[i].left) << i;
    }
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    // Brings the weights back to 1, so the zero below shows that walking drops them within a
    // single pass instead of easing them out.
    Record(12);
    animations->SetVelocity({0, 0, 2});  // walking: no foot placement at all
    EXPECT_EQ(Record(1)[0].left, 0.0f);
}

TEST_F(BodyIKTest, AWeaponChangeOrBlockedWeaponsLeaveTheHandsToTheAnimation) {
    animations->SetNetworkGun(GunType::Pistol, nullptr);
    EXPECT_FALSE(ik->ControlArmsWithIK);
    Step(12);
    animations->SetNetworkGun(GunType::Pistol, nullptr);  // a newer change restarts the wait
    Step(12);
    // 24 steps are 0.4 s after the first change but 0.2 s after the second. The hands would be
    // back under IK by now if the second change had not restarted the wait.
    EXPECT_FALSE(ik->ControlArmsWithIK);
    // 19 steps since the last change are about 0.32 s, just past the 0.3 s wait.
    Step(7);
    EXPECT_TRUE(ik->ControlArmsWithIK) << "0.3 s after the last change";

    animations->BlockWeapons(1);
    EXPECT_FALSE(ik->ControlArmsWithIK);
    EXPECT_EQ(animator->GetInteger("GunType"), -1);
    animations->BlockWeapons(2);
    EXPECT_TRUE(ik->ControlArmsWithIK);
    EXPECT_EQ(animator->GetInteger("GunType"), -1) << "state 2 only frees the hands";
    animations->BlockWeapons(0);
    // The gun type set before the block comes back without another SetNetworkGun.
    EXPECT_EQ(animator->GetInteger("GunType"), static_cast<int>(GunType::Pistol));
}

TEST_F(BodyIKTest, ACustomArmsHandlerDrivesEachGoalToItsTargetAndEasesItsWeightIn) {
    engine::GameObject* target = world().CreateGameObject("Grip");
    target->transform()->SetPosition({1, 1, 1});
    target->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));  // its right axis is world -z
    struct Case {
        AvatarIKGoal goal;
        int offsetType;
        Vec3 expected;
    };
    // The offset is (0.5, 0.2, 0) from a target at (1, 1, 1). Type 0 ignores it and type 1 adds it
    // in world axes, giving (1.5, 1.2, 1). Type 2 moves x along the target's right axis, here
    // world -z, giving z = 0.5; type 3 moves the opposite way, giving z = 1.5. Types 2 and 3 leave
    // y out.
    const Case cases[] = {
        {AvatarIKGoal::LeftFoot, 0, {1, 1, 1}},
        {AvatarIKGoal::RightFoot, 1, {1.5f, 1.2f, 1}},
        {AvatarIKGoal::LeftHand, 2, {1, 1, 0.5f}},
        {AvatarIKGoal::RightHand, 3, {1, 1, 1.5f}},
    };
    kx_BodyIKHandler handler;
    handler.m_animator.Reset(animator);
    for (const Case& c : cases) {
        BodyBoneIK bone;
        bone.Target.Reset(target->transform());
        bone.avatarIK = c.goal;
        bone.offsetType = c.offsetType;
        bone.PositionOffset = {0.5f, 0.2f, 0};
        handler.allBones.push_back(bone);
    }
    // Bones keep the order of `cases`, so index 2 is the left hand and index 3 the right hand.
    handler.allBones[2].Weight = 0;
    handler.allBones[2].WeightTarget = 1;  // eases in
    handler.allBones[3].DoRotation = false;
    ik->CustomArmsIKHandler = &handler;

    Step();
    const engine::AnimatorIKState& arms = animator->GetIKState(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetType);
        const engine::AnimatorIKGoalState& goal = arms.goals[static_cast<int>(c.goal)];
        EXPECT_LT(Vec3::Distance(goal.position, c.expected), 1e-5f);
    }
    const auto& easing = arms.goals[static_cast<int>(AvatarIKGoal::LeftHand)];
    // One step adds 1/60, so the weight takes a full second to ease in.
    EXPECT_NEAR(easing.positionWeight, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(arms.goals[static_cast<int>(AvatarIKGoal::RightHand)].rotationWeight, 0.0f);
    EXPECT_EQ(arms.goals[static_cast<int>(AvatarIKGoal::LeftFoot)].rotation, target->transform()->rotation());
    Step(60);
    EXPECT_FLOAT_EQ(handler.allBones[2].Weight, 1.0f);
    EXPECT_EQ(handler.allBones[2].WeightTarget, 0.0f) << "eased in once";
    // The handler lives on this test's stack, so the IK must let go of it before the test returns.
    ik->CustomArmsIKHandler = nullptr;
}

class RagdollTest : public BodyTest {
protected:
    // Collected anew on each call; comparisons by index count on the same order each time.
    std::vector<engine::Rigidbody*> Limbs() { return body->GetComponentsInChildren<engine::Rigidbody>(true); }
};

TEST_F(RagdollTest, LimbsAreKinematicAndNotSolidWhileAlive) {
    ASSERT_EQ(Limbs().size(), 11u);
    EXPECT_EQ(ragdoll->rigidBodys.size(), 11u);
    for (engine::Rigidbody* limb : Limbs()) {
        EXPECT_TRUE(limb->isKinematic()) << limb->gameObject()->name();
        EXPECT_FALSE(limb->GetComponent<engine::Collider>()->enabled()) << limb->gameObject()->name();
    }
    // The ragdoll must use the animator's own bones, since the guns are later hung on this right
    // hand.
    EXPECT_EQ(ragdoll->RightHand.Get(), animator->GetBoneTransform(engine::HumanBodyBones::RightHand));
    EXPECT_EQ(ragdoll->PelvisBone.Get(), animator->GetBoneTransform(engine::HumanBodyBones::Hips));
}

TEST_F(RagdollTest, DeathReleasesTheLimbsWithTheVelocityAndRemovesThemAfterTheRespawnTime) {
    RagdollInfo info;
    info.AutoDestroy = true;
    info.Velocity = {0, 0, 4};
    ragdoll->Ragdolled(info);
    EXPECT_EQ(body->transform()->parent(), nullptr);
    EXPECT_FALSE(animator->enabled());
    for (engine::Rigidbody* limb : Limbs()) {
        SCOPED_TRACE(limb->gameObject()->name());
        EXPECT_FALSE(limb->isKinematic());
        EXPECT_TRUE(limb->useGravity());
        // Read before any step, while gravity has not yet changed the velocity.
        EXPECT_EQ(limb->velocity(), Vec3(0, 0, 4));
        auto* collider = limb->GetComponent<engine::Collider>();
        EXPECT_TRUE(collider->enabled());
        EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, capsule)) << "its own capsule";
        EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, hitBoxCollider)) << "its own hit boxes";
    }
    Step();
    EXPECT_EQ(references->playerAnimations.Get(), nullptr) << "the body animation goes with the release";
    Step(10);
    EXPECT_GT(Limbs()[0]->transform()->position().z, 0.1f) << "the limbs fly on";
    // The Ref turns false once the body is removed, which the plain pointer could not show.
    engine::Ref<engine::GameObject> remains(body);
    // 1 + 10 + 282 steps are about 4.9 s after death and the body is still there; 30 more make
    // about 5.4 s and it is gone. The respawn time has to fall between the two.
    Step(282);
    EXPECT_TRUE(remains);
    Step(30);
    EXPECT_FALSE(remains) << "gone after the respawn time";
}

TEST_F(RagdollTest, AnExplosiveDeathPushesEveryLimbAwayFromTheBlastOncePerBlast) {
    // Two metres behind the character and one metre up, so the push has a clear direction for each
    // limb.
    const Vec3 centre = root->transform()->position() + Vec3(0.0f, 1.0f, -2.0f);
    // Asked for while alive, when the limbs are kinematic, so they must not gain any velocity.
    ragdoll->AddExplosionPush(centre);
    Step();
    for (engine::Rigidbody* limb : Limbs()) EXPECT_EQ(limb->velocity(), Vec3::Zero()) << "alive: held";

    RagdollInfo info;
    info.AutoDestroy = true;
    info.IsExplosion = true;
    info.HitPosition = centre;
    ragdoll->Ragdolled(info);
    Step();
    std::vector<Vec3> pushed;
    for (engine::Rigidbody* limb : Limbs()) {
        SCOPED_TRACE(limb->gameObject()->name());
        const Vec3 away = limb->transform()->position() - centre;
        // The part of the velocity that points away from the centre must exceed 1 m/s; sideways
        // motion does not count.
        EXPECT_GT(Vec3::Dot(limb->velocity(), away.Normalized()), 1.0f);
        pushed.push_back(limb->velocity());
    }
    // The death has already pushed from this centre, so a repeat must not add up. The tolerance of
    // 0.5 leaves room for what gravity and the joints change in one step.
    ragdoll->AddExplosionPush(centre);  // the blast itself asks as well: the same push
    Step();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        EXPECT_LT(Vec3::Distance(Limbs()[i]->velocity(), pushed[i]), 0.5f) << i;

    Step(30);  // a later blast beside the hips pushes again
    const Vec3 hips = ragdoll->PelvisBone->position();
    const Vec3 before = Limbs()[0]->velocity();
    ragdoll->AddExplosionPush(hips + Vec3(0.0f, 0.0f, -1.0f));
    Step();
    EXPECT_GT(Vec3::Distance(Limbs()[0]->velocity(), before), 1.0f);
}

TEST_F(RagdollTest, TheOwnersRagdollCarriesTheGunsInItsRightHand) {
    engine::GameObject* guns =
        Zarn::Content::CreateChild(world(), "NetGuns", root->transform(), {0.1f, 1.0f, 0.2f});
    RagdollInfo info;
    info.AutoDestroy = true;
    info.GunsRoot.Reset(guns->transform());
    ragdoll->SetLocalRagdoll(info);
    EXPECT_EQ(guns->transform()->parent(), ragdoll->RightHand.Get());
    // The guns keep their local offset and not their place in the world: the same (0.1, 1, 0.2)
    // now counts from the hand.
    EXPECT_EQ(guns->transform()->localPosition(), Vec3(0.1f, 1.0f, 0.2f));
}

}  // namespace
}  // namespace zarn::test
