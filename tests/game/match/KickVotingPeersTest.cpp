// Kick voting on the shipped match scene with four peers: a vote that passes or fails by the answers,
// one that times out, and the messages a hostile peer may send (kicks, results, repeated answers).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/NetEventCodes.h"
#include "game/core/kx_NetSession.h"
#include "game/match/KickVotationContent.h"
#include "game/match/kx_KickVotation.h"
#include "game/match/kx_KickVotationUI.h"
#include "tests/game/match/MatchModePeers.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;

constexpr int kTarget = 3;     // the peer voted on
constexpr int kRequester = 1;  // the peer that asks

class KickVotingPeers : public ::testing::Test {
protected:
    void SetUp() override {
        match_ = std::make_unique<MatchModePeers>(4, Table{{"rGm", Value("FFA")}});
        ASSERT_TRUE(match_->Started());
    }
    MatchModePeers& M() { return *match_; }
    kx_KickVotation* Vote(int peer) {
        return M().In(peer, [] { return kx_KickVotation::Instance(); });
    }
    int Actor(int peer) { return M().Local(peer)->actorNumber; }
    void Request(int peer, int target) {
        M().In(peer, [&] { Vote(peer)->RequestKick(Actor(target)); });
        M().Step();
    }
    void Answer(int peer, bool yes) {
        M().In(peer, [&] { Vote(peer)->SendVote(yes); });
        M().Step();
    }
    void Raise(int peer, const Table& data) {
        M().In(peer,
               [&] { kx_NetSession::Instance()->SendDataOverNetwork(NetEventCodes::KickVoting, data); });
        M().Step();
    }
    std::string Question(int peer) {
        return M().In(peer, [] {
            auto* text =
                engine::World::Require().FindByName("Question", true)->GetComponent<engine::ui::Text>();
            return text->text();
        });
    }
    std::string Title(int peer) {
        return M().In(peer, [] {
            return engine::World::Require()
                .FindByName("Title", true)
                ->GetComponent<engine::ui::Text>()
                ->text();
        });
    }
    bool InRoom(int peer) { return M().Harness().Client(peer).InRoom(); }

    std::unique_ptr<MatchModePeers> match_;
};

TEST_F(KickVotingPeers, TheMasterDecidesAsSoonAsTheAnswersMakeTheResultCertain) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> answers;  // peer, yes
        bool kicked;
        bool targetIgnoresKick = false;
    };
    // Three voters (every player but the target): a kick needs two yes, two no end it at once.
    const std::vector<Case> cases = {
        {"yes, no, yes", {{0, true}, {2, false}, {kRequester, true}}, true},
        {"two yes", {{kRequester, true}, {0, true}}, true},
        {"two no", {{0, false}, {2, false}}, false},
        {"a target that ignores the kick", {{kRequester, true}, {0, true}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases.front()) SetUp();  // a kick takes the target out of the room
        const std::string targetName = M().Nick(kTarget);
        Request(kRequester, kTarget);
        for (int peer = 0; peer < 4; ++peer) {
            ASSERT_TRUE(Vote(peer)->isVoteOpen()) << "peer " << peer;
            EXPECT_EQ(Vote(peer)->voters(), 3);
            EXPECT_EQ(Title(peer), "VOTE BY: " + M().Nick(kRequester));
            EXPECT_EQ(Question(peer), "KICK '" + targetName + "'?");
        }
        // The target sees the window but its keys count for nothing.
        M().In(kTarget, [] { engine::Input::Device().Tap(engine::KeyCode::F1); });
        M().Step(2);
        EXPECT_EQ(Vote(0)->yesCount(), 0);

        // A hostile client would not obey event 101: this one reads no event at all.
        if (c.targetIgnoresKick) M().Harness().Client(kTarget).SetMessageQueueRunning(false);
        const int targetActor = Actor(kTarget);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_TRUE(Vote(0)->isVoteOpen()) << "ended before answer " << i;
            Answer(c.answers[i].first, c.answers[i].second);
        }
        M().Step(150);  // past the moment the master would shut a kicked client out itself
        EXPECT_FALSE(Vote(0)->isVoteOpen());
        EXPECT_FALSE(Vote(2)->isVoteOpen());
        EXPECT_EQ(M().Harness().Client(0).GetPlayer(targetActor) != nullptr, !c.kicked);
        EXPECT_EQ(Question(0), targetName + (c.kicked ? " HAS BEEN KICKED!" : " HAS NOT BEEN KICKED!"));
        if (c.kicked && !c.targetIgnoresKick) {
            EXPECT_FALSE(InRoom(kTarget));
            M().In(kTarget, [] { EXPECT_EQ(engine::World::Require().prefs().GetInt(kKickPrefsKey, 0), 1); });
        }
    }
}

