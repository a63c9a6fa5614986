// The bot's health with a human on the master's own peer: kill credit by the configured rule, dormant
// bots, team mates, late joiners and the respawn in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "tests/game/bots/BotFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// The local human's rifle hit on the bot, as its hit box hands it over.
void HumanHits(BotPeers& peers, int peer, int botView, int damage, bool headshot) {
    // The hit is built and dealt inside the peer's own world, and the sender and view are the
    // human's, so the kill can be traced back to that player.
    peers.In(peer, [&] {
        DamageInfo hit;
        hit.Damage = damage;
        // Gun 0 is the one the kill event later names "M4A1".
        hit.GunID = 0;
        hit.IsHeadshot = headshot;
        hit.Sender = peers.Manager(peer)->LocalActor();
        hit.ActorViewID = peers.HumanView(peer);
        hit.SourcePosition = peers.Object(peer, peers.HumanView(peer))->transform()->position();
        peers.Bot(peer, botView)->AIHealth()->DoDamage(hit);
    });
    // A few frames pass before the caller looks at the result, so callers can check health right
    // after this returns.
    peers.Step(5);
}

TEST(BotHealth, AKillOfABotCountsAsTheConfigurationSays) {
    struct Row {
        BotKillConsideration rule;
        bool headshot;
        int kills;
        int score;
    };
    const std::vector<Row> rows = {
        {BotKillConsideration::SameAsRealPlayers, true, 1, 75},  // ScorePerKill + ScorePerHeadShot
        {BotKillConsideration::SameAsRealPlayers, false, 1, 50},
        {BotKillConsideration::OnlyAffectMatchScoreboard, true, 1, 0},
        {BotKillConsideration::DoNotCountAtAll, true, 0, 0},
    };
    // Each row gets a fresh room, so the kills and score of one row can't leak into the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(row.rule) << " headshot " << row.headshot);
        // The rule goes in through the configuration callback, before the match starts, because
        // each row needs it in force from the first hit.
        BotPeers peers(1, [&](kx_GameData& data) {
            NoProtectionNoRegeneration(data);
            data.howConsiderBotsEliminations = row.rule;
        });
        ASSERT_TRUE(peers.Start(1));
        ASSERT_TRUE(peers.SpawnHuman(0, Team::Team1));
        const int id = peers.SpawnBot("BOT Prey", Team::Team2, {0, 0, 14});
        peers.Bot(0, id)->canAct = false;
        if (row.headshot) {
            // One headshot of 120 exceeds the bot's 100 health, so a single hit decides the row.
            HumanHits(peers, 0, id, 120, true);
        } else {
            // Five body shots of 24 make 120: four leave the bot at 4 health and the fifth kills
            // it.
            for (int i = 0; i < 5; ++i) HumanHits(peers, 0, id, 24, false);
        }
        ASSERT_TRUE(peers.Bot(0, id)->isDeath);
        peers.Step(10);
        const net::Player* local = peers.Harness().Client(0).LocalPlayer();
        // A property that was never written reads as 0, so the rows expecting 0 hold whether the
        // rule skips the write or writes nothing but zero.
        EXPECT_EQ(local->customProperties.Get<std::int32_t>("Kills", 0), row.kills);
        EXPECT_EQ(local->customProperties.Get<std::int32_t>("Score", 0), row.score);
        ASSERT_EQ(peers.Feed(0).entries.size(), 1u) << "the kill feed shows it whatever the rule";
        ASSERT_EQ(peers.Events(0).kills.size(), 1u);
        EXPECT_EQ(peers.Events(0).kills[0].KillMethod, "M4A1");
    }
}

