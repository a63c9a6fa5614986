// The gun: cadence of a held machine gun, taps, fire modes, the firing flag, deviation and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventHub.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_ProjectileBase.h"
#include "tests/game/weapons/GunFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

using GunFireTest = GunTest;

// Tests draw a gun from the fixture and reach it by three roads: the touch fire button, which
// covers the path from input to shot, a direct FireWeapon call, or the functions that work out a
// bullet's deviation and placement. The fixture records the time of each shot in fired and each
// bullet asked for in pool->requests, so cadence, ammunition and pellets can be checked without
// real bullets. Where timing matters the frames are 5 ms long, because a shot can only fall on a
// frame.
TEST_F(GunFireTest, HeldMachineGunFiresEveryElevenHundredthsOfASecond) {
    kx_Gun* gun = Draw(MakeGun(GunType::Machinegun, 0.1f));
    Step(2, 0.005f);
    touch->OnFireButton(true);
    Step(400, 0.005f);  // two seconds
    // At 0.11 s a shot, two seconds hold about 18, so 17 leaves room for a late start.
    ASSERT_GE(fired->size(), 17u);
    // The gun was made with an interval of 0.1 s, yet shots come 0.11 s apart. The tolerance is
    // one 5 ms frame and a little for rounding.
    for (std::size_t i = 1; i < fired->size(); ++i)
        EXPECT_NEAR((*fired)[i] - (*fired)[i - 1], 0.11f, 0.0051f) << "shot " << i;
    EXPECT_EQ(gun->bulletsLeft(), 1000 - static_cast<int>(fired->size()));
    EXPECT_EQ(pool->requests.size(), fired->size());
    EXPECT_TRUE(gun->isFiring);

    // Letting go ends the firing state and the shots.
    touch->OnFireButton(false);
    // Counted after the release. The 0.2 s that follow would have room for another shot if the
    // button were still taken as held.
    const std::size_t shots = fired->size();
    Step(40, 0.005f);
    EXPECT_FALSE(gun->isFiring);
    EXPECT_EQ(fired->size(), shots);
}

TEST_F(GunFireTest, TapsFireOnPressOnlyAndNeverFireAMachineGun) {
    kx_Gun* machineGun = Draw(MakeGun(GunType::Machinegun, 0.1f));
    Step(2);
    machineGun->FireWeapon(false);  // the tap road alone
    EXPECT_TRUE(fired->empty());

    weapon->SetActive(false);
    kx_Gun* pistol = Draw(MakeGun(GunType::Pistol, 0.1f));
    Step(2);
    touch->OnFireButton(true);
    Step(1);
    EXPECT_EQ(fired->size(), 1u);
    EXPECT_TRUE(pistol->isFiring);
    // Half a second is five times the pistol's interval, so it is the missing new press that holds
    // back a second shot, not the cadence.
    Step(30);  // holding a pistol fires nothing more
    touch->OnFireButton(false);
    Step(1);
    EXPECT_EQ(fired->size(), 1u);
    EXPECT_FALSE(pistol->isFiring);
}

