// A kill made through the player health manager: the event 106 it raises is what the kill feed
// decodes and accepts from the killer's peer, and refuses from any other.
#include <gtest/gtest.h>

#include <string>

#include "game/match/kx_KillFeed.h"
#include "game/player/kx_HitBox.h"
#include "tests/game/match/MatchModePeers.h"
#include "tests/game/player/PlayerHealthFixture.h"

namespace zarn::test {
namespace {

TEST(HealthKillFeedPeers, TheHealthManagersKillEntryIsAcceptedFromTheKillersPeerOnly) {
    HealthPeers peers(3, NoProtectionNoRegeneration);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.Spawn(0, Team::Team1));
    ASSERT_TRUE(peers.Spawn(1, Team::Team2));

    // A head shot of peer 1's M4A1 on its copy of peer 0's character: a kill.
    peers.In(1, [&] {
        DamageInfo shot;
        shot.Damage = 24;
        shot.SenderName = "Player2";
        shot.Cause = DamageCause::Player;
        shot.GunID = 0;
        for (auto* box : peers.Character(1, 0)->GetComponentsInChildren<kx_HitBoxBase>(true)) {
            if (box->gameObject()->name() == "Head")
                box->gameObject()->GetComponent<IDamageable>()->ReceiveDamage(shot);
        }
    });
    peers.Step();

    for (int viewer = 0; viewer < 3; ++viewer) {
        SCOPED_TRACE(viewer);
        const RecordingKillFeed& recorded = peers.Feed(viewer);
        ASSERT_EQ(recorded.entries.size(), 1u);
        peers.In(viewer, [&] {
            engine::World& w = peers.Harness().World(viewer);
            auto* ui = w.CreateGameObject("FeedUI")->AddComponent<RecordingFeedUI>();
            auto* feed = w.CreateGameObject("RealFeed")->AddComponent<kx_KillFeed>();
            peers.Log(viewer).Clear();
            feed->OnMessageReceive(recorded.entries[0], recorded.senders[0]);
            EXPECT_EQ(peers.Log(viewer).Count(engine::LogLevel::Warning), 0);
            ASSERT_EQ(ui->entries.size(), 1u);
            EXPECT_EQ(ui->entries[0].Type, KillFeedMessageType::WeaponKillEvent);
            EXPECT_EQ(ui->entries[0].Killer, "Player2");
            EXPECT_EQ(ui->entries[0].Killed, "Player1");
            EXPECT_EQ(ui->entries[0].GunId, 0);
            EXPECT_EQ(ui->entries[0].Team, Team::Team2);

            // The same entry from the victim's peer names another player as killer: refused.
            feed->OnMessageReceive(recorded.entries[0], 1);
            EXPECT_EQ(ui->entries.size(), 1u);
        });
    }
}

}  // namespace
}  // namespace zarn::test
