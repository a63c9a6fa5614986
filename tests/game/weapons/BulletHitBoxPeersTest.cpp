// A bullet against a character's head hit box on the Factory map: the damage and the headshot reach
// the victim's health on both peers.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/content/HumanCharacter.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/weapons/kx_Bullet.h"
#include "tests/game/player/PlayerHealthFixture.h"
#include "tests/game/weapons/RifleShot.h"

namespace zarn::test {
namespace {

using engine::Vec3;

TEST(BulletHitBoxPeersTest, AHeadShotDamagesTheVictimOnEveryPeerAndKillsAsAHeadshot) {
    HealthPeers peers(2, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    peers.Step(30);

    // Peer 0 fires at its copy of peer 1's head from 3 m, as its gun would.
    auto shoot = [&](float damage) {
        peers.In(0, [&] {
            engine::GameObject* victim = peers.Character(0, 1);
            ASSERT_NE(victim, nullptr);
            engine::Transform* head =
                victim->transform()->Find(std::string(Zarn::Content::kHitBoxesName))->Find("Head");
            ASSERT_NE(head, nullptr);
            const Vec3 target = head->position();
            const Vec3 from = target + Vec3(0, 0, -3);
            ASSERT_TRUE(FireRifleShot(from, target, damage, peers.Manager(0)->LocalActor(), peers.ViewID(0)));
        });
        peers.Step(20);
    };
    auto health = [&](int viewer) {
        kx_PlayerHealthManager* h = peers.Health(viewer, 1);
        return h ? h->GetHealth() : -1;
    };

    shoot(10);  // the head scales 10 to 50
    EXPECT_EQ(health(0), 50);
    EXPECT_EQ(health(1), 50);

    shoot(24);
    EXPECT_LE(health(0), 0);
    EXPECT_LE(health(1), 0);
    ASSERT_EQ(peers.Events(0).kills.size(), 1u);
    EXPECT_TRUE(peers.Events(0).kills[0].byHeadShot);
    ASSERT_FALSE(peers.Feed(1).entries.empty());
    EXPECT_TRUE(peers.Feed(1).entries.back().Get<bool>("headshot"));
}

}  // namespace
}  // namespace zarn::test
