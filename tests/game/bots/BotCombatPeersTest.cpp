// Bots and humans fighting across three peers on the Factory map: a bot's shots, a human's headshot
// kill of a bot, and hits and weapon calls that peers must not be able to forge.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/HumanCharacter.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_Projectile.h"
#include "tests/game/bots/BotFixture.h"
#include "tests/game/weapons/RifleShot.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Stands in for the thrown grenade until the projectiles land: keeps the record it was launched with.
class RecordingGrenade : public kx_ProjectileBase {
public:
    // Stays empty until InitProjectile runs, so has_value() in the replay test shows whether the
    // launch reached the projectile at all. It holds a copy because the test reads it frames after
    // the launch, when the referenced record may be gone.
    std::optional<ShotParams> shot;
    void InitProjectile(const ShotParams& s) override { shot = s; }
};

// Peer 0 is the master and drives the bots; peers 1 and 2 play humans of team 1.
class BotCombatPeers : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so the tests can rely on the room
        // and peer 1's human being there. The 20 frames afterwards give the other peers time to
        // build their copies before a bot is placed beside one.
        ASSERT_TRUE(peers_.Start(3));
        ASSERT_TRUE(peers_.SpawnHuman(1, Team::Team1));
        peers_.Step(20);
    }
    // Joins two peers: the view id comes from the owner's game manager, the object from the
    // viewer's world. The result is null when the viewer holds no object with that id, and
    // BotFacingHuman uses it unchecked, so the human must exist on peer 0 when a bot is placed.
    engine::Transform* HumanOn(int viewer, int owner) {
        engine::GameObject* o = peers_.Object(viewer, peers_.HumanView(owner));
        return o ? o->transform() : nullptr;
    }
    // A team 2 bot 6 m in front of peer 1's human, facing it.
    int BotFacingHuman(const std::string& name) {
        // Peer 0's copy is read because SpawnBot places the bot from peer 0. The offset always
        // points towards z = 0: a human at z = -10 gets a bot at z = -4 turned 180 degrees, and
        // one at z = 10 gets a bot at z = 4 with no turn.
        const Vec3 human = HumanOn(0, 1)->position();
        const Vec3 at = human + Vec3(0, 0, human.z < 0 ? 6.0f : -6.0f);
        return peers_.SpawnBot(name, Team::Team2, at, human.z < 0 ? 180.0f : 0.0f);
    }
    // Returns -1 when the viewer has no such character or it lacks the health component, which
    // keeps "gone" apart from a health of exactly 0.
    int HumanHealth(int viewer) {
        engine::GameObject* o = peers_.Object(viewer, peers_.HumanView(1));
        auto* health = o ? o->GetComponent<kx_PlayerHealthManager>() : nullptr;
        return health ? health->GetHealth() : -1;
    }
    // Peer 1's human fires one bullet of its rifle at the bot's part, as its gun would.
    void HumanShoots(int botView, const char* part, float damage) {
        // Runs in peer 1's world so that the shot belongs to that peer's actor and view. An ASSERT
        // inside the lambda leaves only the lambda: the failure is recorded, but the 20 steps and
        // the rest of the calling test still run.
        peers_.In(1, [&] {
            engine::GameObject* bot = peers_.Object(1, botView);
            ASSERT_NE(bot, nullptr);
            engine::Transform* hit =
                bot->transform()->Find(std::string(Zarn::Content::kHitBoxesName))->Find(part);
            ASSERT_NE(hit, nullptr);
            // The height is dropped before normalising, so the muzzle sits 3 m from the part on a
            // horizontal line towards the human. With the bot 6 m away that is about halfway, and
            // the bullet meets the chosen part without crossing another one above or below it.
            const Vec3 target = hit->position();
            Vec3 toHuman = HumanOn(1, 1)->position() - target;
            toHuman.y = 0;
            const Vec3 from = target + toHuman.Normalized() * 3.0f;  // level with the part
            ASSERT_TRUE(
                FireRifleShot(from, target, damage, peers_.Manager(1)->LocalActor(), peers_.HumanView(1)));
        });
        // The bullet has to fly and its hit has to travel to the other peers before the caller
        // checks their copies.
        peers_.Step(20);
    }

    // gtest builds a new fixture object for each test, so worlds, recorders and logs start empty
    // every time. The second argument is applied to the game data of each of the three peers.
    BotPeers peers_{3, NoProtectionNoRegeneration};
};

