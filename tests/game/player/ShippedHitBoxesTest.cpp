// The shipped character's hit boxes: its own shots pass through them, and they crouch with the capsule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/HumanCharacter.h"
#include "game/weapons/kx_Bullet.h"
#include "tests/game/player/ShippedMatchFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

class ShippedHitBoxesTest : public ShippedMatchTest {
protected:
    void SetUp() override {
        ShippedMatchTest::SetUp();
        kx_GameData::Instance()->SpawnProtectedTime = 0;
        kx_GameData::Instance()->HealthRegeneration = false;
        EventHub::LocalPlayerDamaged().Add([this](int d) { damaged.push_back(d); });
    }

    // A pooled bullet from the player camera, pitched down by `pitch` degrees, filled as the local
    // player's gun fills its shots.
    kx_Bullet* FireFromTheEye(float pitch) {
        engine::Transform* eye = references->PlayerCameraTransform();
        const engine::Quat aim = engine::Quat::Euler(pitch, character->transform()->eulerAngles().y, 0.0f);
        engine::GameObject* object =
            kx_ObjectPoolingBase::Instance()->Instantiate("bullet", eye->position(), aim);
        if (!object) return nullptr;
        ShotParams shot;
        shot.Damage = 24;
        shot.Speed = 200;
        shot.WeaponID = 0;
        shot.WeaponName = kx_GameData::Instance()->GetWeapon(0)->Name;
        shot.Origin = character->transform()->position();
        shot.IgnoreLocalPlayer = true;
        shot.Shooter = kx_GameManager::Instance()->LocalActor();
        shot.ActorViewID = references->ViewID();
        auto* bullet = object->GetComponent<kx_Bullet>();
        bullet->InitProjectile(shot);
        return bullet;
    }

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
        kx_Bullet* bullet = FireFromTheEye(pitch);
        ASSERT_NE(bullet, nullptr);
        Step(20);
        // It went on to the floor: a bullet that hit something is back in the pool.
        EXPECT_FALSE(bullet->gameObject()->activeSelf());
        EXPECT_EQ(health->GetHealth(), 100);
        EXPECT_TRUE(damaged.empty());
    }
    EXPECT_FALSE(health->IsDeath());
}

}  // namespace
}  // namespace zarn::test
