// The shipped character's hit boxes: its own shots pass through them, and they crouch with the capsule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/HumanCharacter.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/kx_HitBoxManager.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_Bullet.h"
#include "tests/game/player/FakeHealth.h"
#include "tests/game/player/PlayerHealthFixture.h"
#include "tests/game/player/ShippedMatchFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Checks that the shipped character's bullets pass its own hit boxes, that the boxes follow the
// capsule when it crouches, and that a hit carries the shooter's network record. FireFromTheEye
// fills a pooled bullet and Step lets it fly; results are read from the health, the damage events
// or a recording target. SpawnLocal has to come before FireFromTheEye and HitBox, since both start
// from the spawned character. The peer test uses HealthPeers instead and measures the head box on
// each peer's copy.
class ShippedHitBoxesTest : public ShippedMatchTest {
protected:
    void SetUp() override {
        ShippedMatchTest::SetUp();
        // Protection could hide a self-inflicted hit and regeneration could heal it, and either
        // would leave the health at 100.
        NoProtectionNoRegeneration(*kx_GameData::Instance());
        EventHub::LocalPlayerDamaged().Add([this](int d) { damaged.push_back(d); });
    }

    // A pooled bullet from the player camera, pitched down by `pitch` degrees, filled as the local
    // player's gun fills its shots.
    kx_Bullet* FireFromTheEye(float pitch) {
        engine::Transform* eye = references->PlayerCameraTransform();
        // The yaw comes from the character and only the pitch from the caller, so the shot goes
        // straight ahead whichever way the spawn point faces.
        const engine::Quat aim = engine::Quat::Euler(pitch, character->transform()->eulerAngles().y, 0.0f);
        engine::GameObject* object =
            kx_ObjectPoolingBase::Instance()->Instantiate("bullet", eye->position(), aim);
        if (!object) return nullptr;
        ShotParams shot;
        shot.Damage = 24;
        shot.Speed = 200;
        shot.WeaponID = 0;
        shot.WeaponName = kx_GameData::Instance()->GetWeapon(0)->Name;
        // The origin is the character's position, while the bullet itself starts at the eye.
        shot.Origin = character->transform()->position();
        shot.IgnoreLocalPlayer = true;
        shot.Shooter = kx_GameManager::Instance()->LocalActor();
        shot.ActorViewID = references->ViewID();
        auto* bullet = object->GetComponent<kx_Bullet>();
        bullet->InitProjectile(shot);
        return bullet;
    }

    // The name must exist under the hit box container, as neither look-up is checked for null.
    engine::Transform* HitBox(std::string_view name) {
        return character->transform()
            ->Find(std::string(Zarn::Content::kHitBoxesName))
            ->Find(std::string(name));
    }

    std::vector<int> damaged;
};

TEST_F(ShippedHitBoxesTest, AShotDownAtTheFloorNearbyNeverHitsTheShootersOwnHitBoxes) {
    ASSERT_TRUE(SpawnLocal());
    // From the eye at 1.6 m, 35 degrees down meets the floor 2.3 m ahead; 80 degrees right at the feet.
    for (float pitch : {35.0f, 45.0f, 60.0f, 80.0f, 89.0f}) {
        SCOPED_TRACE(pitch);
        // The steeper the pitch, the closer the path runs to the shooter's body: from 1.6 m, 80
        // degrees meets the floor 1.6 / tan 80 = 0.28 m ahead, and 89 degrees about 0.03 m.
        kx_Bullet* bullet = FireFromTheEye(pitch);
        ASSERT_NE(bullet, nullptr);
        Step(20);
        // It went on to the floor: a bullet that hit something is back in the pool.
        EXPECT_FALSE(bullet->gameObject()->activeSelf());
        EXPECT_EQ(health->GetHealth(), 100);
        // The list is not cleared between pitches, so a single hit would fail this check for the
        // remaining ones too.
        EXPECT_TRUE(damaged.empty());
    }
    EXPECT_FALSE(health->IsDeath());
}

