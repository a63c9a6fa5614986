// The health manager across peers: hits admitted on the attacker's peer land everywhere, a head shot
// kills with its credit, properties and kill feed entry, spoofed and oversized hits are refused,
// a player who joins later sees the true health, and every death on its owner's peer is credited once.
#include <gtest/gtest.h>

#include <string>

#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/player/kx_HitBox.h"
#include "net/Net.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {
namespace {

using net::Value;

DamageInfo Shot(const std::string& attacker, int damage, int gunId = 0) {
    DamageInfo info;
    info.Damage = damage;
    info.SenderName = attacker;
    info.Cause = DamageCause::Player;
    info.GunID = gunId;
    return info;
}

// A "SyncDamage" sent straight to a character's view, as a modified client could.
void SendSyncDamage(HealthPeers& peers, int from, int victimOwner, int damage, const std::string& attacker,
                    DamageCause cause, int gunId, bool headshot = false, int times = 1) {
    peers.In(from, [&] {
        for (int i = 0; i < times; ++i)
            peers.Harness().Client(from).Rpc(
                peers.ViewID(victimOwner), kSyncDamageRpc, net::RpcTarget::AllBuffered,
                {Value(static_cast<std::int32_t>(damage)), Value(attacker),
                 Value(static_cast<std::int32_t>(cause)), Value(engine::Vec3::Zero()), Value(headshot),
                 Value(static_cast<std::int32_t>(gunId)),
                 Value(static_cast<std::int32_t>(peers.Local(from)->actorNumber))});
    });
    peers.Step();
}

TEST(PlayerHealthPeers, AHeadShotAdmittedOnTheAttackersPeerKillsEverywhereWithItsCredit) {
    HealthPeers peers(3, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    peers.In(0, [&] { PlayerPropertyExtensions::AddScore(peers.Local(0), 200); });
    peers.Step();

    // Peer 1's M4A1 (24) hits peer 0's character on the body: every copy loses 24.
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 24)); });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_EQ(peers.Health(viewer, 0)->GetHealth(), 76) << viewer;
    EXPECT_EQ(peers.Events(0).localDamaged, std::vector<int>{24});
    ASSERT_EQ(peers.Events(1).dealt.size(), 1u);  // hit feedback on the attacker's peer only
    EXPECT_EQ(peers.Events(1).dealt[0].damage, 24);
    EXPECT_TRUE(peers.Events(2).dealt.empty());
    EXPECT_FLOAT_EQ(peers.Health(0, 0)->DamageOverlayTarget(), 0.25f);

    // The head hit box of the attacker's copy: floor(5 x 24) = 120, a head shot, a kill.
    peers.In(1, [&] {
        engine::GameObject* head = nullptr;
        for (auto* box : peers.Character(1, 0)->GetComponentsInChildren<kx_HitBoxBase>(true)) {
            if (box->gameObject()->name() == "Head") head = box->gameObject();
        }
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->tag(), "BodyPart");
        head->GetComponent<IDamageable>()->ReceiveDamage(Shot("Player2", 24));
    });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) {
        kx_PlayerHealthManager* copy = peers.Health(viewer, 0);
        ASSERT_NE(copy, nullptr) << viewer;
        EXPECT_TRUE(copy->IsDeath()) << viewer;
        EXPECT_EQ(copy->GetHealth(), 0) << viewer;
    }

    // The victim's peer counts its death; the killer's its kill and 50 + 25 points.
    EXPECT_EQ(peers.Events(0).localDied, 1);
    EXPECT_EQ(peers.Events(0).playersDied, 0);
    EXPECT_EQ(peers.Events(1).playersDied, 1);
    EXPECT_EQ(peers.Events(2).playersDied, 1);
    for (int viewer = 0; viewer < 3; ++viewer) {
        peers.In(viewer, [&] {
            const net::Player* victim = peers.Harness().Client(viewer).GetPlayer(1);
            const net::Player* killer = peers.Harness().Client(viewer).GetPlayer(2);
            EXPECT_EQ(PlayerPropertyExtensions::GetDeaths(victim), 1) << viewer;
            EXPECT_EQ(PlayerPropertyExtensions::GetScore(victim), 150) << viewer;
            EXPECT_EQ(PlayerPropertyExtensions::GetKills(killer), 1) << viewer;
            EXPECT_EQ(PlayerPropertyExtensions::GetScore(killer), 75) << viewer;
            EXPECT_EQ(PlayerPropertyExtensions::GetKills(peers.Harness().Client(viewer).GetPlayer(3)), 0);
        });
    }
    ASSERT_EQ(peers.Events(1).kills.size(), 1u);
    EXPECT_EQ(peers.Events(1).kills[0].Killed, "Player1");
    EXPECT_EQ(peers.Events(1).kills[0].KillMethod, "M4A1");
    EXPECT_TRUE(peers.Events(1).kills[0].byHeadShot);
    EXPECT_TRUE(peers.Events(2).kills.empty());

    // One kill feed entry (event 106 from the killer), shown on every peer.
    for (int viewer = 0; viewer < 3; ++viewer) {
        const RecordingKillFeed& feed = peers.Feed(viewer);
        ASSERT_EQ(feed.entries.size(), 1u) << viewer;
        const net::Table& entry = feed.entries[0];
        EXPECT_EQ(feed.senders[0], 2);
        EXPECT_EQ(entry.Get<std::int32_t>("mt", -1), 0);
        EXPECT_EQ(entry.Get<std::string>("killer"), "Player2");
        EXPECT_EQ(entry.Get<std::string>("killed"), "Player1");
        EXPECT_EQ(entry.Get<std::int32_t>("gunid", -1), 0);
        EXPECT_EQ(entry.Get<std::int32_t>("team", -1), static_cast<std::int32_t>(Team::Team2));
        EXPECT_TRUE(entry.Get<bool>("headshot"));
    }

    // The owner destroys the character 0.3 s later on every peer and asks for a respawn.
    const int deadView = peers.ViewID(0);
    peers.Step(30);
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_EQ(peers.Harness().Client(viewer).FindView(deadView), nullptr) << viewer;
    }
    // After the configured respawn time (5 s) the owner has a new character with full health.
    peers.Step(60 * 6);
    EXPECT_NE(peers.ViewID(0), deadView);
    ASSERT_NE(peers.Health(2, 0), nullptr);
    EXPECT_EQ(peers.Health(2, 0)->GetHealth(), 100);
    EXPECT_FALSE(peers.Health(0, 0)->IsDeath());
}

