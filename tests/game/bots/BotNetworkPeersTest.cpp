// A bot of the shipped template on two peers: its name, team and registration from the creation data,
// the replica's snap then glide, and the master-only "RPCShooterBot".
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "tests/game/bots/BotFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using Zarn::Runtime::AI::AIRemoteCallType;

// Runs a bot on two networked peers, with peer 0 as master, and checks what passes between them:
// creation data, position records and bot messages. SpawnBot returns a network id, and that id
// finds the same bot on either peer. Actions that belong to one peer run inside In, and the tests
// that follow a move or a message step the harness before they read its effect on the other peer.
TEST(BotNetworkPeers, ABotTakesItsNameAndTeamOnEveryPeerAndRegisters) {
    BotPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    const int id = peers.SpawnBot("BOT Alpha", Team::Team2, {0, 0, 14});
    ASSERT_GT(id, 0);
    for (int peer = 0; peer < 2; ++peer) {
        SCOPED_TRACE(peer);
        kx_AIShooterAgent* bot = peers.Bot(peer, id);
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->AIName(), "BOT Alpha");
        EXPECT_EQ(bot->gameObject()->name(), "BOT Alpha");
        EXPECT_EQ(bot->AITeam, Team::Team2);
        EXPECT_EQ(bot->gameObject()->tag(), "AI");
        EXPECT_EQ(bot->isMaster, peer == 0);
        EXPECT_EQ(bot->Agent()->enabled(), peer == 0) << "only the master navigates";
        const auto record = peers.Manager(peer)->GetZarnPlayer("BOT Alpha");
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->isRealPlayer);
        EXPECT_EQ(record->Team, Team::Team2);
        EXPECT_EQ(record->ActorViewID(), id);
    }
}

TEST(BotNetworkPeers, AReplicaSnapsForItsFirstFiveRecordsAndGlidesAfter) {
    BotPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    const int id = peers.SpawnBot("BOT Bravo", Team::Team1, {-6, 0, -16});
    ASSERT_GT(id, 0);
    auto* replica = peers.Get<kx_AIShooterNetwork>(1, id);
    ASSERT_NE(replica, nullptr);
    // The snapping records must be used up first, or the move below would be followed by a jump
    // instead of a glide.
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return replica->ReceivedRecords() >= 5; }));

    // The master moves its (dormant) bot 4 m at once: the replica, past its snapping records, glides there.
    peers.In(0, [&] {
        peers.Bot(0, id)->isActive = false;
        // From x = -6 to x = -2 is the whole 4 m, made without walking the distance.
        peers.Bot(0, id)->Agent()->Warp(Vec3(-2, 0, -16));
    });
    const Vec3 before = replica->transform()->position();
    // Waiting ends at the first movement above 1 cm, so firstStep holds the start of the motion
    // and not its sum.
    ASSERT_TRUE(peers.Harness().StepUntil(
        [&] { return Vec3::Distance(replica->transform()->position(), before) > 0.01f; }, 120));
    const float firstStep = Vec3::Distance(replica->transform()->position(), before);
    EXPECT_GT(firstStep, 0.0f);
    // The limit is half of the 4 m warp: a snap would cover nearly all of it at once and fail
    // here.
    EXPECT_LT(firstStep, 2.0f) << "after five records the replica no longer jumps";
    // The glide gets time to finish, after which the two positions must agree to within 1 cm.
    peers.Step(120);
    EXPECT_LT(Vec3::Distance(replica->transform()->position(), peers.Bot(0, id)->transform()->position()),
              0.01f);
}

TEST(BotNetworkPeers, ALateJoinerSnapsItsFirstRecords) {
    BotPeers peers(2);
    // Only the master is running when the bot spawns, so peer 1 learns of it by joining later.
    ASSERT_TRUE(peers.Start(1));
    const int id = peers.SpawnBot("BOT Charlie", Team::Team1, {6, 0, -16});
    ASSERT_GT(id, 0);
    ASSERT_TRUE(peers.Harness().ConnectAndJoin(1, "Match"));
    auto* replica = peers.Get<kx_AIShooterNetwork>(1, id);
    ASSERT_NE(replica, nullptr);
    // One record is enough here, since a replica snaps from its very first one.
    ASSERT_TRUE(peers.Harness().StepUntil([&] { return replica->ReceivedRecords() >= 1; }));
    EXPECT_LT(Vec3::Distance(replica->transform()->position(), peers.Bot(0, id)->transform()->position()),
              0.05f)
        << "the first record places the bot at once";
}

TEST(BotNetworkPeers, AShooterBotMessageFromAnyoneButTheMasterIsIgnored) {
    BotPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    const int id = peers.SpawnBot("BOT Delta", Team::Team1, {-2, 0, -16});
    ASSERT_GT(id, 0);
    // Peer 1 (not the master) asks every peer to destroy the bot at once, buffered.
    peers.In(1, [&] {
        net::Table data;
        // The message is a complete destroy request with its type sent as a byte, so what gets it
        // refused is the sender.
        data.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::DestroyBot)));
        data.Set(ShooterBotKeys::Instant, net::Value(true));
        // AllBuffered also runs the call on the sender, so peer 1 has to refuse its own message,
        // which is why the loop below checks both peers.
        peers.Object(1, id)->GetComponent<net::NetworkView>()->RPC(
            kRPCShooterBot, net::RpcTarget::AllBuffered, net::Value(data));
    });
    peers.Step(20);
    for (int peer = 0; peer < 2; ++peer) {
        SCOPED_TRACE(peer);
        ASSERT_NE(peers.Bot(peer, id), nullptr) << "the bot survives";
        // MessagesReceived counts accepted messages only; a refused one leaves it at 0 and shows
        // up in the log instead.
        EXPECT_EQ(peers.Bot(peer, id)->MessagesReceived(AIRemoteCallType::DestroyBot), 0);
        EXPECT_TRUE(peers.Log(peer).Contains("RPCShooterBot was ignored"));
    }
    // The master's own crouch message reaches the replica and is counted.
    peers.In(0, [&] {
        kx_AIShooterAgent* bot = peers.Bot(0, id);
        bot->AgentState = Zarn::Runtime::AI::AIAgentState::Covering;
        bot->SetCrouch(true);
    });
    peers.Step(10);
    EXPECT_EQ(peers.Bot(1, id)->MessagesReceived(AIRemoteCallType::CrouchState), 1);
}

}  // namespace
}  // namespace zarn::test
