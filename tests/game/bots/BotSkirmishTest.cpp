// A headless skirmish on the Factory map: one bot of each team, driven by the master, mirrored on a
// second peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "tests/game/bots/BotFixture.h"
#include "tests/game/bots/BotManagerFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using Zarn::Runtime::AI::AIAgentBehave;
using Zarn::Runtime::AI::AIAgentState;

TEST(BotSkirmish, TwoBotsFindEachOtherOneTakesCoverAndNeitherFiresThroughAWall) {
    BotPeers peers(2);
    ASSERT_TRUE(peers.Start(2));
    // Bots take no cover in the first 15 s of a match (the cover cool-down counts from its start).
    peers.Step(16 * 60);
    // Opposite bases, with the machine hall between them: no line of fire at the start.
    const int red = peers.SpawnBot("BOT Red", Team::Team1, {-6, 0, -16}, 0);
    const int blue = peers.SpawnBot("BOT Blue", Team::Team2, {6, 0, 16}, 180);
    kx_AIShooterAgent* redBot = peers.Bot(0, red);
    kx_AIShooterAgent* blueBot = peers.Bot(0, blue);
    ASSERT_NE(redBot, nullptr);
    ASSERT_NE(blueBot, nullptr);
    blueBot->behaviorSettings->agentBehave = AIAgentBehave::Protective;
    redBot->GetComponent<kx_AIShooterAttack>()->Grenades = 0;
    blueBot->GetComponent<kx_AIShooterAttack>()->Grenades = 0;
    peers.RefreshTargets();

    const float startDistance =
        Vec3::Distance(redBot->transform()->position(), blueBot->transform()->position());
    float closest = startDistance;
    bool blueCovered = false;
    int shots = 0;
    int blockedShots = 0;
    int redBullets = -1;
    int blueBullets = -1;
    auto countShots = [&](kx_AIShooterAgent* bot, int& bullets) {
        const int now = bot->GetComponent<kx_AIShooterAttack>()->BulletsLeft();
        if (bullets >= 0 && now < bullets) {
            ++shots;
            // The shot decision runs after the frame's line-of-fire check, so this is what it saw.
            if (bot->ObstacleBetweenTarget) ++blockedShots;
        }
        bullets = now;
    };
    for (int frame = 0; frame < 60 * 40 && !(redBot->isDeath || blueBot->isDeath); ++frame) {
        peers.Step(1);
        closest = std::min(closest,
                           Vec3::Distance(redBot->transform()->position(), blueBot->transform()->position()));
        if (blueBot->AgentState == AIAgentState::Covering && blueBot->currentCover) blueCovered = true;
        countShots(redBot, redBullets);
        countShots(blueBot, blueBullets);
    }

    EXPECT_TRUE(redBot->HasATarget() || redBot->isDeath || blueBot->isDeath);
    EXPECT_LT(closest, 20.0f) << "they walked around the hall toward each other";
    EXPECT_LT(closest, startDistance - 8.0f);
    EXPECT_TRUE(blueCovered) << "the protective bot went to a cover point";
    EXPECT_GT(shots, 0);
    EXPECT_EQ(blockedShots, 0);
    // The replicas follow on the second peer.
    if (kx_AIShooterAgent* mirror = peers.Bot(1, red); mirror && !redBot->isDeath) {
        EXPECT_LT(Vec3::Distance(mirror->transform()->position(), redBot->transform()->position()), 1.0f);
    }
}

}  // namespace
}  // namespace zarn::test

namespace zarn::test {
namespace {

// Even with every layer in the bot's obstacle mask, characters (their roots and hit boxes) never count
// as obstacles; walls do.
TEST(BotSkirmish, TheLineOfFireLooksThroughCharactersButNotThroughWalls) {
    BotPeers peers(3);
    ASSERT_TRUE(peers.Start(3));
    ASSERT_TRUE(peers.SpawnHuman(1, Team::Team1));
    ASSERT_TRUE(peers.SpawnHuman(2, Team::Team1));
    engine::GameObject* target = peers.Object(0, peers.HumanView(1));
    engine::GameObject* between = peers.Object(0, peers.HumanView(2));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(between, nullptr);
    const int id = peers.SpawnBot("BOT Sight", Team::Team2, {-16, 0, 0}, 0);
    kx_AIShooterAgent* bot = peers.Bot(0, id);
    ASSERT_NE(bot, nullptr);
    bot->canAct = false;
    bot->ObstaclesLayer = 0xFFFFFFFFu;

    auto check = [&](const Vec3& targetAt, const Vec3& betweenAt) {
        return peers.In(0, [&] {
            target->transform()->SetPosition(targetAt);
            between->transform()->SetPosition(betweenAt);
            bot->Target.Reset(target->GetComponent<kx_PlayerReferencesCommon>()->BotAimTarget());
            bot->CheckLineOfFire();
            return bot->ObstacleBetweenTarget;
        });
    };
    EXPECT_FALSE(check({-16, 0, 10}, {-16, 0, 5})) << "a remote character in the way is no wall";
    EXPECT_TRUE(check({16, 0, 0}, {-16, 0, 10})) << "the machine hall stands between";
}

}  // namespace
}  // namespace zarn::test

namespace zarn::test {
namespace {

// The whole shipped road: the match scene's bot manager seats and spawns the shipped bots, they hunt
// each other over the navigation mesh, a kill reaches every peer's statistics and the dead bot returns.
TEST(BotSkirmish, TheMatchScenesBotsFightAndTheirKillsReachEveryPeer) {
    ManagedBotPeers peers(2, true);
    ASSERT_TRUE(peers.Start(2, {.mode = GameMode::TDM, .maxPlayers = 4}));
    for (int peer = 0; peer < 2; ++peer) {
        peers.In(peer, [&] {
            peers.Harness().World(peer).CreateGameObject("Clock")->AddComponent<FakeTimer>()->state =
                RoomTimeState::Started;
        });
    }
    ASSERT_TRUE(peers.StepUntil([&] { return peers.AnyBots(1).size() == 4; }, 600)) << "two seats a team";
    for (kx_AIShooter* bot : peers.AnyBots(0)) {
        EXPECT_NE(dynamic_cast<kx_AIShooterAgent*>(bot), nullptr) << "the shipped bot character";
        bot->UpdateTargetList();
    }
    auto kills = [&](int peer) {
        int total = 0;
        if (kx_AIMananger* bots = peers.Bots(peer))
            for (const auto& record : bots->BotsStatistics) total += record.Kills;
        return total;
    };
    ASSERT_TRUE(peers.StepUntil([&] { return kills(0) > 0 && kills(1) == kills(0); }, 60 * 90))
        << "a bot killed another within a minute and a half";
    // The dead bot comes back after the respawn time, as a new object under its old name.
    std::string dead;
    for (kx_AIShooter* bot : peers.AnyBots(0))
        if (bot->isDeath) dead = bot->AIName();
    ASSERT_FALSE(dead.empty());
    EXPECT_TRUE(peers.StepUntil(
        [&] {
            for (kx_AIShooter* bot : peers.AnyBots(1))
                if (bot->AIName() == dead && !bot->isDeath) return true;
            return false;
        },
        60 * 10));
}

}  // namespace
}  // namespace zarn::test