TEST_F(KickVotingPeers, AnswerKeysVoteOnceAndAnUnansweredVoteTimesOutWithoutBlockingTheNext) {
    for (int peer = 0; peer < 4; ++peer) Vote(peer)->VoteTimeOut = 2.0f;
    Request(kRequester, kTarget);
    // Both keys in one frame are a yes; a second press changes nothing.
    M().In(0, [] {
        engine::Input::Device().Tap(engine::KeyCode::F1);
        engine::Input::Device().Tap(engine::KeyCode::F2);
    });
    M().Step(3);
    M().In(0, [] { engine::Input::Device().Tap(engine::KeyCode::F2); });
    M().Step(3);
    EXPECT_EQ(Vote(2)->yesCount(), 1);
    EXPECT_EQ(Vote(2)->noCount(), 0);
    EXPECT_TRUE(Vote(0)->localVoted());

    ASSERT_TRUE(
        M().Harness().StepUntil([&] { return !Vote(0)->isVoteOpen() && !Vote(2)->isVoteOpen(); }, 300));
    EXPECT_TRUE(InRoom(kTarget));
    EXPECT_EQ(Question(2), M().Nick(kTarget) + " HAS NOT BEEN KICKED!");

    // The same requester must wait; another may ask at once.
    Request(kRequester, 2);
    EXPECT_FALSE(Vote(0)->isVoteOpen());
    Request(0, 2);
    EXPECT_TRUE(Vote(kTarget)->isVoteOpen());
    EXPECT_EQ(Vote(kTarget)->targetActor(), Actor(2));
}

TEST_F(KickVotingPeers, WhatOnlyTheMasterOrThePlayerItselfMaySendIsIgnoredFromOthers) {
    // A kick event from a peer that is not the master.
    M().In(kRequester, [&] {
        kx_NetSession::Instance()->SendDataOverNetworkToPlayer(NetEventCodes::Kick, Table{},
                                                               M().Local(kTarget));
    });
    M().Step();
    EXPECT_TRUE(InRoom(kTarget));

    // A request naming someone else as requester is the sender's own.
    Raise(2, Table{{"type", Value(0)}, {"player", Value(Actor(kTarget))}, {"by", Value(Actor(0))}});
    ASSERT_TRUE(Vote(kTarget)->isVoteOpen());
    EXPECT_EQ(Title(kTarget), "VOTE BY: " + M().Nick(2));

    // Answers: one per player, none from the target, and no result but the master's.
    Answer(kRequester, true);
    Raise(kRequester, Table{{"type", Value(1)}, {"vote", Value(true)}});
    Raise(kTarget, Table{{"type", Value(1)}, {"vote", Value(false)}});
    Raise(kRequester, Table{{"type", Value(2)}, {"kick", Value(true)}});
    Raise(kRequester, Table{{"type", Value(7)}});
    for (int peer = 0; peer < 4; ++peer) {
        EXPECT_TRUE(Vote(peer)->isVoteOpen()) << "peer " << peer;
        EXPECT_EQ(Vote(peer)->yesCount(), 1) << "peer " << peer;
        EXPECT_EQ(Vote(peer)->noCount(), 0) << "peer " << peer;
    }
    EXPECT_TRUE(InRoom(kTarget));
    M().In(0, [&] {
        EXPECT_TRUE(M()[0].log->Contains(kKickVoteEndNotFromMasterLog));
        EXPECT_TRUE(M()[0].log->Contains(kKickVoteRefusedVoteLog));
    });
}

TEST_F(KickVotingPeers, ARequestNeedsThreePlayersAndAnotherTarget) {
    M().In(0, [&] { Vote(0)->RequestKick(Actor(0)); });
    M().Step();
    EXPECT_FALSE(Vote(1)->isVoteOpen());
    M().In(0, [&] { EXPECT_TRUE(M()[0].log->Contains(kKickVoteSelfLog)); });

    // With two players left no vote opens.
    M().In(2, [] { kx_NetSession::LeaveRoom(); });
    M().In(3, [] { kx_NetSession::LeaveRoom(); });
    M().Step(10);
    M().In(0, [&] { Vote(0)->RequestKick(Actor(1)); });
    M().Step();
    EXPECT_FALSE(Vote(1)->isVoteOpen());
    M().In(0, [&] { EXPECT_TRUE(M()[0].log->Contains(kKickVoteNotEnoughPlayersLog)); });
}

}  // namespace
}  // namespace zarn::test
