// The match scene's bullet-hole ring: holes take their look from the surface's tag, the oldest hole
// is reused, a hole lost with its surface is made again, and nothing is made with decals off.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_UpdateManager.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_BulletDecal.h"
#include "game/weapons/kx_BulletDecalManager.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// The manager and the decal templates are the real ones. Most tests feed the manager raycast hits
// by hand, and one lets a fired bullet do it.
class BulletDecalTest : public EngineTest {
protected:
    void SetUp() override {
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        Zarn::Content::RegisterWeaponTemplates(world());
    }
    // `ring` is the number of slots. It has to be set between building the manager and the Step,
    // which lets the manager start with it.
    kx_BulletDecalManager* Manager(int ring) {
        Zarn::Content::BuildBulletDecals(world());
        auto* manager = engine::FindObjectOfType<kx_BulletDecalManager>();
        manager->maxDecalInstances = ring;
        Step();
        return manager;
    }
    // The wall is 0.2 thick, so the face towards the rays lies 0.1 in front of its centre. The tag
    // is what decides the look of a hole.
    engine::GameObject* Wall(const std::string& tag, const Vec3& at) {
        engine::GameObject* wall = world().CreateGameObject(tag + " Wall");
        wall->SetTag(tag);
        wall->transform()->SetPosition(at);
        wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
        return wall;
    }
    // The hit of a ray straight at the wall's face.
    engine::RaycastHit Hit(engine::GameObject* wall) {
        // The ray starts 3 in front of the centre and meets the face after 2.9, within its length
        // of 5.
        engine::RaycastHit hit;
        const Vec3 from = wall->transform()->position() + Vec3(0, 0, -3);
        EXPECT_TRUE(engine::Physics::Raycast(from, Vec3(0, 0, 1), hit, 5));
        return hit;
    }
    // Gives an empty name if the decal has no renderer or no material, so a comparison fails with
    // a readable message instead of crashing.
    static std::string MaterialOf(kx_BulletDecalBase* decal) {
        auto* renderer = decal->GetComponent<engine::Renderer>();
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->name() : std::string();
    }
};

TEST_F(BulletDecalTest, EachSurfaceTagGetsItsOwnLookAndAnUnknownTagTheGenericOne) {
    kx_BulletDecalManager* manager = Manager(10);
    struct Case {
        std::string tag;
        // Only the start of the name is compared, because material names carry a number after it,
        // as in "decal_wood_1".
        std::string materialPrefix;
    };
    const Case cases[] = {{"Metal", "decal_metal"},
                          {"Wood", "decal_wood"},
                          {"Concrete", "decal_concrete"},
                          {"Glass", "decal_generic"},
                          {"Untagged", "decal_generic"}};
    float x = -8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The walls stand at x = -5, -2, 1, 4 and 7. Being 2 wide, they leave gaps of 1, so each
        // ray meets its own wall.
        engine::GameObject* wall = Wall(c.tag, {x += 3, 1, 0});
        manager->InstanceDecal(Hit(wall));
        // Cursor() is the slot filled last, so this is the hole just made.
        kx_BulletDecalBase* decal = manager->Slot(manager->Cursor());
        ASSERT_NE(decal, nullptr);
        EXPECT_TRUE(decal->gameObject()->activeSelf());
        EXPECT_EQ(MaterialOf(decal).rfind(c.materialPrefix, 0), 0u) << MaterialOf(decal);
        // A hole is a child of its surface, so it moves with the surface and is also destroyed
        // with it.
        EXPECT_EQ(decal->transform()->parent(), wall->transform());
        EXPECT_NEAR(decal->transform()->position().z, -0.1f, 1e-3f);  // on the face the ray met
    }
}

