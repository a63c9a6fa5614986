// Timed sequences: first segment, each kind of wait, nesting, and what stops a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Owner of the sequences under test. Each sequence pushes a word into trace before and after its
// waits, so the tests can tell from the contents of trace how far it got and in which frame. The
// tests start a sequence through StartCoroutine, move the world by frames or seconds, and compare.
class Host : public Behaviour {
public:
    std::vector<std::string> trace;
    bool flag = false;

    Coroutine Seconds(float s) {
        trace.push_back("begin");
        co_await WaitForSeconds(s);
        trace.push_back("after");
    }
    Coroutine Frames() {
        trace.push_back("f0");
        co_await NextFrame();
        trace.push_back("f1");
        co_await NextFrame();
        trace.push_back("f2");
    }
    Coroutine Until() {
        // The condition reads flag through this each time it is evaluated, so a test steers the
        // sequence by changing the member between frames.
        co_await WaitUntil([this] { return flag; });
        trace.push_back("until");
        co_await WaitWhile([this] { return flag; });
        trace.push_back("while");
    }
    Coroutine Inner() {
        trace.push_back("inner-begin");
        co_await NextFrame();
        trace.push_back("inner-end");
    }
    Coroutine Outer() {
        trace.push_back("outer-begin");
        co_await Inner();
        trace.push_back("outer-end");
    }
    Coroutine EndOfFrame() {
        co_await WaitForEndOfFrame();
        // Records the frame number, so a test can tell that the wait ended in the same frame and
        // not in a later one.
        trace.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Coroutine Fixed() {
        co_await WaitForFixedUpdate();
        trace.push_back(Time::inFixedTimeStep() ? "fixed" : "not-fixed");
    }
    Coroutine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        trace.push_back("real");
    }
    Coroutine StopsSelf() {
        trace.push_back("a");
        co_await NextFrame();
        StopAllCoroutines();
        trace.push_back("b");  // still runs: a sequence ends at its next wait
        co_await NextFrame();
        trace.push_back("never");
    }
};

class CoroutineTest : public zarn::test::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override { host = world().CreateGameObject("host")->AddComponent<Host>(); }
};

TEST_F(CoroutineTest, FirstSegmentRunsInsideStartAndSecondsWaitOnGameTime) {
    CoroutineHandle h = host->StartCoroutine(host->Seconds(0.5f));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    // 0.45 s is short of the 0.5 s wait. The further 0.1 s brings the total to 0.55 s, which is
    // past it, and neither check depends on rounding right at the limit.
    world().Advance(0.45f, 0.05f);
    EXPECT_EQ(host->trace.size(), 1u);
    world().Advance(0.1f, 0.05f);
    EXPECT_EQ(host->trace.back(), "after");
    EXPECT_FALSE(h.IsRunning());
}

// A wait of zero still yields once: trace holds only "begin" after the start, and "after" comes
// with the next Step.
TEST_F(CoroutineTest, ZeroSecondsResumesNextFrameNotSameFrame) {
    host->StartCoroutine(host->Seconds(0));
    EXPECT_EQ(host->trace.size(), 1u);
    Step();
    EXPECT_EQ(host->trace.back(), "after");
}

