// Blasts across three peers on the Factory map: a thrown grenade explodes everywhere and hurts each
// victim once with the thrower's credit, a bot's grenade sides with the bot, the self-damage switch,
// and a fire bomb that burns a player until it burns out.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/core/ZarnPlayer.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_DamageArea.h"
#include "game/weapons/kx_ExplosionDamage.h"
#include "game/weapons/kx_ExplosionPoint.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_Projectile.h"
#include "tests/game/weapons/BlastPeers.h"

namespace zarn::test {
namespace {

using engine::Vec3;

TEST(ExplosionPeersTest, AGrenadeExplodesOnEveryPeerHurtsEachVictimOnceAndCreditsTheThrower) {
    BlastPeers peers;
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    ASSERT_TRUE(peers.Spawn(2, Team::Team2));
    peers.Place(0, {0, 0, -16});
    peers.Place(1, {-1, 0, 8});
    peers.Place(2, {1, 0, 8});
    peers.Step(40);

    peers.Throw(0, Zarn::Content::kHandGrenadeTemplate, {0, 0.1f, 8});
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return peers.Blasts(0) > 0; }, 240));
    for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(peers.Blasts(peer), 1) << peer;
    peers.Step(20);
    const int first = peers.Health(1, 1);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 100);
    for (int victim : {1, 2}) {
        EXPECT_EQ(peers.Events(victim).localDamaged.size(), 1u) << victim;
        for (int viewer = 0; viewer < 3; ++viewer)
            EXPECT_EQ(peers.Health(viewer, victim), peers.Health(victim, victim)) << viewer << victim;
    }
    EXPECT_EQ(peers.Health(0, 0), 100);  // the thrower was out of reach
    EXPECT_TRUE(peers.Events(0).localDamaged.empty());
    peers.Step(100);
    for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(peers.Blasts(peer), 0) << peer;

    // A second grenade finishes both; the thrower's peer is credited with each kill.
    peers.Throw(0, Zarn::Content::kHandGrenadeTemplate, {0, 0.1f, 8});
    peers.Step(240);
    for (int victim : {1, 2}) {
        EXPECT_EQ(peers.Events(victim).localDied, 1) << victim;
        EXPECT_EQ(peers.Events(victim).localDamaged.size(), 2u) << victim;
    }
    ASSERT_EQ(peers.Events(0).kills.size(), 2u);
    EXPECT_EQ(peers.Events(0).kills[0].Killer, peers.Name(0));
    EXPECT_EQ(peers.Events(0).kills[0].KillMethod, "Frag Grenade");
    int credited = 0;
    for (const net::Table& entry : peers.Feed(1).entries)
        if (entry.Get<std::string>(KillFeedKeys::Killer) == peers.Name(0)) ++credited;
    EXPECT_EQ(credited, 2);
}

struct BotGrenadeCase {
    Team masterTeam;
};

class BotGrenadeTest : public ::testing::TestWithParam<BotGrenadeCase> {};

TEST_P(BotGrenadeTest, ABotsGrenadeHurtsOnlyTheOtherTeamWhateverTheMastersTeam) {
    BlastPeers peers;
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, GetParam().masterTeam));
    ASSERT_TRUE(peers.Spawn(1, Team::Team1));
    ASSERT_TRUE(peers.Spawn(2, Team::Team2));
    peers.Place(0, {0, 0, -16});
    peers.Place(1, {-1, 0, 8});
    peers.Place(2, {1, 0, 8});
    peers.Step(40);

    // The master runs the bots: its grenade is the real one, the others only show theirs.
    peers.In(0, [&] {
        auto bot = std::make_shared<ZarnPlayer>();
        bot->Name = "BOT 1";
        bot->isRealPlayer = false;
        bot->Team = Team::Team1;
        engine::GameObject* object = engine::World::Require().resources().Instantiate(
            Zarn::Content::kHandGrenadeTemplate, Vec3(0, 0.1f, 8));
        ShotParams shot;
        shot.Damage = 100;
        shot.WeaponID = kGrenadeID;
        shot.Shooter = bot;
        object->GetComponent<kx_ProjectileBase>()->InitProjectile(shot);
    });
    peers.Step(240);
    EXPECT_EQ(peers.Health(1, 1), 100);  // the bot's team mate
    EXPECT_LT(peers.Health(2, 2), 100);
    for (int viewer = 0; viewer < 3; ++viewer)
        EXPECT_EQ(peers.Health(viewer, 2), peers.Health(2, 2)) << viewer;
    EXPECT_EQ(peers.Events(2).localDamaged.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MasterTeams, BotGrenadeTest,
                         ::testing::Values(BotGrenadeCase{Team::Team1}, BotGrenadeCase{Team::Team2}));

struct SelfDamageCase {
    bool selfDamage;
    bool hurt;
};

class SelfDamageTest : public ::testing::TestWithParam<SelfDamageCase> {};

TEST_P(SelfDamageTest, TheThrowerIsHurtByItsOwnGrenadeOnlyWithTheSwitchOn) {
    BlastPeers peers(GetParam().selfDamage);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team1));
    ASSERT_TRUE(peers.Spawn(2, Team::Team2));
    peers.Place(0, {-1, 0, 8});
    peers.Place(1, {1, 0, 8});  // a team mate: never hurt in a team mode
    peers.Place(2, {0, 0, 9});
    peers.Step(40);
    peers.Throw(0, Zarn::Content::kHandGrenadeTemplate, {0, 0.1f, 8});
    peers.Step(240);
    EXPECT_EQ(peers.Health(0, 0) < 100, GetParam().hurt);
    EXPECT_EQ(peers.Health(1, 0), peers.Health(0, 0));
    EXPECT_EQ(peers.Health(1, 1), 100);
    EXPECT_LT(peers.Health(2, 2), 100);
}

