// The shipped character's third-person weapon models across peers: replayed shots deal no damage and
// come no faster than the weapon fires, the knife hits with its own damage, thrown grenades fly on
// every peer, and nobody but the owner makes a body fire.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/content/HumanCharacter.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPooling.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

constexpr int kRifle = 0, kShotgun = 2, kKnife = 4, kGrenade = 5;

class NetworkGunPeers : public ::testing::Test {
protected:
    explicit NetworkGunPeers(int count = 2) : peers(count, NoProtectionNoRegeneration) {}
    void SetUp() override {
        ASSERT_TRUE(peers.Start(peers.Harness().PeerCount()));
        ASSERT_TRUE(peers.Spawn(0, Team::Team1));
        ASSERT_TRUE(peers.Spawn(1, Team::Team2));
        peers.Step(30);
    }
    kx_PlayerReferences* Refs(int viewer, int owner) {
        engine::GameObject* c = peers.Character(viewer, owner);
        return c ? c->GetComponent<kx_PlayerReferences>() : nullptr;
    }
    kx_GunManager* Guns(int owner) {
        return dynamic_cast<kx_GunManager*>(Refs(owner, owner)->gunManager.Get());
    }
    // Peer 0 takes the weapon of that id into its hands; the other peers show its model.
    kx_Gun* Hold(int gunId) {
        kx_Gun* gun = nullptr;
        peers.In(0, [&] {
            Guns(0)->ChangeToInstant(gunId);
            gun = Guns(0)->AllGuns[static_cast<std::size_t>(gunId)].Get();
        });
        peers.Step(20);
        return gun;
    }
    // The model peer 0's body holds as `viewer` sees it.
    kx_NetworkGun* Model(int viewer) {
        kx_PlayerReferences* refs = Refs(viewer, 0);
        kx_PlayerNetwork* network = refs ? refs->playerNetwork.Get() : nullptr;
        return network ? dynamic_cast<kx_NetworkGun*>(network->CurrenGun()) : nullptr;
    }
    // Bullets taken so far from the viewer's pool (its ring position; no test takes a whole ring).
    int BulletsTaken(int viewer) {
        int n = 0;
        peers.In(viewer, [&] {
            auto* pool = dynamic_cast<kx_ObjectPooling*>(kx_ObjectPoolingBase::Instance());
            const auto* bullets = pool ? pool->FindPool("bullet") : nullptr;
            n = bullets ? bullets->currentIndex : -1;
        });
        return n;
    }
    // The replays the viewer refused for coming too fast.
    int Refused(int viewer) {
        int n = 0;
        for (const auto& line : peers.Log(viewer).Lines())
            if (line.text.find("A replayed shot was ignored") != std::string::npos) ++n;
        return n;
    }
    // Peer 1's chest as peer 0 sees it.
    Vec3 VictimChest() {
        Vec3 at;
        peers.In(0, [&] {
            engine::Transform* spine = peers.Character(0, 1)
                                           ->transform()
                                           ->Find(std::string(Zarn::Content::kHitBoxesName))
                                           ->Find("Spine");
            at = spine->position();
        });
        return at;
    }
    HealthPeers peers;
};

class NetworkGunThreePeers : public NetworkGunPeers {
protected:
    NetworkGunThreePeers() : NetworkGunPeers(3) {}
};

TEST_F(NetworkGunPeers, EveryWeaponOfTheTemplateHasAModelThatMirrorsIt) {
    kx_PlayerReferences* refs = Refs(1, 0);
    ASSERT_NE(refs, nullptr);
    const auto& models = refs->playerNetwork->NetworkGuns;
    ASSERT_EQ(models.size(), kx_GameData::Instance()->AllWeapons.size());
    for (std::size_t id = 0; id < models.size(); ++id)
        EXPECT_EQ(models[id]->GetWeaponID(), static_cast<int>(id));
    Hold(kKnife);
    peers.In(1, [&] {
        kx_NetworkGun* knife = Model(1);
        ASSERT_NE(knife, nullptr);
        EXPECT_EQ(knife->GetWeaponID(), kKnife);
        EXPECT_FLOAT_EQ(knife->audioSource()->maxDistance(), kx_NetworkGun::kKnifeHearingDistance);
        EXPECT_FLOAT_EQ(knife->audioSource()->minDistance(), 5.0f * 0.09f) << "a share of the distance used";
        EXPECT_FLOAT_EQ(knife->audioSource()->spatialBlend(), 1.0f);
    });
    Hold(kRifle);
    peers.In(1, [&] { EXPECT_FLOAT_EQ(Model(1)->audioSource()->maxDistance(), 75.0f); });
}

