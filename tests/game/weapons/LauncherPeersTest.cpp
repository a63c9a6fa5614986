// The shipped grenade launcher across two peers: one shell per fire interval on the owner, a replica
// without damage on the other peer at the launcher's blast size, the reload after the last shell,
// and shot tables that do not fit dropped on the receiving side.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "game/core/kx_GameData.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/kx_GrenadeLauncher.h"
#include "game/weapons/kx_GrenadeLauncherProjectile.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Runs a two-peer match in which peer 0 holds the launcher and peer 1 watches its own copy of that
// character. SetUp finds the weapon id, switches peer 0 to it and keeps gun and launcher, which
// both belong to peer 0's world. Peer 1's side is looked up afresh on each call, from Refs through
// Model to RemoteLauncher, and comes back null while there is no such model. Tests step the peers
// between a shot and a look at its replica.
class LauncherPeers : public ::testing::Test {
protected:
    LauncherPeers() : peers(2, NoProtectionNoRegeneration) {}
    void SetUp() override {
        ASSERT_TRUE(peers.Start(2));
        ASSERT_TRUE(peers.Spawn(0, Team::Team1));
        ASSERT_TRUE(peers.Spawn(1, Team::Team2));
        peers.Step(30);
        const auto& weapons = kx_GameData::Instance()->AllWeapons;
        // There is no break, so with several launchers in the list the last one is used.
        for (std::size_t id = 0; id < weapons.size(); ++id)
            if (weapons[id].Type == GunType::Launcher) launcherId = static_cast<int>(id);
        // An id still at -1 would become a huge index in the size_t cast below, so setup stops
        // here.
        ASSERT_GE(launcherId, 0) << "the shipped weapons include a launcher";
        peers.In(0, [&] {
            auto* guns = dynamic_cast<kx_GunManager*>(Refs(0, 0)->gunManager.Get());
            guns->ChangeToInstant(launcherId);
            gun = guns->AllGuns[static_cast<std::size_t>(launcherId)].Get();
        });
        // A second at 60 steps per second, so that the change of weapon can reach peer 1 before a
        // test begins.
        peers.Step(60);
        ASSERT_NE(gun, nullptr);
        // The cast gives null both for an empty custom weapon and for one of another type, so the
        // next assertion covers both.
        launcher = dynamic_cast<kx_GrenadeLauncher*>(gun->customWeapon.Get());
        ASSERT_NE(launcher, nullptr) << "the shipped launcher fires through its custom weapon";
        ASSERT_EQ(launcher->weapon(), gun);
    }
    // The viewer picks the world and the owner picks the character in it; a character that is
    // absent there gives null.
    kx_PlayerReferences* Refs(int viewer, int owner) {
        engine::GameObject* c = peers.Character(viewer, owner);
        return c ? c->GetComponent<kx_PlayerReferences>() : nullptr;
    }
    // The model peer 0's body holds as peer 1 sees it, and the launcher behind it there.
    kx_NetworkGun* Model() {
        kx_PlayerReferences* refs = Refs(1, 0);
        return refs ? dynamic_cast<kx_NetworkGun*>(refs->playerNetwork->CurrenGun()) : nullptr;
    }
    kx_GrenadeLauncher* RemoteLauncher() {
        kx_NetworkGun* model = Model();
        return model && model->LocalGun
                   ? dynamic_cast<kx_GrenadeLauncher*>(model->LocalGun->customWeapon.Get())
                   : nullptr;
    }
    // Counts matching lines over the peer's whole log, so an expected number is a total for the
    // test and not a difference.
    int Warnings(int peer, std::string_view text) {
        int n = 0;
        for (const auto& line : peers.Log(peer).Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    HealthPeers peers;
    // 0 is a valid weapon id, so -1 stands for not found.
    int launcherId = -1;
    kx_Gun* gun = nullptr;
    kx_GrenadeLauncher* launcher = nullptr;
};

TEST_F(LauncherPeers, AShellFliesOnBothPeersAndOnlyTheOwnersCarriesDamage) {
    int loaded = 0;
    float firedAt = 0;
    engine::GameObject* shell = nullptr;
    peers.In(0, [&] {
        loaded = gun->bulletsLeft();
        // A failed ASSERT leaves only this lambda. The shell then stays null, and the check after
        // the lambda ends the test.
        ASSERT_GT(loaded, 0);
        gun->FireWeapon(false);
        // Read in the same call as the shot, with no step between, so it is the very time the gun
        // saw.
        firedAt = engine::Time::time();
        shell = launcher->lastShell();
    });
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->name(), std::string(Zarn::Content::kLauncherGrenadeTemplate));
    peers.In(0, [&] {
        EXPECT_FLOAT_EQ(gun->nextFireTime(), firedAt) << "the shot sets the clock to its moment";
        EXPECT_EQ(gun->bulletsLeft(), loaded - 1);
        auto* projectile = shell->GetComponent<kx_GrenadeLauncherProjectile>();
        ASSERT_NE(projectile, nullptr);
        EXPECT_FLOAT_EQ(projectile->ExplosionRadius(), launcher->explosionRadious);
        EXPECT_FLOAT_EQ(gun->BulletSettings.Damage, static_cast<float>(gun->Damage()));
        EXPECT_FALSE(gun->BulletSettings.IsReplica);
    });

    // The wait is bounded at 20 steps. The predicate tests the launcher before its shell because
    // the lookup may still give null.
    ASSERT_TRUE(peers.Harness().StepUntil(
        [&] {
            kx_GrenadeLauncher* remote = RemoteLauncher();
            return remote && remote->lastShell();
        },
        20))
        << "the other peer flies its replica";
    peers.In(1, [&] {
        kx_NetworkGun* model = Model();
        EXPECT_FLOAT_EQ(model->BulletData().Damage, 0.0f);
        EXPECT_TRUE(model->BulletData().IsReplica);
        engine::GameObject* replica = RemoteLauncher()->lastShell();
        EXPECT_EQ(replica->name(), std::string(Zarn::Content::kLauncherGrenadeTemplate));
        EXPECT_FLOAT_EQ(replica->GetComponent<kx_GrenadeLauncherProjectile>()->ExplosionRadius(),
                        launcher->explosionRadious)
            << "the replica's blast has the launcher's size";
    });
    // Each peer has a shell of its own, and the replica starts later, so the test compares how far
    // and which way each one moves and not where it is.
    Vec3 start[2], now[2];
    peers.In(0, [&] { start[0] = launcher->lastShell()->transform()->position(); });
    peers.In(1, [&] { start[1] = RemoteLauncher()->lastShell()->transform()->position(); });
    // Three steps are 0.05 s, so the 0.5 asked for below means more than 10 units per second.
    peers.Step(3);
    peers.In(0, [&] { now[0] = launcher->lastShell()->transform()->position(); });
    peers.In(1, [&] { now[1] = RemoteLauncher()->lastShell()->transform()->position(); });
    for (int peer : {0, 1})
        EXPECT_GT(Vec3::Distance(start[peer], now[peer]), 0.5f) << "flying on peer " << peer;
    // A dot product of 0.9 allows about 26 degrees between the two directions.
    EXPECT_GT(Vec3::Dot((now[0] - start[0]).Normalized(), (now[1] - start[1]).Normalized()), 0.9f);
}

TEST_F(LauncherPeers, FiringFasterThanTheRateDoesNothingAndTheLastShellReloads) {
    peers.In(0, [&] {
        // Two shells make the second accepted shot the last one, and the spare clips leave
        // something to reload from.
        gun->SetbulletsLeft(2);
        gun->SetRemainingClips(3);
        gun->FireWeapon(false);
    });
    engine::GameObject* first = nullptr;
    peers.In(0, [&] { first = launcher->lastShell(); });
    // Ten steps are about 0.17 s, which has to stay shorter than the launcher's fire interval.
    peers.Step(10);
    peers.In(0, [&] {
        gun->FireWeapon(false);
        EXPECT_EQ(launcher->lastShell(), first) << "within the fire interval";
        EXPECT_EQ(gun->bulletsLeft(), 1);
    });
    const float rate = kx_GameData::Instance()->AllWeapons[static_cast<std::size_t>(launcherId)].FireRate;
    // FireRate is used as seconds between shots. The cast drops the fraction and the two extra
    // steps make up for it: a rate of 0.33 gives 19 + 2 = 21 steps.
    peers.Step(static_cast<int>(rate * 60.0f) + 2);
    peers.In(0, [&] {
        gun->FireWeapon(false);
        EXPECT_NE(launcher->lastShell(), first);
        EXPECT_EQ(gun->bulletsLeft(), 0);
    });
    // 50 steps are 0.83 s, still short of the one-second delay; the 15 after them make 65, or 1.08
    // s, just past it.
    peers.Step(50);
    peers.In(0, [&] { EXPECT_FALSE(gun->isReloading) << "the reload waits a second"; });
    peers.Step(15);
    peers.In(0, [&] { EXPECT_TRUE(gun->isReloading); });
}

TEST_F(LauncherPeers, ShotTablesThatDoNotFitSpawnNothing) {
    // In order: no rotation, a position of the wrong type, a rotation of the wrong type, and a
    // value that is no table at all.
    const net::Value cases[] = {
        net::Value(net::Table{{"position", net::Value(Vec3(0, 1, 0))}}),
        net::Value(
            net::Table{{"position", net::Value("here")}, {"rotation", net::Value(engine::Quat::Identity())}}),
        net::Value(
            net::Table{{"position", net::Value(Vec3(0, 1, 0))}, {"rotation", net::Value(Vec3(0, 1, 0))}}),
        net::Value(std::int32_t{7}),
    };
    const int view = peers.ViewID(0);
    // Sent straight from the owner's client, so the sender is the right one and only the contents
    // can cause the refusal.
    peers.In(0, [&] {
        for (const net::Value& table : cases)
            peers.Harness().Client(0).Rpc(view, "RPCFireCustom", net::RpcTarget::Others, {table});
    });
    peers.Step(10);
    // Stops the test if peer 1 has no launcher, since a null shell proves something only when
    // there is one to ask.
    ASSERT_NE(RemoteLauncher(), nullptr);
    EXPECT_EQ(RemoteLauncher()->lastShell(), nullptr);
    EXPECT_EQ(Warnings(1, "RPCFireCustom was ignored"), 4);

    // The launcher checks the table itself too, whoever hands it one (the wire already refuses a
    // non-finite number).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A missing position, then a NaN in the position, then a NaN in the rotation.
    const net::Table direct[] = {
        net::Table{{"rotation", net::Value(engine::Quat::Identity())}},
        net::Table{{"position", net::Value(Vec3(nan, 1, 0))},
                   {"rotation", net::Value(engine::Quat::Identity())}},
        net::Table{{"position", net::Value(Vec3(0, 1, 0))},
                   {"rotation", net::Value(engine::Quat(nan, 0, 0, 1))}},
    };
    // Calls the replay on peer 1 directly, so these tables reach the launcher's own check without
    // the RPC handler before it.
    peers.In(1, [&] {
        for (const net::Table& table : direct) RemoteLauncher()->TPFire(Model(), table);
    });
    EXPECT_EQ(RemoteLauncher()->lastShell(), nullptr);
    // This text differs from the RPC warning, so the four refusals above are not counted again.
    EXPECT_EQ(Warnings(1, "The launcher's replay was dropped"), 3);
}

}  // namespace
}  // namespace zarn::test
