// The shipped character's body across peers: the other peer's copy plays the owner's fire and reload,
// aims its right hand at the look point, lets go of the weapon while reloading, and falls as a ragdoll.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiDriver.h"
#include "game/content/HumanCharacter.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/player/HumanBody.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_PlayerAnimations.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerIK.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerRagdoll.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/TouchControls.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/settings/kx_TouchPad.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {
namespace {

using engine::AvatarIKGoal;

// Drives a character owned by peer 0 and checks what peer 1's copy of it shows. The fixture spawns
// one character for each peer and puts the rifle in the owner's hands. A test then acts inside
// peers.In(0, ...), steps frames, and reads the copy's animator, IK goals, sounds or ragdoll
// inside peers.In(1, ...). Values that cross between peers are kept in locals outside the lambdas.
// Frames are stepped between the In blocks, and a change needs some of them before the copy shows
// it.
constexpr int kRifle = 0;

class BodyPeers : public ::testing::Test {
protected:
    BodyPeers() : peers(2, NoProtectionNoRegeneration) {}
    // The order matters: both characters must exist and have had 30 frames before Guns() is used,
    // and the 40 frames after the weapon change let it reach peer 1 before a test looks at the
    // copy.
    void SetUp() override {
        ASSERT_TRUE(peers.Start(2));
        ASSERT_TRUE(peers.Spawn(0, Team::Team1));
        ASSERT_TRUE(peers.Spawn(1, Team::Team2));
        peers.Step(30);
        peers.In(0, [&] {
            Guns()->ChangeToInstant(kRifle);
            rifle = Guns()->AllGuns[kRifle].Get();
        });
        peers.Step(40);
        ASSERT_NE(rifle, nullptr);
    }
    // Gives the given peer's view of character 0, so Refs(0) is the owner's body and Refs(1) the
    // copy. It is null when that peer has no such character, and Guns() and RemoteAnimator()
    // dereference it unchecked, so call them only while the character exists.
    kx_PlayerReferences* Refs(int viewer) {
        engine::GameObject* c = peers.Character(viewer, 0);
        return c ? c->GetComponent<kx_PlayerReferences>() : nullptr;
    }
    kx_GunManager* Guns() { return dynamic_cast<kx_GunManager*>(Refs(0)->gunManager.Get()); }
    engine::Animator* RemoteAnimator() { return Refs(1)->PlayerAnimator(); }
    // Steps frame by frame, collecting the upper-body states peer 1's copy of the owner's body shows.
    std::set<std::string> UpperStates(int frames) {
        // Sampling after every single frame catches a state that lasts only a few frames. The set
        // drops order and duration, so callers can ask only whether a state was seen.
        std::set<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            peers.Step(1);
            peers.In(
                1, [&] { seen.insert(std::string(RemoteAnimator()->GetCurrentAnimatorStateInfo(1).name)); });
        }
        return seen;
    }

    // The owner's touch stick held half forward: the character walks along its facing.
    void Walk() {
        // The stick keeps this input after the call, so the character goes on walking through
        // later steps. A failed ASSERT here leaves only the lambda, not the test that called Walk.
        peers.In(0, [&] {
            engine::GameObject* stick =
                peers.Harness().World(0).FindByName(Zarn::Content::kJoystickName, true);
            ASSERT_NE(stick, nullptr);
            stick->GetComponent<engine::ui::TouchJoystick>()->SetInput({0.0f, 0.5f});
        });
    }

    HealthPeers peers;
    kx_Gun* rifle = nullptr;
};

