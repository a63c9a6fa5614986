// The bot agent on the master, on the Factory map: distance bands, cover, wandering, arrival, look and
// the turn toward an attacker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/game/bots/BotFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;
using Zarn::Runtime::AI::AIAgentBehave;
using Zarn::Runtime::AI::AIAgentState;
using Zarn::Runtime::AI::AILookAt;

// One peer alone in a team deathmatch room: it is the master, and drives its bots.
class BotAgentTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can count on a
    // started peer.
    void SetUp() override { ASSERT_TRUE(peers_.Start(1)); }

    // A bot whose own loop stays idle (it still reads the clock), so a test calls its routines itself.
    kx_AIShooterAgent* IdleBot(const std::string& name, const Vec3& at, float yaw = 0) {
        // The spawn gives an id, and the bot is then looked up by it on peer 0. It may come back
        // null, and since this helper returns a value it cannot use a fatal assertion; callers
        // check the result before use.
        const int id = peers_.SpawnBot(name, Team::Team2, at, yaw);
        kx_AIShooterAgent* bot = peers_.Bot(0, id);
        if (!bot) return nullptr;
        bot->canAct = false;
        // The band test reads the decision code from DebugLine, so the debug output is switched on
        // for each idle bot.
        bot->DebugStates = true;
        return bot;
    }
    engine::Transform* Marker(const Vec3& at) {
        // Runs inside peer 0 so that the marker is made in the same world as the bot that will
        // target it. A bare object with a transform is enough to serve as a target.
        return peers_.In(0, [&] {
            engine::GameObject* marker = peers_.Harness().World(0).CreateGameObject("Marker");
            marker->transform()->SetPosition(at);
            return marker->transform();
        });
    }
    // Lets game time pass (the cover cool-down counts from the start of the match).
    void PassSeconds(float seconds) { peers_.Step(static_cast<int>(seconds * 60.0f)); }
    // Takes the text up to the first '&'. Without one, find gives npos and substr returns the
    // whole line.
    static std::string FirstCode(const std::string& line) { return line.substr(0, line.find('&')); }

    BotPeers peers_{1};
};

// Each row puts a fresh bot at one distance from a target, runs a single engagement decision and
// reads back the decision code, the new update interval, the state and whether the target was
// kept. The state it starts from matters too: at 50 m a following bot keeps its target and an idle
// one drops it.
TEST_F(BotAgentTest, EachDistanceBandLeadsToItsStateAndDecisionRate) {
    struct Band {
        AIAgentState from;
        float distance;
        const char* code;
        int interval;
        AIAgentState state;
        bool keepsTarget;
    };
    const std::vector<Band> bands = {
        {AIAgentState::Following, 5.0f, "4", 2, AIAgentState::Following, true},  // chase
        {AIAgentState::Following, 10.0f, "4", 2, AIAgentState::Following,
         true},  // at the close range: still chase
        {AIAgentState::Following, 15.0f, "3", 4, AIAgentState::Covering,
         true},  // medium: near enough for cover
        {AIAgentState::Following, 30.0f, "5", 1, AIAgentState::Following,
         true},  // far: too far for cover, follow
        {AIAgentState::Following, 50.0f, "0", 8, AIAgentState::Following,
         true},                                                               // out of range: keep following
        {AIAgentState::Idle, 50.0f, "2", 8, AIAgentState::Patroling, false},  // out of range: dropped, patrol
    };
    // Lets the cover cool-down run out first. Otherwise the 15 m row could not go to cover.
    PassSeconds(16.0f);
    const Vec3 start(-17, 0, -17);
    // The target lies along the map's diagonal from a corner start: 50 m is about 35.4 along each
    // axis, which ends near (18.4, 18.4).
    const Vec3 diagonal = Vec3(1, 0, 1).Normalized();
    int index = 0;
    for (const Band& band : bands) {
        SCOPED_TRACE(band.distance);
        // The yaw of 45 turns the bot along the same diagonal, and the running index keeps the
        // names distinct.
        kx_AIShooterAgent* bot = IdleBot("BOT Band " + std::to_string(index++), start, 45);
        ASSERT_NE(bot, nullptr);
        engine::Transform* target = Marker(bot->transform()->position() + diagonal * band.distance);
        peers_.In(0, [&] {
            bot->SetState(band.from);
            bot->Target.Reset(target);
            // Starts each row from the same interval, so the value read afterwards does not depend
            // on what the bot did since it spawned.
            bot->updateInterval = 1;
            bot->UpdateEngagement();
        });
        EXPECT_EQ(FirstCode(bot->DebugLine), band.code) << bot->DebugLine;
        EXPECT_EQ(bot->updateInterval, band.interval);
        EXPECT_EQ(bot->AgentState, band.state);
        EXPECT_EQ(bot->HasATarget(), band.keepsTarget);
        peers_.In(0, [&] { engine::Destroy(bot->gameObject()); });
        // Gives the destruction time to take effect before the next bot spawns at the same start
        // point.
        peers_.Step(2);
    }
}