TEST_F(CoroutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtime) {
    host->StartCoroutine(host->Seconds(0.1f));
    host->StartCoroutine(host->Realtime(0.1f));
    // With a scale of 0 game time stands still while real time goes on, so 0.5 s ends only the 0.1
    // s realtime wait. The scaled wait is held, not dropped: once the scale is back at 1, another
    // 0.2 s finishes it.
    Time::SetTimeScale(0);
    world().Advance(0.5f, 0.05f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    world().Advance(0.2f, 0.05f);
    EXPECT_EQ(host->trace.back(), "after");
}

TEST_F(CoroutineTest, NextFrameAdvancesOncePerFrame) {
    host->StartCoroutine(host->Frames());
    Step();
    EXPECT_EQ(host->trace, (std::vector<std::string>{"f0", "f1"}));
    Step();
    EXPECT_EQ(host->trace.back(), "f2");
}

TEST_F(CoroutineTest, UntilAndWhileFollowTheirCondition) {
    host->StartCoroutine(host->Until());
    Step(3);
    EXPECT_TRUE(host->trace.empty());
    host->flag = true;
    Step();
    EXPECT_EQ(host->trace, (std::vector<std::string>{"until"}));
    // The sequence is now in its second wait, which holds as long as flag is true, so two more
    // frames add nothing.
    Step(2);
    EXPECT_EQ(host->trace.size(), 1u);
    host->flag = false;
    Step();
    EXPECT_EQ(host->trace.back(), "while");
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndInsideTheOuter) {
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One frame finishes both sequences. The outer one goes on in the same frame in which the
    // inner one ends, with no extra frame for the return.
    Step();
    EXPECT_EQ(host->trace,
              (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(CoroutineTest, EndOfFrameAndFixedUpdateWaits) {
    Step();
    host->StartCoroutine(host->EndOfFrame());
    host->StartCoroutine(host->Fixed());
    // The length of 0.02 s is given so that this frame contains a fixed step. Although EndOfFrame
    // was started first, "fixed" is logged before it, because the order follows the phases of the
    // frame. This is the second frame, hence eof@2.
    world().Step(0.02f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"fixed", "eof@2"}));
}

TEST_F(CoroutineTest, StopOneStopAllAndDeactivation) {
    CoroutineHandle a = host->StartCoroutine(host->Seconds(0.1f));
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    host->StartCoroutine(host->Frames());
    // Deactivation ends the running sequence for good, and reactivation does not resume it. Half a
    // second would be enough for both the stopped 0.1 s wait and the remaining frames, yet trace
    // keeps only the two first segments.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    world().Advance(0.5f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"begin", "f0"}));

    host->trace.clear();
    host->StartCoroutine(host->Frames());
    // Disabling just the behaviour ends its sequences in the same way as deactivating the object.
    host->SetEnabled(false);
    host->SetEnabled(true);
    Step(3);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"f0"}));
}

TEST_F(CoroutineTest, SequenceThatStopsItsOwnerEndsAtItsNextWait) {
    CoroutineHandle h = host->StartCoroutine(host->StopsSelf());
    Step(3);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoroutineTest, DestroyingTheOwnerEndsItsSequences) {
    CoroutineHandle h = host->StartCoroutine(host->Frames());
    world().Destroy(host->gameObject());
    Step(3);
    // The handle can still be asked after its owner is gone, and it answers that nothing runs.
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoroutineTest, CannotStartOnInactiveOwner) {
    host->gameObject()->SetActive(false);
    CoroutineHandle h = host->StartCoroutine(host->Frames());
    EXPECT_FALSE(h.IsRunning());
    // Frames() was called to create the sequence, yet not even "f0" appears: the body does not run
    // until a start succeeds.
    EXPECT_TRUE(host->trace.empty());
    EXPECT_TRUE(log().ContainsWarning("inactive"));
}

TEST_F(CoroutineTest, InvokeAndRepeatSurviveDeactivationAndEndAtDestroy) {
    int once = 0, repeats = 0;
    host->Invoke("Once", 0.1f, [&] { ++once; });
    host->InvokeRepeating("Tick", 0.0f, 0.1f, [&] { ++repeats; });
    EXPECT_TRUE(host->IsInvoking("Once"));
    // Unlike sequences, timed calls go on while the object is inactive, so both counters still
    // move in the next 0.35 s.
    host->gameObject()->SetActive(false);
    world().Advance(0.35f, 0.05f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 4);  // at 0.0, 0.1, 0.2 and 0.3
    EXPECT_FALSE(host->IsInvoking("Once"));
    host->CancelInvoke("Tick");
    world().Advance(0.3f, 0.05f);
    EXPECT_EQ(repeats, 4);
    // A delay of 0 makes the first call due in the coming frame. That call takes repeats from 4 to
    // 5, and the destroy at the end of the frame prevents those due at 0.1 s and later.
    host->InvokeRepeating("Tick", 0.0f, 0.1f, [&] { ++repeats; });
    world().Destroy(host->gameObject());  // deferred: the call due this frame still runs
    world().Advance(0.3f, 0.05f);
    EXPECT_EQ(repeats, 5);
}

}  // namespace