TEST_F(BodyPeers, TheOtherPeerSeesTheBodyFireAndReload) {
    peers.In(1, [&] {
        ASSERT_NE(RemoteAnimator(), nullptr);
        EXPECT_TRUE(RemoteAnimator()->isActiveAndEnabled()) << "the body shows on the other peer";
        EXPECT_EQ(RemoteAnimator()->GetInteger("GunType"), static_cast<int>(GunType::Machinegun));
    });
    peers.In(0, [&] { rifle->FireWeapon(true); });
    EXPECT_TRUE(UpperStates(10).count("RifleFire"));

    // Read on the owner and kept outside the lambda, because the checks on peer 1 derive the
    // expected animation speed and the waiting time from it.
    float reloadTime = 0;
    peers.In(0, [&] {
        reloadTime = rifle->GetReloadTime();
        rifle->Reload(0.0f);
    });
    EXPECT_TRUE(UpperStates(30).count("Reload"));
    peers.In(1, [&] {
        auto* body = dynamic_cast<kx_PlayerAnimations*>(Refs(1)->playerAnimations.Get());
        ASSERT_NE(body, nullptr);
        auto* held = dynamic_cast<kx_NetworkGun*>(body->CurrentNetworkGun());
        ASSERT_NE(held, nullptr) << "the body knows the model it holds";
        ASSERT_NE(held->LocalGun.Get(), nullptr);
        // The speed is inversely proportional to the reload time: a 4 s reload would need 0.5, a 1
        // s reload 2. The next check makes sure the same number also reached the animator
        // parameter.
        EXPECT_NEAR(body->CurrentReloadSpeed(), 2.0f / reloadTime, 1e-4f) << "the pose lasts the reload";
        EXPECT_NEAR(RemoteAnimator()->GetFloat("ReloadSpeed"), 2.0f / reloadTime, 1e-4f);
        // The hands let go of the weapon while it reloads.
        const engine::AnimatorIKState& arms = RemoteAnimator()->GetIKState(1);
        EXPECT_EQ(arms.goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionWeight, 0.0f);
        EXPECT_EQ(arms.goals[static_cast<int>(AvatarIKGoal::RightHand)].rotationWeight, 0.0f);
    });
    // The wait covers the whole reload plus half a second at 60 frames per second, so a 2 s reload
    // gives 150 frames. The 30 frames sampled above come on top of that.
    EXPECT_TRUE(UpperStates(static_cast<int>(reloadTime * 60) + 30).count("Hold")) << "back to holding after";
    peers.In(1, [&] {
        // Both values must return to 1 once the reload ends; otherwise the pose speed or the
        // loosened left hand would carry over into holding the weapon.
        EXPECT_FLOAT_EQ(RemoteAnimator()->GetFloat("ReloadSpeed"), 1.0f);
        EXPECT_FLOAT_EQ(
            RemoteAnimator()->GetIKState(1).goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionWeight,
            1.0f);
    });
}

TEST_F(BodyPeers, AimingRaisesTheRightHandToTheSightFrameByFrame) {
    peers.In(0, [&] {
        EventHub::RaiseMatchTimeStarted();
        kx_TouchHelper::RequireInstance()->SetisAim(true);
    });
    std::vector<float> weights;
    // One sample per frame, so the blend itself can be checked and not just its end value.
    for (int i = 0; i < 40; ++i) {
        peers.Step(1);
        peers.In(1, [&] {
            const auto& hand =
                RemoteAnimator()->GetIKState(1).goals[static_cast<int>(AvatarIKGoal::RightHand)];
            weights.push_back(hand.positionWeight);
            engine::Transform* head = RemoteAnimator()->GetBoneTransform(engine::HumanBodyBones::Head);
            auto* ik = dynamic_cast<kx_PlayerIK*>(Refs(1)->playerIK());
            ASSERT_NE(ik, nullptr);
            // Compared exactly: the goal is the sight offset carried through the head bone's
            // current transform, so it must be worked out from the same head pose the test reads.
            EXPECT_EQ(hand.position, head->TransformPoint(ik->AimSightPosition));
        });
    }
    ASSERT_FALSE(weights.empty());
    // After the first frame the weight is still exactly zero, so the raise starts from rest; 40
    // frames later it has settled at one half.
    EXPECT_EQ(weights.front(), 0.0f);
    EXPECT_FLOAT_EQ(weights.back(), 0.5f);
    for (std::size_t i = 1; i < weights.size(); ++i) {
        EXPECT_GE(weights[i], weights[i - 1]) << i;
        // A step may be at most 7/60, about 0.117, so going from 0 to 0.5 takes at least five
        // frames. A jump straight to the final weight would fail here.
        EXPECT_LE(weights[i] - weights[i - 1], 7.0f / 60.0f + 1e-4f) << i;
    }
}

// The owner publishes the point ahead of its view; the copy's head and right hand turn to it.
TEST_F(BodyPeers, TheCopyLooksWhereTheOwnerLooks) {
    peers.In(0, [] { EventHub::RaiseMatchTimeStarted(); });
    engine::ui::UiDriver ui(peers.Harness().World(0));
    const std::string pad = engine::Str(Zarn::Content::kTouchControlsName, "/", kTouchPadObjectName);
    peers.In(0, [&] { ASSERT_TRUE(ui.PointerDown(pad)); });
    // Fifteen moves of 20 units, with one frame after each, turn the view upwards gradually, as a
    // dragging finger would.
    for (int i = 0; i < 15; ++i) {
        peers.In(0, [&] { ui.PointerMoveBy({0, 20}); });  // the view looks up
        peers.Step(1);
    }
    peers.In(0, [&] { ui.PointerUp(); });
    // A further 60 frames give the copy time to catch up with the final look point before the two
    // peers are compared.
    peers.Step(60);

    engine::Vec3 published, eye;
    peers.In(0, [&] {
        engine::Transform* view = Refs(0)->firstPersonController->ZarnController()->headRoot.Get();
        eye = view->position();
        published = Refs(0)->playerIK()->HeadLookTarget()->position();
        // The published point lies on the owner's view ray, kLookAhead from the eye. Checking this
        // first means a later mismatch on peer 1 belongs to the copy.
        EXPECT_LT(engine::Vec3::Distance(published, eye + view->forward() * Zarn::Content::kLookAhead),
                  1e-3f);
    });
    EXPECT_GT(published.y - eye.y, 1.0f) << "looking up";
    peers.In(1, [&] {
        const engine::AnimatorIKState& base = RemoteAnimator()->GetIKState(0);
        // The copy may be off by 0.25 m, where the owner's own point had to match within a
        // millimetre.
        EXPECT_LT(engine::Vec3::Distance(base.lookAt.position, published), 0.25f);
        EXPECT_FLOAT_EQ(base.lookAt.weight, dynamic_cast<kx_PlayerIK*>(Refs(1)->playerIK())->Weight);
        engine::Transform* arm = RemoteAnimator()->GetBoneTransform(engine::HumanBodyBones::RightUpperArm);
        const auto& hand = RemoteAnimator()->GetIKState(1).goals[static_cast<int>(AvatarIKGoal::RightHand)];
        const engine::Vec3 pointing = hand.rotation * engine::Vec3::Forward();
        // A dot product of 0.999 allows about 2.6 degrees between the hand's forward axis and the
        // line from the upper arm to the look point.
        EXPECT_GT(engine::Vec3::Dot(pointing, (published - arm->position()).Normalized()), 0.999f);
    });
}