TEST(BotHealth, TheFirstHitWakesADormantBotAndATeamMatesHitIsDropped) {
    BotPeers peers(1, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(1));
    ASSERT_TRUE(peers.SpawnHuman(0, Team::Team1));
    const int enemy = peers.SpawnBot("BOT Sleeper", Team::Team2, {0, 0, 14});
    const int mate = peers.SpawnBot("BOT Mate", Team::Team1, {-6, 0, -12});
    kx_AIShooterAgent* sleeper = peers.Bot(0, enemy);
    // The bot is put to sleep by hand, so the next hit has to be the one that wakes it.
    sleeper->isActive = false;
    HumanHits(peers, 0, enemy, 24, false);
    EXPECT_TRUE(sleeper->isActive);
    EXPECT_EQ(sleeper->AIHealth()->GetHealth(), 100) << "waking costs no health";
    // Now that the bot is awake the same hit counts in full: 100 - 24 = 76.
    HumanHits(peers, 0, enemy, 24, false);
    EXPECT_EQ(sleeper->AIHealth()->GetHealth(), 76);

    HumanHits(peers, 0, mate, 24, false);
    EXPECT_EQ(peers.Bot(0, mate)->AIHealth()->GetHealth(), 100) << "no friendly fire in this room";
}

TEST(BotHealth, AJoiningPlayerLearnsTheBotsHealthAndWeaponFromTheMasterOnly) {
    BotPeers peers(2, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(1));
    ASSERT_TRUE(peers.SpawnHuman(0, Team::Team1));
    const int id = peers.SpawnBot("BOT Veteran", Team::Team2, {0, 0, 14});
    peers.Bot(0, id)->canAct = false;
    // The hit lands while peer 1 is still outside the room, so a fresh bot's 100 there would show
    // that the joiner was not told.
    HumanHits(peers, 0, id, 24, false);
    ASSERT_EQ(peers.Bot(0, id)->AIHealth()->GetHealth(), 76);

    ASSERT_TRUE(peers.Harness().ConnectAndJoin(1, "Match"));
    peers.Step(20);
    ASSERT_NE(peers.Bot(1, id), nullptr);
    EXPECT_EQ(peers.Bot(1, id)->AIHealth()->GetHealth(), 76);
    EXPECT_EQ(peers.Get<kx_AIShooterAttack>(1, id)->WeaponIndex(), 0);

    // A player may not set a bot's health.
    peers.In(1, [&] {
        // The target is All, so the call also runs on the sender itself, and both peers have to
        // refuse it.
        peers.Object(1, id)->GetComponent<net::NetworkView>()->RPC(kRpcSyncHealthRpc, net::RpcTarget::All,
                                                                   static_cast<std::int32_t>(1000));
    });
    peers.Step(10);
    for (int peer = 0; peer < 2; ++peer) {
        EXPECT_EQ(peers.Bot(peer, id)->AIHealth()->GetHealth(), 76);
        // Unchanged health alone would also fit a call that got lost; the log line proves that it
        // arrived and was refused.
        EXPECT_TRUE(peers.Log(peer).Contains(kRefusedBotHealthLog));
    }
}

TEST(BotHealth, ARespawnInPlaceHealsPausesAndMovesTheBotToASpawnPointOfItsTeam) {
    BotPeers peers(2, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(2));
    ASSERT_TRUE(peers.SpawnHuman(0, Team::Team1));
    const int id = peers.SpawnBot("BOT Phoenix", Team::Team2, {0, 0, 8});
    kx_AIShooterAgent* bot = peers.Bot(0, id);
    // The bot is hurt first, at 76, so that the 100 expected below can only come from the respawn.
    HumanHits(peers, 0, id, 24, false);
    // Respawn runs on the master's peer alone; what peer 1 shows afterwards has to reach it over
    // the network.
    peers.In(0, [&] { bot->Respawn(); });
    peers.Step(5);
    for (int peer = 0; peer < 2; ++peer) {
        SCOPED_TRACE(peer);
        EXPECT_EQ(peers.Bot(peer, id)->AIHealth()->GetHealth(), 100);
        EXPECT_FALSE(peers.Bot(peer, id)->canAct);
        EXPECT_FALSE(peers.Bot(peer, id)->HasATarget());
    }
    // The bot was spawned at z = 8, so a position beyond 14 shows that it was moved and not just
    // healed where it stood.
    const float z = bot->transform()->position().z;
    EXPECT_GT(z, 14.0f) << "at the team's base";
    // At 60 frames a second this is two seconds, on top of the five frames already stepped while
    // the bot was paused.
    peers.Step(2 * 60);
    EXPECT_TRUE(bot->canAct) << "it plays again two seconds later";
}

}  // namespace
}  // namespace zarn::test