// Follows one bot through the life of a cover: it takes one, walks there, switches to the other,
// and at the switch limit goes back to following. Each walk must end before the next switch is
// asked for.
TEST_F(BotAgentTest, ABotTakesTheNearestCoverAndSwitchesToAnotherThenGivesUpCover) {
    PassSeconds(16.0f);
    kx_AIShooterAgent* bot = IdleBot("BOT Cover", {0, 0, -14});
    ASSERT_NE(bot, nullptr);
    // Made passive so that it is willing to hide. The bot in the next test keeps its own setting
    // and refuses.
    bot->behaviorSettings->agentBehave = AIAgentBehave::Pasive;
    engine::Transform* target = Marker({0, 0, 0});
    peers_.In(0, [&] {
        bot->Target.Reset(target);
        // The idle loop is not there to keep the cached distance current, so it is filled by hand
        // before the decision that uses it.
        bot->SetCachedTargetDistance(bot->TargetDistance());
        EXPECT_TRUE(bot->TakeCover(false, Zarn::Runtime::AI::AIAgentCoverArea::ToPoint));
    });
    ASSERT_NE(bot->currentCover.Get(), nullptr);
    kx_AICoverPointBase* first = bot->currentCover.Get();
    // The product of the two distances is near zero when the cover is at either point, so one
    // check accepts both. The points are 10 m apart, which makes the limit of 0.01 about a
    // millimetre.
    EXPECT_LT(Vec3::Distance(first->Position(), Vec3(5, 0, -10.8f)) *
                  Vec3::Distance(first->Position(), Vec3(-5, 0, -10.8f)),
              0.01f)
        << "one of the map's two covers in front of the bot";
    EXPECT_EQ(bot->AgentState, AIAgentState::Covering);
    // Taking cover also sends the bot there; the slack covers the gap between the cover point and
    // the place it can walk to.
    EXPECT_LT(Vec3::Distance(bot->Agent()->destination(), first->Position()), 0.5f);

    // Allows up to 600 steps, or 10 s at 60 steps a second.
    ASSERT_TRUE(peers_.Harness().StepUntil([&] { return bot->PathComplete(); }, 600));
    // The cool-down also applies between one cover and the next, so it has to pass again before
    // the switch.
    PassSeconds(16.0f);
    peers_.In(0, [&] { bot->SwitchCover(); });
    EXPECT_EQ(bot->coverSwitches, 1);
    ASSERT_NE(bot->currentCover.Get(), nullptr);
    EXPECT_NE(bot->currentCover.Get(), first) << "a switch never offers the cover the bot holds";
    EXPECT_LT(Vec3::Distance(bot->Agent()->destination(), bot->currentCover->Position()), 0.5f);

    ASSERT_TRUE(peers_.Harness().StepUntil([&] { return bot->PathComplete(); }, 900));
    // Sets the count by hand so that the next call runs into the limit without four real walks.
    // Reaching it raises the flag, starts the count again at zero and returns the bot to
    // following.
    bot->coverSwitches = 4;
    peers_.In(0, [&] { bot->SwitchCover(); });
    EXPECT_TRUE(bot->coverLimitReached);
    EXPECT_EQ(bot->coverSwitches, 0);
    EXPECT_EQ(bot->AgentState, AIAgentState::Following);
}