// Nothing is fired by hand here: the master's bot is given its targets and the frames are stepped
// until its own behaviour wounds and then kills the human. The waits are therefore upper limits,
// not exact times.
TEST_F(BotCombatPeers, ABotsShotsDamageAHumanOnEveryPeerAndTheHumansPeerCreditsTheBot) {
    const int id = BotFacingHuman("BOT Hunter");
    ASSERT_GT(id, 0);
    peers_.RefreshTargets();
    ASSERT_TRUE(peers_.Harness().StepUntil([&] { return HumanHealth(1) < 100; }, 600))
        << "the bot hit the human";
    // The other copies take the owner's health statements, a round trip behind its own.
    EXPECT_TRUE(peers_.Harness().StepUntil([&] { return HumanHealth(0) < 100 && HumanHealth(2) < 100; }, 60))
        << "the damage reached every peer";

    // Both forms of the end are accepted, health at or below zero and -1 once the character has
    // left peer 1's world, so the wait does not depend on catching the frame of death.
    ASSERT_TRUE(
        peers_.Harness().StepUntil([&] { return HumanHealth(1) <= 0 || HumanHealth(1) == -1; }, 1200));
    peers_.Step(20);
    for (int peer = 0; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        // The entry is searched by killer name instead of being taken by index, so its place among
        // other feed messages does not matter. "Player2" is the human of peer index 1, as peers
        // are counted from 0.
        const auto& entries = peers_.Feed(peer).entries;
        const auto kill = std::find_if(entries.begin(), entries.end(), [](const net::Table& e) {
            return e.Get<std::string>(KillFeedKeys::Killer) == "BOT Hunter";
        });
        ASSERT_NE(kill, entries.end()) << "every peer's kill feed shows the bot's kill";
        EXPECT_EQ(kill->Get<std::string>(KillFeedKeys::Killed), "Player2");
    }
    // The whole list is compared, so a kill credited twice fails as well as one that is missing.
    EXPECT_EQ(peers_.Bots(1).kills, std::vector<std::string>{"BOT Hunter"})
        << "the victim's peer credits the bot";
    EXPECT_TRUE(peers_.Bots(0).kills.empty());
    EXPECT_TRUE(peers_.Bots(2).kills.empty());
}

TEST_F(BotCombatPeers, AHumansHeadshotKillsABotEverywhereAndIsCreditedToTheHumanOnly) {
    const int id = BotFacingHuman("BOT Target");
    ASSERT_GT(id, 0);
    for (int peer = 0; peer < 3; ++peer) peers_.Bot(peer, id)->isActive = true;
    // Only the master's copy is stopped, because the master drives the bots and the other peers
    // follow it.
    peers_.Bot(0, id)->canAct = false;  // it stands still for the shot
    HumanShoots(id, "Head", 24);        // 24 x 5 on the head

    for (int peer = 0; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        kx_AIShooterAgent* bot = peers_.Bot(peer, id);
        ASSERT_NE(bot, nullptr);
        EXPECT_TRUE(bot->isDeath);
        EXPECT_EQ(bot->gameObject()->name(), "BOT Target (die)");
        EXPECT_TRUE(bot->AimTarget()->gameObject()->name().ends_with(" (die)")) << "target searches skip it";
        // Health is not clamped at zero: 100 - 24 x 5 leaves -20, and the same value is expected
        // on all three copies.
        EXPECT_EQ(bot->AIHealth()->GetHealth(), 100 - 120);
        EXPECT_EQ(peers_.Bots(peer).deaths, std::vector<std::string>{"BOT Target"});
        EXPECT_EQ(peers_.Events(peer).kills.size(), peer == 1 ? 1u : 0u) << "only the killer's peer confirms";
        const auto& entries = peers_.Feed(peer).entries;
        // Exactly one entry per peer: the kill is announced once for the room, not once by each
        // peer that sees the bot die.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Get<std::string>(KillFeedKeys::Killer), "Player2");
        EXPECT_EQ(entries[0].Get<std::string>(KillFeedKeys::Killed), "BOT Target");
        EXPECT_TRUE(entries[0].Get<bool>(KillFeedKeys::HeadShot));
        EXPECT_EQ(entries[0].Get<std::int32_t>(KillFeedKeys::GunId), 0);
        // The announcement must carry peer 1's actor number, so it comes from the killer's peer
        // and not from the master that drives the bot.
        EXPECT_EQ(peers_.Feed(peer).senders[0], peers_.Harness().Client(1).LocalPlayer()->actorNumber);
    }
    ASSERT_EQ(peers_.Events(1).kills.size(), 1u);
    EXPECT_EQ(peers_.Events(1).kills[0].Killed, "BOT Target");
    EXPECT_TRUE(peers_.Events(1).kills[0].byHeadShot);
    // Score and kills are player properties, read here after the extra frames have let the award
    // settle. A property that was never set reads as 0 and fails the comparison.
    peers_.Step(10);
    const net::Player* killer = peers_.Harness().Client(1).LocalPlayer();
    EXPECT_EQ(killer->customProperties.Get<std::int32_t>("Score", 0), 75) << "a kill and a headshot";
    EXPECT_EQ(killer->customProperties.Get<std::int32_t>("Kills", 0), 1);
    EXPECT_EQ(peers_.Bots(0).botDeaths, std::vector<std::string>{"BOT Target"})
        << "the master reports the death";
    EXPECT_EQ(peers_.Bot(1, id)->MessagesReceived(Zarn::Runtime::AI::AIRemoteCallType::DestroyBot), 1)
        << "the master tells every peer to ragdoll it";
}