// The ring has three slots and the cursor wraps around. The steps build on each other: fill the
// ring, wrap once, lose a hole with its wall, then go around again.
TEST_F(BulletDecalTest, TheRingReusesItsOldestHoleRemakesALostOneAndTakesHolesBack) {
    kx_BulletDecalManager* manager = Manager(3);
    engine::GameObject* metal = Wall("Metal", {0, 1, 0});
    engine::GameObject* wood = Wall("Wood", {4, 1, 0});
    for (int i = 0; i < 3; ++i) manager->InstanceDecal(Hit(metal));
    kx_BulletDecalBase* first = manager->Slot(0);
    manager->InstanceDecal(Hit(wood));  // the fourth hole takes the first one off the metal
    EXPECT_EQ(manager->Cursor(), 0);
    // The same object moves to the new wall and changes its material; no fourth decal is created.
    EXPECT_EQ(manager->Slot(0), first);
    EXPECT_EQ(first->transform()->parent(), wood->transform());
    EXPECT_EQ(MaterialOf(first), "decal_wood_1");

    // The wood goes and takes its hole with it: that slot gets a new decal on its next turn.
    world().Destroy(wood);
    // The wall and its child decal are gone after this step, and the slot must then read as null
    // rather than point to a dead object.
    Step();
    EXPECT_EQ(manager->Slot(0), nullptr);
    // The cursor stands at 0, so these three go to slots 1, 2 and 0. It takes all three to reach
    // the lost slot, where a new decal is made.
    for (int i = 0; i < 3; ++i) manager->InstanceDecal(Hit(metal));
    ASSERT_NE(manager->Slot(0), nullptr);
    EXPECT_EQ(manager->Slot(0)->transform()->parent(), metal->transform());

    // Handed back, a hole waits inactive under the manager.
    kx_BulletDecalBase* back = manager->Slot(1);
    back->BackToOrigin();
    EXPECT_EQ(back->transform()->parent(), manager->transform());
    EXPECT_FALSE(back->gameObject()->activeSelf());
}

// Covers the whole way from a launched bullet to the hole: the bullet finds the manager in the
// scene by itself, as the test never passes it along.
TEST_F(BulletDecalTest, ABulletThatHitsAWallLeavesAHoleThroughTheScenesManager) {
    kx_BulletDecalManager* manager = Manager(5);
    Zarn::Content::BuildObjectPool(world());
    Step();
    engine::GameObject* wall = Wall("Metal", {0, 1, 4});
    engine::GameObject* object =
        world().resources().Instantiate(Zarn::Content::kBulletTemplate, Vec3(0, 1, 0));
    ShotParams shot;
    shot.Speed = 100;
    shot.Deviation = Vec3(0, 0, 1);
    object->GetComponent<kx_Bullet>()->InitProjectile(shot);
    // At 100 m/s the wall's face at z = 3.9 is reached within the first few of these ten steps.
    Step(10);
    // The first hole goes into slot 0. The assert protects the reads below, which would follow an
    // empty slot if the bullet had missed.
    ASSERT_EQ(manager->Cursor(), 0);
    EXPECT_EQ(manager->Slot(0)->transform()->parent(), wall->transform());
    EXPECT_EQ(MaterialOf(manager->Slot(0)), "decal_metal_1");
}

TEST_F(BulletDecalTest, WithDecalsOffNoHoleIsEverMade) {
    ASSERT_NE(kx_GameData::Instance(), nullptr);
    // Switched off before the manager is built and started, so the manager never sees the setting
    // turned on.
    kx_GameData::Instance()->bulletDecals = false;
    Zarn::Content::BuildBulletDecals(world());
    auto* manager = engine::FindObjectOfType<kx_BulletDecalManager>();
    Step();
    // The hit is a real one on a tagged wall that would leave a hole with decals on, so the
    // setting alone is what prevents it.
    manager->InstanceDecal(Hit(Wall("Metal", {0, 1, 0})));
    EXPECT_FALSE(manager->DecalsEnabled());
    EXPECT_TRUE(engine::FindObjectsOfType<kx_BulletDecal>(true).empty());
}

}  // namespace
}  // namespace zarn::test