TEST_F(BotAgentTest, AnAgressiveBotFarFromItsTargetRefusesCover) {
    PassSeconds(16.0f);
    kx_AIShooterAgent* bot = IdleBot("BOT Brave", {0, 0, -16});
    ASSERT_NE(bot, nullptr);
    engine::Transform* target = Marker({0, 0, 16});
    // The target is 32 m away. The refusal must show in three places: the false result, the state
    // still at following, and no cover held.
    peers_.In(0, [&] {
        bot->Target.Reset(target);
        bot->SetCachedTargetDistance(bot->TargetDistance());
        EXPECT_FALSE(bot->TakeCover(false, Zarn::Runtime::AI::AIAgentCoverArea::ToPoint));
    });
    EXPECT_EQ(bot->AgentState, AIAgentState::Following);
    EXPECT_EQ(bot->currentCover.Get(), nullptr);
}

TEST_F(BotAgentTest, ArrivalCompletesThePathAndLeavesTheAgentWithoutOne) {
    kx_AIShooterAgent* bot = IdleBot("BOT Walker", {-10, 0, -16});
    ASSERT_NE(bot, nullptr);
    peers_.In(0, [&] { bot->SetDestination({-10, 0, -10}, 0.5f); });
    // Lets the path be found before it is asked about.
    peers_.Step(2);
    EXPECT_TRUE(bot->HasPath());
    EXPECT_FALSE(bot->PathComplete());
    // The way is 6 m and has 10 s to be covered.
    ASSERT_TRUE(peers_.Harness().StepUntil([&] { return bot->PathComplete(); }, 600));
    EXPECT_FALSE(bot->HasPath()) << "the engine drops the path on arrival";
    // The bot stops within 0.5 m of the point, and 0.1 m is left as tolerance.
    EXPECT_LT(Vec3::Distance(bot->transform()->position(), Vec3(-10, 0, -10)), 0.6f);
}

// Looking along the path needs a path. The first half has none, and the look point must stay as
// set instead of jumping; the second half gives the bot a destination and expects the point to
// move.
TEST_F(BotAgentTest, WithoutPathCornersTheLookKeepsItsPreviousPoint) {
    kx_AIShooterAgent* bot = IdleBot("BOT Looker", {-10, 0, -16});
    ASSERT_NE(bot, nullptr);
    const Vec3 previous(-10, 1, 0);
    peers_.In(0, [&] {
        bot->SetLookAtPosition(previous);
        bot->LookingAt = AILookAt::Path;
        // Marks the look as out of date before each direct call, so that UpdateLook works the
        // point out again.
        bot->lookDirty = true;
        bot->UpdateLook();
    });
    EXPECT_LT(Vec3::Distance(bot->LookAtPosition(), previous), 1e-4f);
    // With a path the look point follows its next corner, at the bot's own height.
    peers_.In(0, [&] { bot->SetDestination({10, 0, -16}, 0.5f); });
    peers_.Step(2);
    peers_.In(0, [&] {
        bot->lookDirty = true;
        bot->UpdateLook();
    });
    EXPECT_GT(Vec3::Distance(bot->LookAtPosition(), previous), 1.0f);
    // The look point is 0.2 above the bot's position, whatever height the earlier point had.
    EXPECT_NEAR(bot->LookAtPosition().y, bot->transform()->position().y + 0.2f, 0.05f);
}