TEST_F(NetworkGunPeers, ARemoteCopyReplaysAShotThatDealsNoDamage) {
    kx_Gun* rifle = Hold(kRifle);
    ASSERT_NE(rifle, nullptr);
    const Vec3 chest = VictimChest();
    const int before = BulletsTaken(1);
    // The owner's replay call aimed through the victim's chest, as the owner's rifle sends it.
    peers.In(0, [&] { Refs(0, 0)->playerNetwork->ReplicateFire(GunType::Machinegun, chest, Vec3(0, 0, 1)); });
    peers.Step(30);
    EXPECT_EQ(BulletsTaken(1), before + 1);
    peers.In(1, [&] {
        kx_NetworkGun* model = Model(1);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetWeaponID(), kRifle);
        ASSERT_NE(model->lastReplay(), nullptr);
        const ShotParams& shot = model->BulletData();
        EXPECT_EQ(shot.Damage, 0);
        EXPECT_EQ(shot.ImpactForce, 0);
        EXPECT_TRUE(shot.IsReplica);
        EXPECT_EQ(shot.Deviation, Vec3(0, 0, 1));
        EXPECT_FLOAT_EQ(shot.Speed, rifle->bulletSpeed);
    });
    for (int viewer : {0, 1}) EXPECT_EQ(peers.Health(viewer, 1)->GetHealth(), 100) << viewer;

    // The owner's own rifle shot reaches the model the same way.
    peers.In(0, [&] { rifle->FireWeapon(true); });
    peers.Step(10);
    EXPECT_EQ(BulletsTaken(1), before + 2);
    EXPECT_EQ(peers.Health(1, 0)->GetHealth(), 100);
}

TEST_F(NetworkGunPeers, AShotgunBlastIsReplayedPelletByPellet) {
    kx_Gun* shotgun = Hold(kShotgun);
    ASSERT_NE(shotgun, nullptr);
    const int before = BulletsTaken(1);
    int spawned = 0;
    peers.In(0, [&] {
        const int pool = BulletsTaken(0);
        shotgun->FireWeapon(false);
        spawned = BulletsTaken(0) - pool;
    });
    peers.Step(10);
    EXPECT_EQ(spawned, shotgun->pelletsPerShot);
    EXPECT_EQ(BulletsTaken(1) - before, spawned) << "as many replayed bullets as the owner spawned";
}

TEST_F(NetworkGunPeers, ReplaysComeNoFasterThanTheWeaponFires) {
    struct Case {
        int gunId;
        GunType type;
        int sent;      // in one frame
        int admitted;  // two shots' worth: the rifle's two bullets, the shotgun's two volleys of pellets
    };
    const Case cases[] = {{kShotgun, GunType::Shotgun, 25, 20}, {kRifle, GunType::Machinegun, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gunId);
        Hold(c.gunId);
        peers.Step(180);  // the allowance is full again
        const int before = BulletsTaken(1);
        const int refused = Refused(1);
        peers.In(0, [&] {
            for (int i = 0; i < c.sent; ++i)
                Refs(0, 0)->playerNetwork->ReplicateFire(c.type, Vec3(0, 1, 50), Vec3(0, 0, 1));
        });
        peers.Step(10);
        EXPECT_EQ(BulletsTaken(1) - before, c.admitted);
        EXPECT_EQ(Refused(1) - refused, c.sent - c.admitted);
    }
}

