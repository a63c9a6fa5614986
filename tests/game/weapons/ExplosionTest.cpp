// The blast's falloff and push by distance, its removal, the push it gives a loose body, and the
// launcher shell's arming.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "game/core/MapLayout.h"
#include "game/core/kx_UpdateManager.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_DamageArea.h"
#include "game/weapons/kx_ExplosionDamage.h"
#include "game/weapons/kx_ExplosionPoint.h"
#include "game/weapons/kx_GrenadeLauncherProjectile.h"
#include "game/weapons/kx_Projectile.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Checks the falloff functions on plain numbers first, then lets shipped projectiles and blasts
// run in a small world with a floor and loose crates. The world tests spawn a template, usually
// hand it a ShotParams through its init call, and step frames until it has burst or gone. They
// hold engine::Ref handles to spawned objects, because these turn false once the object is
// destroyed. The last test goes from map JSON to MapLayout to the hazard points built in the
// world.
struct FalloffCase {
    float distance;
    int damage;  // of 100 within 10 m
    float push;  // of 20 within 10 m
};

TEST(ExplosionFalloffTest, DamageAndPushFallLinearlyToNothingAtTheRadius) {
    // Damage drops its fraction while push keeps it: at 4.99 of 10 m the share is 0.501, giving 50
    // damage but 10.02 push. At 9.99 m the damage is already 0 though a push of 0.02 remains. A
    // negative distance counts as 0.
    const FalloffCase cases[] = {
        {0.0f, 100, 20.0f}, {2.5f, 75, 15.0f}, {4.99f, 50, 10.02f}, {9.99f, 0, 0.02f},
        {10.0f, 0, 0.0f},   {25.0f, 0, 0.0f},  {-1.0f, 100, 20.0f},
    };
    for (const FalloffCase& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(kx_ExplosionDamage::DamageAt(100, 10, c.distance), c.damage);
        EXPECT_NEAR(kx_ExplosionDamage::PushAt(20, 10, c.distance), c.push, 1e-3f);
    }
    // A fractional damage never rounds up past the whole damage; a blast without a radius hurts nobody.
    EXPECT_EQ(kx_ExplosionDamage::DamageAt(50.9f, 10, 0), 50);
    // With both radius and distance zero a plain falloff would divide zero by zero, so the radius
    // has to be handled before the division.
    EXPECT_EQ(kx_ExplosionDamage::DamageAt(100, 0, 0), 0);
    EXPECT_EQ(kx_ExplosionDamage::PushAt(20, 0, 0), 0.0f);
}