TEST_F(BotAgentTest, AWanderingBotPicksANewPointEverySixToNineSeconds) {
    kx_AIShooterAgent* bot = IdleBot("BOT Wanderer", {-16, 0, -16});
    ASSERT_NE(bot, nullptr);
    // So slow that it never arrives: once it walks (destinations are throttled for its first 2 s), only
    // the clock chooses its next point.
    bot->soldierSettings->walkSpeed = 0.02f;
    bot->soldierSettings->runSpeed = 0.02f;
    // Here the bot runs its own loop, unlike in the other tests, because the timing under test
    // comes from that loop.
    bot->canAct = true;
    std::vector<float> choices;
    float last = bot->nextWanderTime;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        peers_.Step(1);
        // A change of nextWanderTime is the sign of a new choice. The frame's time is noted when
        // the change is seen, so the gaps are measured from outside the bot.
        if (bot->nextWanderTime != last) {
            last = bot->nextWanderTime;
            const float now = peers_.In(0, [] { return engine::Time::time(); });
            // Choices in the first seconds are left out, since throttled destinations could
            // shorten or stretch the gaps there.
            if (now > 3.0f) choices.push_back(now);
        }
    }
    // Even at nine seconds apart the minute holds six choices after the third second: at 12, 21,
    // 30, 39, 48 and 57 s.
    ASSERT_GE(choices.size(), 6u);
    for (std::size_t i = 1; i < choices.size(); ++i) {
        const float gap = choices[i] - choices[i - 1];
        EXPECT_GT(gap, 6.0f) << i;
        // The 0.6 s above nine leaves room for the time between the clock running out and the
        // bot's next decision.
        EXPECT_LE(gap, 9.6f) << i;
    }
    EXPECT_TRUE(peers_.Log(0).Contains(kRandomPatrolLog));
}

TEST_F(BotAgentTest, ABotHitFromBehindTurnsToItsAttacker) {
    ASSERT_TRUE(peers_.SpawnHuman(0, Team::Team1));
    engine::Transform* human = peers_.Object(0, peers_.HumanView(0))->transform();
    const Vec3 humanAt = human->position();
    // The bot stands 8 m ahead of the human and looks away from it.
    const Vec3 botAt = humanAt + Vec3(0, 0, 8);
    // With yaw 0 the bot faces +z, and the human stands 8 m behind it.
    const int id = peers_.SpawnBot("BOT Victim", Team::Team2, botAt, 0);
    kx_AIShooterAgent* bot = peers_.Bot(0, id);
    ASSERT_NE(bot, nullptr);
    EXPECT_GT(Vec3::Dot(bot->transform()->forward(), Vec3(0, 0, 1)), 0.99f);
    peers_.In(0, [&] {
        DamageInfo hit;
        hit.Damage = 10;
        hit.GunID = 0;
        // The hit carries where it came from and who dealt it, by actor and by view, which is what
        // leads the bot to its attacker.
        hit.SourcePosition = humanAt;
        hit.Sender = peers_.Manager(0)->LocalActor();
        hit.ActorViewID = peers_.HumanView(0);
        bot->AIHealth()->DoDamage(hit);
    });
    peers_.Step(2);
    // A hit of 10 leaves 90, so the damage was applied once.
    EXPECT_EQ(bot->AIHealth()->GetHealth(), 90);
    ASSERT_NE(bot->Target.Get(), nullptr);
    // The target is a part of the human and not its root, so the roots are compared.
    EXPECT_EQ(bot->Target->root(), human) << "the attacker becomes the target";
    EXPECT_GT(bot->Target->position().y, human->position().y + 1.0f) << "its aim point, not its feet";
    // Two seconds to turn about, as the bot starts out facing directly away.
    peers_.Step(120);
    const Vec3 toHuman = (human->position() - bot->transform()->position()).Normalized();
    const Vec3 forward = bot->transform()->forward();
    // Both directions are flattened to the ground, so the height of the target plays no part. The
    // turn is complete enough when the bot faces within 30 degrees of the human.
    EXPECT_GT(
        Vec3::Dot(Vec3(forward.x, 0, forward.z).Normalized(), Vec3(toHuman.x, 0, toHuman.z).Normalized()),
        std::cos(30.0f * engine::Mathf::Deg2Rad));
}