TEST(PlayerHealthPeers, HitsThatTheSenderMayNotCauseAreIgnoredEverywhere) {
    HealthPeers peers(3, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));

    struct Case {
        const char* name;
        int from;
        int damage;
        std::string attacker;
        DamageCause cause;
        int gunId;
        bool headshot;
        std::string_view why;
    };
    const std::vector<Case> cases = {
        {"a third peer naming someone else", 2, 24, "Player2", DamageCause::Player, 0, false,
         SyncDamageRefusal::NotAttacker},
        {"bot damage from a peer that is not the master", 1, 10, "BOT 1", DamageCause::Bot, 0, false,
         SyncDamageRefusal::NotMaster},
        {"fall damage reported for someone else", 2, 30, "Player3", DamageCause::FallDamage, kFallDamageGunID,
         false, SyncDamageRefusal::NotOwner},
        {"more than the weapon deals", 1, 25, "Player2", DamageCause::Player, 0, false,
         SyncDamageRefusal::OverWeaponDamage},
        {"more than five times the weapon on the head", 1, 121, "Player2", DamageCause::Player, 0, true,
         SyncDamageRefusal::OverWeaponDamage},
        {"an unknown weapon", 1, 5, "Player2", DamageCause::Player, 42, false,
         SyncDamageRefusal::UnknownWeapon},
        {"negative damage, which would heal", 1, -50, "Player2", DamageCause::Player, 0, false,
         SyncDamageRefusal::NegativeDamage},
        {"a level explosion from a peer that is neither owner nor master", 1, 40, "", DamageCause::Explosion,
         5, false, SyncDamageRefusal::NotOwnerOrMaster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendSyncDamage(peers, c.from, 0, c.damage, c.attacker, c.cause, c.gunId, c.headshot);
        for (int viewer = 0; viewer < 3; ++viewer) {
            EXPECT_EQ(peers.Health(viewer, 0)->GetHealth(), 100) << viewer;
            EXPECT_TRUE(peers.Log(viewer).ContainsWarning(c.why)) << viewer;
        }
    }

    // Health itself is set by the owner alone.
    peers.In(0, [&] { peers.Health(0, 0)->DoFallDamage(30); });
    peers.Step();
    peers.In(1, [&] {
        peers.Harness().Client(1).Rpc(peers.ViewID(0), kPickUpHealthRpc, net::RpcTarget::All,
                                      {Value(std::int32_t{100})});
        peers.Harness().Client(1).Rpc(peers.ViewID(0), kRpcSyncHealthRpc, net::RpcTarget::All,
                                      {Value(std::int32_t{100})});
    });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_EQ(peers.Health(viewer, 0)->GetHealth(), 70) << viewer;
        EXPECT_TRUE(peers.Log(viewer).ContainsWarning("PickUpHealth was ignored")) << viewer;
    }

    // What the same senders may cause goes through: the master's bot and the attacker's own hit.
    SendSyncDamage(peers, 0, 1, 10, "BOT 1", DamageCause::Bot, 1);
    SendSyncDamage(peers, 0, 0, 10, "", DamageCause::Explosion, 5);
    SendSyncDamage(peers, 1, 0, 120, "Player2", DamageCause::Player, 0, true);  // 70 - 10 - 120
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_EQ(peers.Health(viewer, 1)->GetHealth(), 90) << viewer;
        EXPECT_TRUE(peers.Health(viewer, 0)->IsDeath()) << viewer;
    }
    // The master's bot hit credits no player; the kill went to Player2 alone.
    EXPECT_EQ(peers.Events(1).kills.size(), 1u);
    EXPECT_TRUE(peers.Events(0).kills.empty());
}