// The copy paces its own steps from the speed it receives; standing still it makes none.
TEST_F(BodyPeers, TheOtherPeerHearsTheCopyWalkFromItsOwnSteps) {
    // Goes through the whole play log on each call and keeps the footstep entries. The standing
    // check found none, so the later count holds just the walk's steps.
    auto copySteps = [&] {
        std::vector<engine::Vec3> at;
        peers.In(1, [&] {
            for (const auto& play : engine::World::Current()->Service<engine::AudioSystem>().PlayLog())
                if (play.source == Zarn::Content::kFootstepsName) at.push_back(play.position);
        });
        return at;
    };
    peers.In(0, [] { EventHub::RaiseMatchTimeStarted(); });
    peers.Step(60);
    EXPECT_TRUE(copySteps().empty()) << "standing";

    Walk();
    peers.Step(120);
    const std::vector<engine::Vec3> steps = copySteps();
    // Two seconds of walking at the walk pace, give or take the start.
    EXPECT_GE(steps.size(), 3u);
    EXPECT_LE(steps.size(), 6u);
    engine::Vec3 copy;
    peers.In(1, [&] { copy = Refs(1)->Transform()->position(); });
    ASSERT_FALSE(steps.empty());
    EXPECT_LT(engine::Vec3::Distance(steps.back(), copy), 1.0f) << "heard at the copy's feet";
}

// Killed while walking, the copy's limbs fly on with the walk it received, then go.
TEST_F(BodyPeers, TheCopysDeathDropsItsBodyAsARagdollOnTheOtherPeer) {
    // Taken before the death, since the body leaves the character's hierarchy and could not be
    // looked up through it afterwards. The reference also turns false once the object is
    // destroyed, which the last check relies on.
    engine::Ref<engine::GameObject> ragdollBody;
    peers.In(1, [&] { ragdollBody.Reset(Refs(1)->playerRagdoll->gameObject()); });
    peers.In(0, [] { EventHub::RaiseMatchTimeStarted(); });
    Walk();
    peers.Step(60);
    engine::Vec3 walk;
    // Recorded before the death, as the limbs are later compared with the speed the copy had while
    // alive.
    peers.In(1, [&] { walk = Refs(1)->playerAnimations->Velocity(); });
    ASSERT_GT(walk.Magnitude(), 1.0f) << "the copy walks";
    peers.In(0, [&] { peers.Health(0, 0)->Suicide(); });
    bool released = false;
    for (int i = 0; i < 10 && !released; ++i) {
        peers.Step(1);
        // Released means the body has no parent any more. The loop stops on the first such frame,
        // so the limb speeds are read before the fall has changed them much.
        peers.In(1, [&] { released = ragdollBody && !ragdollBody->transform()->parent(); });
    }
    ASSERT_TRUE(released);
    peers.In(1, [&] {
        EXPECT_TRUE(ragdollBody->activeInHierarchy());
        for (auto* limb : ragdollBody->GetComponentsInChildren<engine::Rigidbody>(true)) {
            SCOPED_TRACE(limb->gameObject()->name());
            EXPECT_FALSE(limb->isKinematic());
            const engine::Vec3 v = limb->velocity();
            // Height is left out on both sides because a falling limb gains vertical speed at
            // once.
            EXPECT_LT(engine::Vec3::Distance({v.x, 0, v.z}, {walk.x, 0, walk.z}), 0.1f) << "the walk carried";
        }
    });
    float removal = 0;
    peers.In(1, [&] { removal = kx_GameData::Instance()->PlayerRespawnTime; });
    // Waits the respawn time plus half a second of margin; a time of 5 s would give 330 frames.
    peers.Step(static_cast<int>(removal * 60) + 30);
    peers.In(1, [&] { EXPECT_FALSE(ragdollBody) << "removed after the respawn time"; });
}

}  // namespace
}  // namespace zarn::test