TEST_F(BotCombatPeers, ForgedHitsOnABotAreIgnoredOnEveryPeer) {
    // Peer 2 gets a character of its own, so its first message below is refused for naming peer
    // 1's view and not because the sender has nobody in the match.
    ASSERT_TRUE(peers_.SpawnHuman(2, Team::Team1));
    const int id = BotFacingHuman("BOT Guard");
    ASSERT_GT(id, 0);
    peers_.Bot(0, id)->canAct = false;
    // Calls the damage RPC directly on the sender's copy of the bot, bypassing guns and bullets,
    // so that damage, claimed shooter and flags can be chosen freely. The casts and the explicit
    // string fix the type with which each argument is sent.
    auto send = [&](int from, int damage, int attackerView, bool attackerIsBot, bool headshot) {
        peers_.In(from, [&] {
            peers_.Object(from, id)->GetComponent<net::NetworkView>()->RPC(
                kRpcDoDamage, net::RpcTarget::All, static_cast<std::int32_t>(damage), std::string("M4A1"),
                Vec3(0, 0, 0), static_cast<std::int32_t>(attackerView), attackerIsBot, headshot);
        });
        peers_.Step(10);
    };
    send(2, 50, peers_.HumanView(1), false, false);   // naming another player as the attacker
    send(2, 50, id, true, false);                     // posing as a bot: only the master speaks for bots
    send(1, 500, peers_.HumanView(1), false, false);  // its own attack, beyond the rifle's damage
    // The RPC goes to all peers and each one judges it alone, so health and log are checked on
    // each. One copy that accepted a hit would drift away from the others.
    for (int peer = 0; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        EXPECT_EQ(peers_.Bot(peer, id)->AIHealth()->GetHealth(), 100);
        EXPECT_TRUE(peers_.Log(peer).Contains(BotDamageRefusal::NotAttacker));
        EXPECT_TRUE(peers_.Log(peer).Contains(BotDamageRefusal::NotMaster));
        EXPECT_TRUE(peers_.Log(peer).Contains(BotDamageRefusal::OverWeaponDamage));
    }
    // 100 - 24 = 76 on each peer. This also shows that the earlier messages failed on their
    // contents, since the bot does take damage through the same call.
    send(1, 24, peers_.HumanView(1), false, false);  // a real hit still counts
    for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(peers_.Bot(peer, id)->AIHealth()->GetHealth(), 76);
}

TEST_F(BotCombatPeers, WeaponCallsComeOnlyFromTheMasterWithAWeaponThatExists) {
    const int id = BotFacingHuman("BOT Armed");
    ASSERT_GT(id, 0);
    auto* attack = peers_.Get<kx_AIShooterAttack>(2, id);
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->WeaponIndex(), 0) << "the master's choice reached every peer";
    auto call = [&](int from, int index) {
        peers_.In(from, [&] {
            peers_.Object(from, id)->GetComponent<net::NetworkView>()->RPC(
                kSyncAIWeaponRpc, net::RpcTarget::All, static_cast<std::int32_t>(index));
        });
        peers_.Step(10);
    };
    // With three grenades in stock, an empty supply cannot be the reason why peer 2 has no
    // projectile at the end.
    attack->Grenades = 3;
    // Index 0 is valid, so the sender is the only thing wrong with this call. The next two come
    // from the master, so there only the index is wrong: 1 is just past the single weapon and -1
    // just before it.
    call(1, 0);
    EXPECT_TRUE(peers_.Log(2).Contains(engine::Str(kSyncAIWeaponRpc, kAttackNotFromMasterLog)));
    call(0, 1);  // the template holds one weapon
    call(0, -1);
    EXPECT_EQ(attack->WeaponIndex(), 0);
    EXPECT_TRUE(peers_.Log(2).Contains("SyncAIWeapon was ignored: no weapon 1."));
    EXPECT_TRUE(peers_.Log(2).Contains("SyncAIWeapon was ignored: no weapon -1."));
    peers_.In(1, [&] {
        peers_.Object(1, id)->GetComponent<net::NetworkView>()->RPC(kFireGrenadeRPC, net::RpcTarget::All,
                                                                    Vec3(0, 5, 5), Vec3(0, 0, 1));
    });
    peers_.Step(10);
    EXPECT_TRUE(peers_.Log(2).Contains(engine::Str(kFireGrenadeRPC, kAttackNotFromMasterLog)));
    EXPECT_EQ(attack->LastProjectile(), nullptr);
}