TEST_F(GunFireTest, FireModeSwitchFollowsTheAllowedModesAndFireTypesFollowTheMode) {
    struct Case {
        GunType from;
        bool canAuto, canSemi, canSingle;
        GunType to;
    };
    // The switch goes from Machinegun to Burst to Pistol and round again, skipping modes that are
    // not allowed: Burst without canSingle goes straight on to Machinegun. With only its own mode
    // allowed a gun stays as it is, and a sniper is outside the cycle even with all three allowed.
    const Case cases[] = {
        {GunType::Burst, true, true, true, GunType::Pistol},
        {GunType::Burst, true, true, false, GunType::Machinegun},
        {GunType::Burst, false, true, false, GunType::Burst},
        {GunType::Pistol, true, true, true, GunType::Machinegun},
        {GunType::Pistol, false, true, true, GunType::Burst},
        {GunType::Pistol, false, false, true, GunType::Pistol},
        {GunType::Machinegun, true, true, true, GunType::Burst},
        {GunType::Machinegun, true, false, true, GunType::Pistol},
        {GunType::Machinegun, true, false, false, GunType::Machinegun},
        {GunType::Sniper, true, true, true, GunType::Sniper},
    };
    kx_Gun* gun = MakeGun(GunType::Machinegun, 0.1f);
    for (const Case& c : cases) {
        gun->CanAuto = c.canAuto;
        gun->CanSemi = c.canSemi;
        gun->CanSingle = c.canSingle;
        // Set anew for each case, because the gun is shared and the switch before has changed its
        // type.
        gun->SetWeaponType(c.from);
        gun->SwitchFireMode();
        EXPECT_EQ(gun->WeaponType(), c.to)
            << EnumToString(c.from) << " " << c.canAuto << c.canSemi << c.canSingle;
    }

    // The full cycle with every mode allowed.
    gun->CanAuto = gun->CanSemi = gun->CanSingle = true;
    gun->SetWeaponType(GunType::Machinegun);
    std::vector<FireType> seen;
    for (int i = 0; i < 3; ++i) {
        gun->SwitchFireMode();
        seen.push_back(gun->GetFireType());
    }
    // Starting from Machinegun, the third switch is back at Auto, which closes the cycle.
    EXPECT_EQ(seen, (std::vector<FireType>{FireType::Semi, FireType::Single, FireType::Auto}));

    const std::pair<GunType, FireType> types[] = {
        {GunType::Machinegun, FireType::Auto}, {GunType::Burst, FireType::Semi},
        {GunType::Knife, FireType::Undefined}, {GunType::Pistol, FireType::Single},
        {GunType::Shotgun, FireType::Single},  {GunType::Sniper, FireType::Single},
        {GunType::Grenade, FireType::Single},  {GunType::Launcher, FireType::Single},
    };
    for (auto [type, fireType] : types) {
        gun->SetWeaponType(type);
        EXPECT_EQ(gun->GetFireType(), fireType) << EnumToString(type);
    }
}

TEST_F(GunFireTest, SniperDeviationIsThreeTimesSpreadAndLimitUnlessAiming) {
    kx_Gun* gun = Draw(MakeGun(GunType::Sniper, 1.0f));
    gun->spread = 1.0f;
    gun->spreadMinMax = {0.5f, 2.0f};
    // Returns the largest sideways or upward deviation in 2000 bullets, to be held against the
    // bound. The forward part must stay 1 in each of them, as the other two are offsets beside it.
    auto widest = [&](bool aiming) {
        gun->isAiming = aiming;
        float widest = 0;
        for (int i = 0; i < 2000; ++i) {
            gun->BuildBulletData();
            widest = std::fmax(widest, std::fmax(std::fabs(gun->BulletSettings.Deviation.x),
                                                 std::fabs(gun->BulletSettings.Deviation.y)));
            EXPECT_FLOAT_EQ(gun->BulletSettings.Deviation.z, 1.0f);
        }
        return widest;
    };
    // Without aiming, spread and limit are both tripled: 3 x 1 times 3 x 2 gives 18, nine times
    // the aimed bound of 1 x 2.
    const float unaimed = widest(false);  // bound 3 x spread x 3 x limit = 18
    EXPECT_LE(unaimed, 18.0f);
    // The lower limit matters as much as the upper one: a sniper that missed one of the two
    // factors would stay within 6 and still pass the check above.
    EXPECT_GT(unaimed, 16.0f);
    const float aimed = widest(true);  // bound spread x limit = 2
    EXPECT_LE(aimed, 2.0f);
    EXPECT_GT(aimed, 1.8f);
}