// What every receiver can see of a hit: the attacker has a living character, its weapon could have
// fired that often and reached that far, and friendly fire follows the room.
TEST(PlayerHealthPeers, HitsTheAttackersCharacterCouldNotHaveMadeAreIgnoredEverywhere) {
    HealthPeers peers(4, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(4));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    ASSERT_TRUE(peers.Spawn(2, Team::Team1));
    auto healthEverywhere = [&](int owner) {
        std::vector<int> out;
        for (int viewer = 0; viewer < 4; ++viewer) out.push_back(peers.Health(viewer, owner)->GetHealth());
        return out;
    };
    auto warnedEverywhere = [&](std::string_view why) {
        for (int viewer = 0; viewer < 4; ++viewer) {
            if (!peers.Log(viewer).ContainsWarning(why)) return false;
        }
        return true;
    };
    // Peer 3 has no character: the "instant kill" of a client that never spawned.
    SendSyncDamage(peers, 3, 0, 95, "Player4", DamageCause::Player, 3, true);
    EXPECT_TRUE(warnedEverywhere(SyncDamageRefusal::NoLivingAttacker));
    // Five M4 hits at once: two pass (a late hit and one on time), the others come too fast.
    SendSyncDamage(peers, 1, 0, 10, "Player2", DamageCause::Player, 0, false, 5);
    EXPECT_TRUE(warnedEverywhere(SyncDamageRefusal::OverFireRate));
    EXPECT_EQ(healthEverywhere(0), std::vector<int>(4, 80));
    // A team mate's hit with friendly fire off.
    SendSyncDamage(peers, 2, 0, 10, "Player3", DamageCause::Player, 0);
    EXPECT_TRUE(warnedEverywhere(SyncDamageRefusal::FriendlyFireOff));
    EXPECT_EQ(healthEverywhere(0), std::vector<int>(4, 80));
    // The victim far beyond a pistol's reach of the attacker: its owner moves it, the others follow.
    peers.In(0, [&] { peers.Character(0, 0)->transform()->SetPosition(engine::Vec3(0, 0, 900)); });
    peers.Step(30);
    SendSyncDamage(peers, 1, 0, 10, "Player2", DamageCause::Player, 1);
    EXPECT_TRUE(warnedEverywhere(SyncDamageRefusal::OutOfRange));
    // A sniper reaches it; friendly fire on lets the team mate's hit in too.
    SendSyncDamage(peers, 1, 0, 10, "Player2", DamageCause::Player, 3);
    peers.In(0, [&] {
        peers.Harness().Client(0).SetRoomCustomProperties(
            net::Table{{std::string(RoomPropertyKeys::FriendlyFire), Value(true)}});
    });
    peers.Step();
    SendSyncDamage(peers, 2, 0, 10, "Player3", DamageCause::Player, 3);
    EXPECT_EQ(healthEverywhere(0), std::vector<int>(4, 60));
}