TEST_F(BotAgentTest, CrouchChangesAreSpacedAndNeverHappenWhileLookingOrFollowing) {
    kx_AIShooterAgent* bot = IdleBot("BOT Croucher", {-10, 0, -16});
    ASSERT_NE(bot, nullptr);
    // Puts the spawn well behind, so the spacing rule cannot block the first change.
    PassSeconds(1.0f);
    peers_.In(0, [&] {
        bot->SetState(AIAgentState::Covering);
        bot->SetCrouch(true);
    });
    EXPECT_TRUE(bot->IsCrouch);
    peers_.In(0, [&] { bot->SetCrouch(false); });
    EXPECT_TRUE(bot->IsCrouch) << "within half a second of the last change";
    // Just past the half second, so the same request is now accepted.
    PassSeconds(0.6f);
    peers_.In(0, [&] { bot->SetCrouch(false); });
    EXPECT_FALSE(bot->IsCrouch);
    // Waits again so that the refusal below can only come from the following state and not from
    // the spacing.
    PassSeconds(0.6f);
    peers_.In(0, [&] {
        bot->SetState(AIAgentState::Following);
        bot->SetCrouch(true);
    });
    EXPECT_FALSE(bot->IsCrouch) << "a following bot stays on its feet";
}

TEST_F(BotAgentTest, ABotNeverTurnsToATargetBehindAWallWhileLookingAlongThePathToIt) {
    kx_AIShooterAgent* bot = IdleBot("BOT Careful", {-10, 0, -16});
    ASSERT_NE(bot, nullptr);
    bot->LookingAt = AILookAt::PathToTarget;
    bot->ObstacleBetweenTarget = true;
    // The request is dropped while the bot looks along the path and an obstacle stands between.
    // The same request goes through below once the obstacle flag is cleared.
    bot->SetLookAtState(AILookAt::Target);
    EXPECT_EQ(bot->LookingAt, AILookAt::PathToTarget);
    bot->ObstacleBetweenTarget = false;
    bot->SetLookAtState(AILookAt::Target);
    EXPECT_EQ(bot->LookingAt, AILookAt::Target);
    // An accepted change marks the look as out of date, so the next update computes a new point.
    EXPECT_TRUE(bot->lookDirty);
}

TEST_F(BotAgentTest, DeadCandidatesAreNeverChosen) {
    kx_AIShooterAgent* bot = IdleBot("BOT Picky", {-10, 0, -16});
    ASSERT_NE(bot, nullptr);
    // The dead candidate is 4 m away and the living one 12 m, so picking by distance alone would
    // choose the dead one.
    engine::Transform* dead = Marker({-10, 0, -12});
    // The "(die)" in the object's name is what marks it as dead.
    dead->gameObject()->SetName("BOT Gone (die)");
    engine::Transform* alive = Marker({-10, 0, -4});
    bot->targets = {engine::Ref<engine::Transform>(dead), engine::Ref<engine::Transform>(alive)};
    peers_.In(0, [&] {
        EXPECT_EQ(bot->GetNearestPlayer(), alive);
        // Repeated so that a choice that varies from call to call would have twenty chances to
        // land on the dead one.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(bot->GetTargetOnRange(), alive);
        // Sets the dead object as the target directly, going round the choice above, to check that
        // CheckTargets lets go of one already held.
        bot->Target.Reset(dead);
        bot->CheckTargets();
    });
    EXPECT_FALSE(bot->HasATarget()) << "a target that died is dropped";
}

}  // namespace
}  // namespace zarn::test