TEST_F(GunFireTest, ShotgunShotSpendsOneRoundOnAllItsPelletsEachWithItsOwnDeviation) {
    kx_Gun* gun = Draw(MakeGun(GunType::Shotgun, 0.8f));
    gun->spread = 1.0f;
    Step(2);
    gun->FireWeapon(false);
    // Ten pellets make ten pool requests, but the magazine goes down from 1000 to 999.
    ASSERT_EQ(pool->requests.size(), 10u);
    EXPECT_EQ(gun->bulletsLeft(), 999);
    // Each bullet keeps the record it was given, not the gun's next one.
    std::vector<float> xs;
    // Reads the record each projectile received. If they all shared the gun's BulletSettings, the
    // ten values would equal the last pellet's.
    for (const auto& request : pool->requests) xs.push_back(request.projectile->shots.at(0).Deviation.x);
    std::sort(xs.begin(), xs.end());
    // Sorting puts equal values next to each other, so finding no equal neighbours means that all
    // ten differ.
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end());
}

TEST_F(GunFireTest, BulletPlacementStartsAtTheCameraInsideWallsAndAimsAtNearHits) {
    kx_Gun* gun = Draw(MakeGun(GunType::Machinegun, 0.1f));
    Step(1);
    // Open space: from the muzzle, facing the holder, aimed 100 m ahead of the camera.
    BulletPlacement open = gun->GetBulletPosition();
    EXPECT_TRUE(Vec3::Distance(open.Position, muzzle->transform()->position()) < 1e-4f);
    EXPECT_TRUE(Vec3::Distance(open.AimPoint, Vec3(0, 0, 100)) < 1e-3f);

    // A box around the muzzle: the bullet starts at the camera.
    engine::GameObject* wall = world().CreateGameObject("Wall");
    // The box spans 0.1 to 0.3 in x, so it encloses the muzzle but stays clear of the camera's
    // centre line at x 0. Only the starting point is affected, not the aim.
    wall->transform()->SetPosition({0.2f, -0.2f, 0.55f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    // No physics step runs between moving a collider and asking for the placement, so the new
    // position has to be handed to the physics queries by hand.
    engine::Physics::SyncTransforms();
    EXPECT_TRUE(Vec3::Distance(gun->GetBulletPosition().Position, Vec3::Zero()) < 1e-4f);
    // Removed at once, as no frame passes before the next placement is asked for and the box would
    // still surround the muzzle.
    world().DestroyImmediate(wall);

    // A target 3 m ahead: aimed at directly, from the camera.
    engine::GameObject* target = world().CreateGameObject("Target");
    // The cube is 1 m deep, so a centre at 3.5 puts its near face at 3, the expected aim point.
    // Further down, 20.5 gives 20 in the same way.
    target->transform()->SetPosition({0, 0, 3.5f});
    target->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    engine::Physics::SyncTransforms();
    BulletPlacement near = gun->GetBulletPosition();
    EXPECT_TRUE(Vec3::Distance(near.Position, Vec3::Zero()) < 1e-4f);
    EXPECT_NEAR(near.AimPoint.z, 3.0f, 1e-3f);

    // Beyond 5 m and aiming: still from the muzzle, but turned towards the hit.
    target->transform()->SetPosition({0, 0, 20.5f});
    engine::Physics::SyncTransforms();
    gun->isAiming = true;
    BulletPlacement aimed = gun->GetBulletPosition();
    EXPECT_TRUE(Vec3::Distance(aimed.Position, muzzle->transform()->position()) < 1e-4f);
    EXPECT_NEAR(aimed.AimPoint.z, 20.0f, 1e-3f);
    const Vec3 facing = aimed.Rotation * Vec3::Forward();
    const Vec3 wanted = (aimed.AimPoint - aimed.Position).Normalized();
    // A dot product above 0.9999 allows less than one degree between the bullet's facing and the
    // line from muzzle to hit.
    EXPECT_GT(Vec3::Dot(facing, wanted), 0.9999f);
}

}  // namespace
}  // namespace zarn::test