TEST(PlayerHealthPeers, ALateJoinerSeesTheOwnersHealthNotJustTheBufferedHits) {
    HealthPeers peers(3, [](kx_GameData& data) { data.SpawnProtectedTime = 0; });
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));

    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 24)); });
    peers.Step();
    EXPECT_EQ(peers.Health(1, 0)->GetHealth(), 76);
    // Regeneration is sent unbuffered: after the 4 s delay it climbs back to 100 on both peers.
    peers.Step(60 * 12);
    EXPECT_EQ(peers.Health(0, 0)->GetHealth(), 100);
    EXPECT_EQ(peers.Health(1, 0)->GetHealth(), 100);

    // Hits are not replayed to the joiner: the owner's "RpcSyncHealth" brings it the truth.
    ASSERT_TRUE(peers.Join(2));
    peers.Step(10);
    kx_PlayerHealthManager* copy = peers.Health(2, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetHealth(), 100);
    EXPECT_FALSE(copy->IsDeath());
}

TEST(PlayerHealthPeers, SpawnProtectionEndsAtTheSameMomentForALateJoiner) {
    HealthPeers peers(3, [](kx_GameData& data) {
        data.SpawnProtectedTime = 3;
        data.HealthRegeneration = false;
    });
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    peers.Step(60 * 3);
    ASSERT_FALSE(peers.Health(1, 0)->IsSpawnProtected());

    // A copy built now, long after the spawn, is not protected: it applies the hit the others apply.
    ASSERT_TRUE(peers.Join(2));
    EXPECT_FALSE(peers.Health(2, 0)->IsSpawnProtected());
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 24)); });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_EQ(peers.Health(viewer, 0)->GetHealth(), 76) << viewer;
}

TEST(PlayerHealthPeers, ALateJoinerSeesALivingPlayerAliveWhateverHitsItTookBefore) {
    HealthPeers peers(3, [](kx_GameData& data) { data.SpawnProtectedTime = 0; });
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    kx_PlayerHealthManager* owner = peers.Health(0, 0);
    owner->StartRegenerateIn = 0.1f;
    owner->RegenerationSpeed = 60;

    // Five hits of 24 with the health back to full between them: 120 in all, never fatal.
    for (int i = 0; i < 5; ++i) {
        peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 24)); });
        peers.Step(120);
        ASSERT_EQ(owner->GetHealth(), 100) << i;
    }
    // One more, left unhealed: the owner holds 76 when the newcomer arrives.
    owner->SetHealthRegeneration(false);
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 24)); });
    peers.Step(2);
    ASSERT_EQ(owner->GetHealth(), 76);

    ASSERT_TRUE(peers.Join(2));
    peers.Step(10);
    kx_PlayerHealthManager* copy = peers.Health(2, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDeath());
    EXPECT_EQ(copy->GetHealth(), 76);
    EXPECT_EQ(peers.Events(2).playersDied, 0);
    EXPECT_FALSE(owner->IsDeath());
}

