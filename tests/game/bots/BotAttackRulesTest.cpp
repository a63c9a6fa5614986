// The bots' pure combat rules: the accuracy spread, the grenade launch velocity, the grenade decision
// and the admission of a received hit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "game/bots/kx_AIShooterAttack.h"
#include "game/bots/kx_AIShooterHealth.h"
#include "game/core/kx_GunInfo.h"
#include "game/weapons/ShotParams.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using Zarn::Runtime::AI::AIWeaponAccuracy;

class BotAttackRulesTest : public EngineTest {};

TEST_F(BotAttackRulesTest, EachAccuracyGivesItsSpreadAndDeviationsStayWithinIt) {
    struct Row {
        AIWeaponAccuracy accuracy;
        float multiplier;
        float spread;
    };
    for (const Row& row : std::vector<Row>{{AIWeaponAccuracy::Pro, 2, 3},
                                           {AIWeaponAccuracy::Casual, 3, 6},
                                           {AIWeaponAccuracy::Novice, 5, 10}}) {
        SCOPED_TRACE(static_cast<int>(row.accuracy));
        const BotSpread spread = SpreadFor(row.accuracy);
        EXPECT_EQ(spread.multiplier, row.multiplier);
        EXPECT_EQ(spread.spread, row.spread);
        const float bound = row.multiplier * row.spread;
        float widest = 0;
        for (int i = 0; i < 400; ++i) {
            ShotParams shot;
            shot.SetSpread(spread.multiplier, spread.spread);
            EXPECT_LE(std::abs(shot.Deviation.x), bound);
            EXPECT_LE(std::abs(shot.Deviation.y), bound);
            EXPECT_EQ(shot.Deviation.z, 1.0f);
            widest = std::max(widest, std::abs(shot.Deviation.x));
        }
        EXPECT_GT(widest, 0.8f * bound) << "the draws fill the range";
    }
    EXPECT_EQ(ShotParams{}.Deviation, Vec3::Zero()) << "a fresh record has no deviation";
}

TEST_F(BotAttackRulesTest, TheGrenadeLaunchVelocityMatchesHandComputedArcs) {
    const Vec3 g(0, -9.81f, 0);
    struct Case {
        Vec3 origin, target, velocity;
    };
    const std::vector<Case> cases = {
        // Reachable: T = sqrt(2 (a + sqrt(a^2 - |d|^2 |g|^2)) / |g|^2), v = d / T - g T / 2.
        {{0, 0, 0}, {10, 0, 0}, {3.35500f, 14.61999f, 0}},
        {{1, 2, 3}, {-5, 0, 11}, {-1.92421f, 14.65316f, 2.56562f}},
        // Out of reach: the fixed lob along the horizontal direction of the target.
        {{0, 0, 0}, {0, 5, 20}, {0, 10.5f, 15}},
        {{0, 0, 0}, {100, 0, 0}, {15, 10.5f, 0}},
        // Out of reach straight up: no horizontal direction at all.
        {{0, 0, 0}, {0, 50, 0}, {0, 10.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.z);
        const Vec3 v = GrenadeLaunchVelocity(c.origin, c.target, g);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    }
    // Every reachable arc leaves at the launch speed.
    EXPECT_NEAR(GrenadeLaunchVelocity({0, 0, 0}, {10, 0, 0}, g).Magnitude(), 15.0f, 1e-3f);
    // Without gravity there is no arc to solve: the lob, not a division by zero.
    const Vec3 flat = GrenadeLaunchVelocity({0, 0, 0}, {0, 0, 10}, Vec3::Zero());
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y) && std::isfinite(flat.z));
}

TEST_F(BotAttackRulesTest, AGrenadeNeedsGrenadesDistanceAStreakAndALuckyDraw) {
    struct Row {
        int grenades;
        float distance;
        int shotsInRow;
        int draw;
        bool throws;
    };
    const std::vector<Row> rows = {
        {3, 20, 6, 166, true},                              // every condition just met
        {3, 20, 6, 199, true},     {3, 20, 6, 165, false},  // the draw must be above 165
        {3, 20, 5, 199, false},                             // more than five shots in a row
        {3, 19.9f, 6, 199, false}, {0, 40, 9, 199, false},  // none left
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.draw);
        EXPECT_EQ(ShouldThrowGrenade(r.grenades, r.distance, 20.0f, r.shotsInRow, r.draw), r.throws);
    }
}

TEST_F(BotAttackRulesTest, AReceivedHitIsAdmittedOnlyFromItsRightfulSenderWithinTheWeapon) {
    kx_GunInfo rifle;
    rifle.Name = "M4A1";
    rifle.Damage = 24;
    struct Row {
        int damage;
        const char* weapon;
        bool bot;
        bool headshot;
        int sender;
        std::string_view refusal;
    };
    // Master 1; the attacker's view belongs to actor 2.
    const std::vector<Row> rows = {
        {24, "M4A1", false, false, 2, {}},
        {120, "M4A1", false, true, 2, {}},
        {121, "M4A1", false, true, 2, BotDamageRefusal::OverWeaponDamage},
        {25, "M4A1", false, false, 2, BotDamageRefusal::OverWeaponDamage},
        {24, "M4A1", false, false, 3, BotDamageRefusal::NotAttacker},
        {24, "M4A1", true, false, 1, {}},
        {24, "M4A1", true, false, 3, BotDamageRefusal::NotMaster},
        {-5, "M4A1", false, false, 2, BotDamageRefusal::NegativeDamage},
        {10, "Laser", false, false, 2, BotDamageRefusal::UnknownWeapon},
        {10, "[Burn]", false, false, 2, {}},
        {101, "[Burn]", false, false, 2, BotDamageRefusal::OverWeaponDamage},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.damage << " " << r.weapon << " from " << r.sender);
        BotDamageRequest request;
        request.damage = r.damage;
        request.weaponName = r.weapon;
        request.attackerIsBot = r.bot;
        request.headshot = r.headshot;
        request.senderActor = r.sender;
        request.masterActor = 1;
        request.attackerOwnerActor = r.bot ? 1 : 2;
        request.weapon = request.weaponName == "M4A1" ? &rifle : nullptr;
        EXPECT_EQ(RefuseBotDamage(request), r.refusal);
    }
    BotDamageRequest nan;
    nan.directionFinite = false;
    EXPECT_EQ(RefuseBotDamage(nan), BotDamageRefusal::NotFinite);
}

}  // namespace
}  // namespace zarn::test