TEST_F(ShippedHitBoxesTest, TheHitBoxesCrouchWithTheCapsuleAndStandUpWithIt) {
    ASSERT_TRUE(SpawnLocal());
    engine::CharacterController* capsule = references->characterController.Get();
    // Read before the crouch, because it is the divisor of the scale below.
    const float standing = capsule->height();
    struct Box {
        const char* name;
        float standingY;
    };
    // Heights are stored relative to the feet, so the comparison does not depend on where the
    // character stands.
    std::vector<Box> boxes;
    for (const char* name : {"Head", "Spine", "LeftUpperLeg", "RightLowerLeg"})
        boxes.push_back({name, HitBox(name)->position().y - Feet().y});

    ASSERT_TRUE(Press(Zarn::Content::kCrouchButtonName));
    Step(30);  // the crouch blend takes a quarter of a second
    ASSERT_EQ(controller->State(), PlayerState::Crouching);
    // Box heights shrink in the same ratio as the capsule. With 1.4 m crouched and 1.8 m standing
    // the ratio is 0.778, which takes the head from 1.65 m to 1.28 m.
    const float scale = controller->crouchHeight / standing;
    EXPECT_NEAR(capsule->height(), controller->crouchHeight, 1e-4f);
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_NEAR(HitBox(box.name)->position().y - Feet().y, box.standingY * scale, 1e-3f);
    }
    // 1.65 m standing, 1.28 m crouched: a shot at head height passes over a crouching head.
    EXPECT_LT(HitBox("Head")->position().y - Feet().y + 0.15f, 1.5f);

    // The button toggles, so a second press stands the character up and each box must return to
    // its stored height.
    ASSERT_TRUE(Press(Zarn::Content::kCrouchButtonName));
    Step(30);
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_NEAR(HitBox(box.name)->position().y - Feet().y, box.standingY, 1e-3f);
    }
}

TEST_F(ShippedHitBoxesTest, TheLocalPlayersShotCarriesItsNetworkPlayerRecordToWhatItHits) {
    // There is no local player until the spawn, which then makes this hub the one returned.
    EXPECT_EQ(kx_PlayerReferences::LocalPlayer(), nullptr);
    ASSERT_TRUE(SpawnLocal());
    EXPECT_EQ(kx_PlayerReferences::LocalPlayer(), references);

    // A stand-in body part 2 m ahead at eye height.
    engine::Transform* eye = references->PlayerCameraTransform();
    engine::GameObject* target = world().CreateGameObject("Target");
    auto* recorder = target->AddComponent<FakeHealth>();
    auto* boxes = target->AddComponent<kx_HitBoxManager>();
    boxes->healthManager.Reset(recorder);
    engine::GameObject* part = world().CreateGameObject("Spine");
    part->transform()->SetParent(target->transform(), false);
    // The world position is set after parenting, so the part lands in the line of fire wherever
    // its parent is.
    part->transform()->SetPosition(eye->position() + character->transform()->forward() * 2.0f);
    part->SetTag(std::string(Zarn::Content::kBodyPartTag));
    auto* collider = part->AddComponent<engine::SphereCollider>();
    // The bullet has to register a trigger collider as a hit.
    collider->SetIsTrigger(true);
    boxes->AddHitBox(engine::HumanBodyBones::Spine, collider);

    FireFromTheEye(0.0f);
    Step(10);
    // Exactly one hit is expected, and the assertion also guards the access to the first element
    // below.
    ASSERT_EQ(recorder->hits.size(), 1u);
    const DamageInfo& hit = recorder->hits[0];
    ASSERT_TRUE(hit.SenderNetPlayer.has_value());
    EXPECT_EQ(hit.SenderNetPlayer->actorNumber, Local()->actorNumber);
    EXPECT_EQ(hit.SenderNetPlayer->nickName, Local()->nickName);
    EXPECT_EQ(hit.SenderName, Local()->nickName);
    EXPECT_EQ(hit.Sender, kx_GameManager::Instance()->LocalActor());
}

// Shots are judged on the attacker's copy: the owner's crouch reaches the other peer's hit boxes.
TEST(ShippedHitBoxesPeers, TheOwnersCrouchLowersTheHitBoxesOfEveryCopy) {
    HealthPeers peers(2, [](kx_GameData& data) { data.SpawnProtectedTime = 0; });
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    peers.Step(30);
    // The viewer selects whose copy of peer 0's character is measured. Height is taken from that
    // copy's own root, so a lag in its position does not count.
    auto headHeight = [&](int viewer) {
        engine::GameObject* copy = peers.Character(viewer, 0);
        engine::Transform* head =
            copy->transform()->Find(std::string(Zarn::Content::kHitBoxesName))->Find("Head");
        return head->position().y - copy->transform()->position().y;
    };
    const float standing = headHeight(1);
    EXPECT_NEAR(headHeight(0), standing, 1e-3f);

    // Only the owner presses the button; peer 1 can learn of the crouch only over the network.
    peers.In(0, [] { kx_TouchHelper::Instance()->OnCrouchButtonClicked(); });
    peers.Step(60);
    // The capsule's crouched height over its standing height, applied to the head height measured
    // before the crouch.
    const float crouched = standing * 1.4f / 1.8f;
    EXPECT_NEAR(headHeight(0), crouched, 1e-3f);
    EXPECT_NEAR(headHeight(1), crouched, 1e-3f);

    peers.In(0, [] { kx_TouchHelper::Instance()->OnCrouchButtonClicked(); });
    peers.Step(60);
    EXPECT_NEAR(headHeight(1), standing, 1e-3f);
}

}  // namespace
}  // namespace zarn::test