class ExplosionWorldTest : public EngineTest {
protected:
    void SetUp() override {
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        Zarn::Content::RegisterWeaponTemplates(world());
        engine::GameObject* floor = world().CreateGameObject("Floor");
        // The slab is 1 m thick and centred at -0.5, which puts its top at height 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }
    // A crate is 0.5 m high, so one placed at height 0.25 rests on the floor without falling or
    // overlapping it.
    engine::GameObject* Crate(const Vec3& at) {
        engine::GameObject* crate = world().CreateGameObject("Crate");
        crate->transform()->SetPosition(at);
        crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        crate->AddComponent<engine::Rigidbody>()->SetMass(1.0f);
        return crate;
    }
};

TEST_F(ExplosionWorldTest, AShippedBlastPushesALooseBodyAwayAndLeavesAfterHalfItsTime) {
    engine::GameObject* near = Crate({2, 0.25f, 0});
    engine::GameObject* far = Crate({-12, 0.25f, 0});
    // The crates must be at rest before the blast, or the velocities read later would include
    // their settling.
    Step(30);  // settle on the floor
    engine::GameObject* blast =
        world().resources().Instantiate(Zarn::Content::kGrenadeExplosionTemplate, Vec3(0, 0.25f, 0));
    ASSERT_NE(blast, nullptr);
    ShotParams shot;
    shot.Damage = 80;
    blast->GetComponent<kx_ExplosionDamage>()->InitExplosion(shot, nullptr);
    engine::Ref<engine::GameObject> alive(blast);
    Step(10);
    EXPECT_GT(near->GetComponent<engine::Rigidbody>()->velocity().x, 0.5f);
    EXPECT_NEAR(far->GetComponent<engine::Rigidbody>()->velocity().x, 0.0f, 1e-3f);
    EXPECT_TRUE(alive);
    // 100 frames, 1.67 s, have now passed since the blast was created, just beyond the 1.5 s at
    // which it leaves.
    Step(90);  // 1.5 s: half of the blast's time
    EXPECT_FALSE(alive);
}

TEST_F(ExplosionWorldTest, AnUninitialisedBlastWarnsDealsNothingAndStillLeaves) {
    // This crate is nearer than the 2 m at which an initialised blast pushes one, so its stillness
    // comes from the missing InitExplosion call and not from distance.
    engine::GameObject* crate = Crate({1, 0.25f, 0});
    Step(30);
    engine::Ref<engine::GameObject> blast(
        world().resources().Instantiate(Zarn::Content::kGrenadeExplosionTemplate, Vec3(0, 0.25f, 0)));
    Step(5);
    EXPECT_TRUE(log().Contains(kExplosionNotInitializedLog));
    EXPECT_NEAR(crate->GetComponent<engine::Rigidbody>()->velocity().x, 0.0f, 1e-3f);
    Step(120);
    EXPECT_FALSE(blast);
}

TEST_F(ExplosionWorldTest, ATimerGrenadeBurstsOnItsThirdTickAndOnlyOnce) {
    engine::GameObject* grenade =
        world().resources().Instantiate(Zarn::Content::kHandGrenadeTemplate, Vec3(0, 0.2f, 0));
    ASSERT_NE(grenade, nullptr);
    ShotParams shot;
    shot.Damage = 100;
    grenade->GetComponent<kx_Projectile>()->InitProjectile(shot);
    engine::Ref<engine::GameObject> thrown(grenade);
    // Released 0.2 m up, the grenade has long been on the floor by now, so touching the ground
    // does not set it off. Frames 170 and 185 lie on either side of the three-second burst.
    Step(170);  // 2.83 s
    EXPECT_TRUE(thrown);
    // A spawned blast can be looked up by its template's name, which is how the test tells whether
    // the grenade has burst.
    EXPECT_EQ(world().FindByName(std::string(Zarn::Content::kGrenadeExplosionTemplate)), nullptr);
    Step(15);  // past 3 s
    EXPECT_FALSE(thrown);
    EXPECT_NE(world().FindByName(std::string(Zarn::Content::kGrenadeExplosionTemplate)), nullptr);
}

TEST_F(ExplosionWorldTest, ALauncherShellArmsOnEnableAndExplodesAtItsFirstCountingContactOnly) {
    engine::GameObject* shell = world().resources().Instantiate(
        Zarn::Content::kLauncherGrenadeTemplate, Vec3(0, 3, 0), engine::Quat::LookRotation(Vec3(0, -1, 0)));
    ASSERT_NE(shell, nullptr);
    auto* projectile = shell->GetComponent<kx_GrenadeLauncherProjectile>();
    // Checked before InitProjectile, since enabling alone has to arm the shell.
    ASSERT_TRUE(projectile->Armed());

    ShotParams replica;
    replica.IsReplica = true;
    replica.ImpactForce = 4;  // the launcher's radius
    replica.Speed = 2;
    projectile->InitProjectile(replica);
    EXPECT_EQ(projectile->ExplosionRadius(), 4.0f);
    // A replica starts inside the shooter's body: its first moment's contacts do not count.
    EXPECT_FALSE(projectile->Counts(nullptr, 0.004f));
    // The two ages, 4 ms and 6 ms, enclose the moment from which a replica's contacts begin to
    // count.
    EXPECT_TRUE(projectile->Counts(nullptr, 0.006f));

    engine::Ref<engine::GameObject> alive(shell);
    // Stops at the frame the shell disappears, while its blast still exists to be counted; a fixed
    // long wait could outlast the blast as well. The 120 frames only bound the wait if the shell
    // never bursts.
    for (int frame = 0; frame < 120 && alive; ++frame) Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(world().FindObjectsOfType<kx_ExplosionDamage>().size(), 1u);
}

TEST_F(ExplosionWorldTest, AFireBombIgnoresOtherProjectilesAndBurstsOnTheGroundIntoAnOwnerlessFire) {
    engine::GameObject* shell = world().CreateGameObject("Shell");
    // The tag is what makes the bomb ignore this box, which is otherwise an ordinary collider with
    // its top at 1 m, right under the first bomb.
    shell->SetTag(std::string(kProjectileTag));
    shell->transform()->SetPosition({3, 0.5f, 0});
    shell->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto drop = [&](const Vec3& at) {
        engine::GameObject* bomb = world().resources().Instantiate(Zarn::Content::kFireBombTemplate, at);
        bomb->GetComponent<kx_Projectile>()->InitProjectile(ShotParams{});  // no shooter
        return engine::Ref<engine::GameObject>(bomb);
    };
    auto onShell = drop({3, 1.5f, 0});
    auto onGround = drop({-3, 1.0f, 0});
    Step(90);
    EXPECT_TRUE(onShell);
    EXPECT_FALSE(onGround);
    const auto areas = world().FindObjectsOfType<kx_DamageArea>();
    ASSERT_EQ(areas.size(), 1u);
    // The position ties the one fire to the bomb dropped on the ground at x -3 and not to the one
    // lying on the box at x 3.
    EXPECT_NEAR(areas[0]->transform()->position().x, -3.0f, 0.1f);
    EXPECT_FALSE(areas[0]->HasOwner());
}

TEST_F(ExplosionWorldTest, AMapsHazardsNeedAPlaceAndAPositiveIntervalAndEachBecomesAPoint) {
    auto map = MapLayout::FromJson(nlohmann::json::parse(R"({
        "name": "Hazards",
        "explosions": [{"position": [1, 0, 2], "interval": 10}, {"position": [1, 0]},
                       {"position": [0, 0, 0], "interval": 0}, {"position": [3, 0, 4]}]
    })"));
    ASSERT_NE(map, nullptr);
    // The second entry has only two coordinates and the third an interval of 0. Both are dropped
    // with a warning each, and the other two entries still load.
    ASSERT_EQ(map->explosions.size(), 2u);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 2);
    Zarn::Content::BuildLevelExplosions(world(), *map);
    const auto points = world().FindObjectsOfType<kx_ExplosionPoint>();
    ASSERT_EQ(points.size(), 2u);
    // The intervals are added up so that the check does not depend on the order in which the
    // points are found.
    EXPECT_FLOAT_EQ(points[0]->interval + points[1]->interval, 10.0f + 30.0f);  // 30 s unless given
}

}  // namespace
}  // namespace zarn::test