INSTANTIATE_TEST_SUITE_P(Switch, SelfDamageTest,
                         ::testing::Values(SelfDamageCase{true, true}, SelfDamageCase{false, false}));

TEST(ExplosionPeersTest, AFireBombBurnsAPlayerStandingInItUntilItBurnsOut) {
    BlastPeers peers;
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    peers.Place(0, {0, 0, -16});
    peers.Place(1, {0, 0, 8});
    peers.Step(40);

    peers.Throw(0, Zarn::Content::kFireBombTemplate, {0.5f, 1.0f, 8});
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return peers.Health(1, 1) < 100; }, 120));
    peers.Step(60 * 3);
    const int burning = peers.Health(1, 1);
    EXPECT_LT(burning, 100 - Zarn::Content::kFireDamagePerSecond * 2);
    peers.Step(static_cast<int>(60 * Zarn::Content::kFireBurnSeconds));
    const int burntOut = peers.Health(1, 1);
    EXPECT_GT(burntOut, 0);
    peers.Step(60 * 3);
    EXPECT_EQ(peers.Health(1, 1), burntOut);  // the area went away and took its burn with it
    // The victim's own peer reported each tick with the thrower's name; every copy agrees.
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_EQ(peers.Health(viewer, 1), burntOut) << viewer;
    EXPECT_EQ(peers.In(1, [] { return engine::FindObjectsOfType<kx_DamageArea>().size(); }), 0u);
}

}  // namespace
}  // namespace zarn::test

namespace zarn::test {
namespace {

// The hazard of the shipped Factory map, its period shortened so the test need not wait 45 s.
TEST(LevelExplosionPeersTest, TheMapsHazardHurtsEveryoneInReachOnceAndCreditsNobody) {
    BlastPeers peers;
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team1));
    ASSERT_TRUE(peers.Spawn(2, Team::Team2));
    Vec3 hazard;
    for (int peer = 0; peer < 3; ++peer) {
        peers.In(peer, [&] {
            auto points = engine::FindObjectsOfType<kx_ExplosionPoint>();
            ASSERT_EQ(points.size(), 1u);
            points[0]->interval = 2;
            // The fixture's dispatcher comes after the map: enabling again hands the point to it.
            points[0]->SetEnabled(false);
            points[0]->SetEnabled(true);
            hazard = points[0]->transform()->position();
        });
    }
    peers.Place(0, {0, 0, -16});
    peers.Place(1, hazard + Vec3(-1, -0.5f, 0));  // the master's team mate
    peers.Place(2, hazard + Vec3(0, -0.5f, -1));
    peers.In(2, [&] { peers.HealthPeers::Health(2, 2)->SetHealth(10, true); });  // this blast kills
    peers.Step(40);
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return peers.Health(1, 1) < 100; }, 200));
    peers.Step(30);
    const int expected = 100 - kx_ExplosionDamage::DamageAt(Zarn::Content::kLevelExplosionDamage,
                                                            Zarn::Content::kLevelExplosionRadius, 1.118f);
    for (int victim : {1, 2}) EXPECT_EQ(peers.Events(victim).localDamaged.size(), 1u) << victim;
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_EQ(peers.Health(viewer, 1), expected) << viewer;
    EXPECT_EQ(peers.Events(2).localDied, 1);
    for (int viewer : {0, 1}) EXPECT_EQ(peers.Events(viewer).playersDied, 1) << viewer;
    EXPECT_EQ(peers.Health(0, 0), 100);
    // The master dealt it, but a blast of the map is nobody's kill.
    EXPECT_TRUE(peers.Events(0).kills.empty());
    for (const net::Table& entry : peers.Feed(1).entries)
        EXPECT_NE(entry.Get<std::string>(KillFeedKeys::Killer), peers.Name(0));
}

}  // namespace
}  // namespace zarn::test

namespace zarn::test {
namespace {

// The character's own quick-grenade action: the shipped weapon throws the shipped grenade, whose
// blast carries the thrower and the weapon.
TEST(ExplosionPeersTest, TheCharactersQuickGrenadeThrowsARealGrenadeThatExplodesAsTheThrowers) {
    BlastPeers peers;
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    peers.Step(30);
    peers.In(0, [] { EventHub::RaiseMatchTimeStarted(); });
    peers.Step(150);  // the loadout is drawn
    peers.In(0, [&] {
        auto* references = peers.Character(0, 0)->GetComponent<kx_PlayerReferences>();
        ASSERT_NE(references, nullptr);
        auto* manager = dynamic_cast<kx_GunManager*>(references->gunManager.Get());
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->SlotWeapon(2), nullptr);
        ASSERT_EQ(manager->SlotWeapon(2)->Info().Type, GunType::Grenade);
        manager->DoSingleGrenadeThrow();
    });
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return peers.Blasts(0) > 0; }, 500));
    peers.In(0, [&] {
        const auto blasts = engine::FindObjectsOfType<kx_ExplosionDamage>();
        ASSERT_EQ(blasts.size(), 1u);
        ASSERT_TRUE(blasts[0]->Shot().has_value());
        EXPECT_FALSE(blasts[0]->Shot()->IsReplica);
        EXPECT_EQ(blasts[0]->Shot()->WeaponID, kGrenadeID);
        ASSERT_NE(blasts[0]->Shot()->Shooter, nullptr);
        EXPECT_EQ(blasts[0]->Shot()->Shooter->Name, peers.Name(0));
    });
}

}  // namespace
}  // namespace zarn::test