TEST_F(BotCombatPeers, TheMastersGrenadeThrowIsReplayedWithItsVelocityAndItsOwnRecord) {
    // Registered before the throw so that each peer builds this plain body under the grenade's
    // template name. The Rigidbody is needed because the launch velocity is read back from it.
    peers_.Harness().RegisterTemplate(std::string(Zarn::Content::kBotGrenadeTemplate), [](engine::World& w) {
        engine::GameObject* grenade = w.CreateGameObject("Grenade");
        grenade->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        grenade->AddComponent<engine::Rigidbody>();
        grenade->AddComponent<RecordingGrenade>();
        return grenade;
    });
    const int id = BotFacingHuman("BOT Thrower");
    ASSERT_GT(id, 0);
    peers_.Bot(0, id)->canAct = false;
    const Vec3 velocity(1, 8, 12);
    // Sent to Others, so the master does not run the call and only peers 1 and 2 replay the throw.
    // That is why the loop below starts at 1.
    peers_.In(0, [&] {
        peers_.Object(0, id)->GetComponent<net::NetworkView>()->RPC(kFireGrenadeRPC, net::RpcTarget::Others,
                                                                    velocity, Vec3(0, 0, 1));
    });
    ASSERT_TRUE(
        peers_.Harness().StepUntil([&] { return peers_.Get<kx_AIShooterAttack>(1, id)->LastProjectile(); }));
    // Read as soon as peer 1 has the projectile, before a collision can change its course. Only x
    // and z are compared, because gravity alters y from the first physics step.
    auto* body = peers_.Get<kx_AIShooterAttack>(1, id)->LastProjectile()->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(body->velocity().x, velocity.x, 1e-3f);
    EXPECT_NEAR(body->velocity().z, velocity.z, 1e-3f);
    peers_.Step(5);
    for (int peer = 1; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        auto* attack = peers_.Get<kx_AIShooterAttack>(peer, id);
        engine::GameObject* grenade = attack->LastProjectile();
        ASSERT_NE(grenade, nullptr);
        // The RPC carried just two vectors, so the name, id, damage, range and speed seen here
        // were filled in by each receiving peer from its own copy of the bot.
        const auto& shot = grenade->GetComponent<RecordingGrenade>()->shot;
        ASSERT_TRUE(shot.has_value());
        EXPECT_TRUE(shot->IsReplica);
        EXPECT_EQ(shot->WeaponName, "Grenade");
        EXPECT_EQ(shot->WeaponID, 3);
        EXPECT_EQ(shot->Damage, 100.0f);
        EXPECT_EQ(shot->Range, 5.0f);
        EXPECT_EQ(shot->Speed, attack->GrenadeSpeed);
        EXPECT_EQ(shot->ActorViewID, id);
        ASSERT_NE(shot->Shooter, nullptr);
        EXPECT_FALSE(shot->Shooter->isRealPlayer);
        EXPECT_EQ(attack->Grenades, 3) << "a replica spends no grenade";
    }
}

TEST_F(BotCombatPeers, TheShippedBotThrowsTheRealHandGrenadeOnEveryPeer) {
    const int id = BotFacingHuman("BOT Shipped Thrower");
    ASSERT_GT(id, 0);
    peers_.Bot(0, id)->canAct = false;
    peers_.In(0, [&] {
        peers_.Object(0, id)->GetComponent<net::NetworkView>()->RPC(kFireGrenadeRPC, net::RpcTarget::All,
                                                                    Vec3(0, 4, 6), Vec3(0, 0, 1));
    });
    // The wait ends only in a frame where all three peers hold a projectile together; the loop
    // below then reads them without stepping further.
    ASSERT_TRUE(peers_.Harness().StepUntil([&] {
        for (int peer = 0; peer < 3; ++peer)
            if (!peers_.Get<kx_AIShooterAttack>(peer, id)->LastProjectile()) return false;
        return true;
    }));
    for (int peer = 0; peer < 3; ++peer) {
        SCOPED_TRACE(peer);
        engine::GameObject* grenade = peers_.Get<kx_AIShooterAttack>(peer, id)->LastProjectile();
        EXPECT_NE(grenade->GetComponent<kx_Projectile>(), nullptr) << "the players' fused hand grenade";
    }
}

}  // namespace
}  // namespace zarn::test