TEST_F(NetworkGunPeers, AKnifeHitDealsTheWeaponsDamageAndTakesBloodFromThePool) {
    kx_Gun* knife = Hold(kKnife);
    ASSERT_NE(knife, nullptr);
    const int damage = knife->Info().Damage;
    int bloodBefore = 0;
    peers.In(0, [&] {
        knife->SetDamage(7);  // the blade leaves the extra damage out
        // Stand 1 m in front of the victim and look at its chest.
        engine::Transform* victim = peers.Character(0, 1)->transform();
        engine::Transform* self = peers.Character(0, 0)->transform();
        self->SetPositionAndRotation(victim->position() - victim->forward() * 1.0f,
                                     engine::Quat::LookRotation(victim->forward()));
    });
    // The victim's peer judges the hit by where it last saw the attacker: let the step there arrive.
    peers.Step(30);
    peers.In(0, [&] {
        engine::Transform* eye = Refs(0, 0)->playerCamera->transform();
        eye->LookAt(VictimChest());
        auto* pool = dynamic_cast<kx_ObjectPooling*>(kx_ObjectPoolingBase::Instance());
        bloodBefore = pool->FindPool(kBloodEffectName)->currentIndex;
        knife->KnifeAttack(false);
        EXPECT_EQ(pool->FindPool(kBloodEffectName)->currentIndex, bloodBefore + 1) << "one blood effect";
        EXPECT_EQ(knife->bulletsLeft(), knife->BulletsPerMagazine()) << "no ammunition used";
    });
    peers.Step(20);
    for (int viewer : {0, 1}) EXPECT_EQ(peers.Health(viewer, 1)->GetHealth(), 100 - damage) << viewer;
}

TEST_F(NetworkGunPeers, AThrownGrenadeFliesOnEveryPeer) {
    kx_Gun* grenade = Hold(kGrenade);
    ASSERT_NE(grenade, nullptr);
    peers.In(0, [&] { grenade->GrenadeThrow(false); });
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return grenade->lastGrenade() != nullptr; }, 120));
    kx_NetworkGun* model = Model(1);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return model->lastReplay() != nullptr; }, 10))
        << "the other peer threw its copy";
    EXPECT_EQ(model->lastReplay()->name(), std::string(Zarn::Content::kHandGrenadeTemplate));
    Vec3 start[2];
    peers.In(0, [&] { start[0] = grenade->lastGrenade()->transform()->position(); });
    peers.In(1, [&] { start[1] = model->lastReplay()->transform()->position(); });
    peers.Step(10);
    Vec3 now[2];
    peers.In(0, [&] { now[0] = grenade->lastGrenade()->transform()->position(); });
    peers.In(1, [&] { now[1] = model->lastReplay()->transform()->position(); });
    for (int peer : {0, 1})
        EXPECT_GT(Vec3::Distance(start[peer], now[peer]), 1.0f) << "flying on peer " << peer;
    // Both fly the same way: one force, sent with the throw.
    const Vec3 a = (now[0] - start[0]).Normalized(), b = (now[1] - start[1]).Normalized();
    EXPECT_GT(Vec3::Dot(a, b), 0.95f);
}

TEST_F(NetworkGunThreePeers, AReplayFromAPeerThatDoesNotOwnTheCharacterIsIgnored) {
    Hold(kRifle);
    const int before = BulletsTaken(1);
    const int view = peers.ViewID(0);
    peers.In(2, [&] {
        net::NetworkClient& c = peers.Harness().Client(2);
        c.Rpc(view, "FireSync", net::RpcTarget::Others,
              {net::Value(static_cast<std::int32_t>(GunType::Machinegun)), net::Value(VictimChest()),
               net::Value(Vec3(0, 0, 1))});
        c.Rpc(view, "FireGrenadeRpc", net::RpcTarget::Others,
              {net::Value(1.0f), net::Value(Vec3(0, 1, 0)), net::Value(engine::Quat::Identity()),
               net::Value(Vec3(0, 0, 5))});
    });
    peers.Step(10);
    EXPECT_EQ(BulletsTaken(1), before);
    EXPECT_EQ(Model(1)->lastReplay(), nullptr);
    EXPECT_TRUE(peers.Log(1).ContainsWarning("FireSync was ignored: it came from actor 3"));
    EXPECT_TRUE(peers.Log(1).ContainsWarning("FireGrenadeRpc was ignored: it came from actor 3"));
}

}  // namespace
}  // namespace zarn::test