TEST(PlayerHealthPeers, AHealInFlightNeverUndoesAHitAndTheKillIsCreditedOnce) {
    HealthPeers peers(3, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    peers.In(0, [&] { peers.Health(0, 0)->DoFallDamage(60); });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) ASSERT_EQ(peers.Health(viewer, 0)->GetHealth(), 40) << viewer;

    // The owner's regeneration tick (an absolute 41) and the attacker's hit of 20 cross in flight.
    peers.In(0, [&] {
        peers.Harness().Client(0).Rpc(peers.ViewID(0), kPickUpHealthRpc, net::RpcTarget::All,
                                      {Value(std::int32_t{41})});
    });
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 20)); });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_EQ(peers.Health(viewer, 0)->GetHealth(), 21) << viewer;

    // Only the owner tells of its death.
    peers.In(2, [&] {
        peers.Harness().Client(2).Rpc(peers.ViewID(0), kRpcSyncDeathRpc, net::RpcTarget::All,
                                      {Value(std::int32_t{3}), Value(std::int32_t{1})});
    });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) {
        EXPECT_FALSE(peers.Health(viewer, 0)->IsDeath()) << viewer;
        EXPECT_TRUE(peers.Log(viewer).ContainsWarning("RpcSyncDeath was ignored")) << viewer;
    }

    // The last hit kills on the owner's peer, and so on every peer, with the kill credited once.
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 21)); });
    peers.Step();
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_TRUE(peers.Health(viewer, 0)->IsDeath()) << viewer;
    EXPECT_EQ(peers.Events(0).localDied, 1);
    ASSERT_EQ(peers.Events(1).kills.size(), 1u);
    EXPECT_EQ(peers.Events(1).kills[0].Killed, "Player1");
    EXPECT_FALSE(peers.Events(1).kills[0].byHeadShot);
    EXPECT_TRUE(peers.Events(2).kills.empty());
    peers.Step(10);
    for (int viewer = 0; viewer < 3; ++viewer) {
        peers.In(viewer, [&] {
            EXPECT_EQ(PlayerPropertyExtensions::GetKills(peers.Harness().Client(viewer).GetPlayer(2)), 1)
                << viewer;
            EXPECT_EQ(PlayerPropertyExtensions::GetDeaths(peers.Harness().Client(viewer).GetPlayer(1)), 1)
                << viewer;
        });
        EXPECT_EQ(peers.Feed(viewer).entries.size(), 1u) << viewer;
    }
}

// Two attackers whose hits land in a different order on each peer: the owner's order decides, and
// its killer alone is credited, with the fatal hit's own head-shot flag.
TEST(PlayerHealthPeers, OnlyTheHitThatKilledOnTheOwnersPeerIsCredited) {
    HealthPeers peers(3, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));
    ASSERT_TRUE(peers.Spawn(2, Team::Team2));
    peers.In(0, [&] { peers.Health(0, 0)->DoFallDamage(80); });
    peers.Step();

    // Both fire at 20 health in the same frame: each applies its own hit first.
    peers.In(1, [&] { peers.Health(1, 0)->DoDamage(Shot("Player2", 20)); });
    peers.In(2, [&] { peers.Health(2, 0)->DoDamage(Shot("Player3", 20)); });
    peers.Step(20);
    for (int viewer = 0; viewer < 3; ++viewer) EXPECT_TRUE(peers.Health(viewer, 0)->IsDeath()) << viewer;
    const std::size_t credited = peers.Events(1).kills.size() + peers.Events(2).kills.size();
    EXPECT_EQ(credited, 1u);
    const std::string killer = peers.Health(0, 0)->LastAttackerName();
    const int killerPeer = killer == "Player2" ? 1 : 2;
    EXPECT_EQ(peers.Events(killerPeer).kills.size(), 1u) << killer;
}

}  // namespace
}  // namespace zarn::test
