// Blasts and the body across two peers: a grenade's victim falls pushed away from the blast on both
// peers, and a later blast pushes the body lying there again on each peer, mirrored blast or not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/WeaponTemplates.h"
#include "tests/game/weapons/BlastPeers.h"

namespace zarn::test {
namespace {

using engine::Vec3;

float Flat(const Vec3& a, const Vec3& b) {
    return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

class BodyBlast : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peers.Start(2));
        ASSERT_TRUE(peers.Spawn(0, Team::Team1));
        ASSERT_TRUE(peers.Spawn(1, Team::Team2));
        peers.Place(0, {0, 0, -16});
        peers.Place(1, {0, 0, 8});
        peers.Step(40);
        for (int peer = 0; peer < 2; ++peer) {
            peers.In(peer, [&] {
                // Long enough for the body to come to rest and still lie there for a second fuse.
                kx_GameData::Instance()->PlayerRespawnTime = 12;
                auto* refs = peers.Character(peer, 1)->GetComponent<kx_PlayerReferences>();
                bodies[peer].Reset(refs->playerRagdoll->gameObject());
            });
        }
    }
    // Each limb's distance along the floor from `centre`, in the peer's world.
    std::vector<float> Reach(int peer, const Vec3& centre) {
        std::vector<float> out;
        peers.In(peer, [&] {
            if (!bodies[peer]) return;
            for (auto* limb : bodies[peer]->GetComponentsInChildren<engine::Rigidbody>(true))
                out.push_back(Flat(limb->transform()->position(), centre));
        });
        return out;
    }
    // Throws a grenade from peer 0 and steps until it went off on both peers and a little more.
    void Blast(const Vec3& at, float damage) {
        peers.Throw(0, Zarn::Content::kHandGrenadeTemplate, at, damage);
        ASSERT_TRUE(
            peers.Harness().StepUntil([&] { return peers.Blasts(0) > 0 && peers.Blasts(1) > 0; }, 300));
        peers.Step(20);
    }

    BlastPeers peers{true, 2};
    engine::Ref<engine::GameObject> bodies[2];
};

TEST_F(BodyBlast, TheVictimFallsAwayFromTheBlastAndALaterBlastPushesTheBodyAgainOnEveryPeer) {
    peers.In(1, [&] { peers.HealthPeers::Health(1, 1)->SetHealth(10, true); });  // one grenade kills
    peers.Step(10);
    const Vec3 first(1.0f, 0.1f, 8.0f);  // beside the victim
    const std::vector<float> before = Reach(1, first);
    Blast(first, 100);
    for (int peer = 0; peer < 2; ++peer) {
        SCOPED_TRACE(peer);
        peers.In(peer, [&] {
            ASSERT_TRUE(bodies[peer]);
            EXPECT_EQ(bodies[peer]->transform()->parent(), nullptr) << "released";
        });
        const std::vector<float> after = Reach(peer, first);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i], before[i] + 0.5f) << i;
    }

    // The body now lies still; a second blast beside it pushes it on the thrower's peer and on the
    // peer that only mirrors the blast.
    peers.Step(240);
    Vec3 lying;
    peers.In(1, [&] { lying = bodies[1]->transform()->GetChild(0)->position(); });
    const Vec3 second = lying + Vec3(1.0f, 0.1f, 0.0f);
    std::vector<float> settled[2] = {Reach(0, second), Reach(1, second)};
    Blast(second, 1);
    for (int peer = 0; peer < 2; ++peer) {
        SCOPED_TRACE(peer);
        const std::vector<float> after = Reach(peer, second);
        ASSERT_EQ(after.size(), settled[peer].size());
        // Limbs tangled on the floor move unevenly; the body as a whole moves away.
        float moved = 0;
        int inReach = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (settled[peer][i] >= 5.0f) continue;  // the push fades out at 7 m
            ++inReach;
            moved += after[i] - settled[peer][i];
        }
        ASSERT_GT(inReach, 0);
        EXPECT_GT(moved / inReach, 0.5f);
    }
}

}  // namespace
}  // namespace zarn::test
