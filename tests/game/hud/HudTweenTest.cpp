// The HUD's own easing, canvas fader and tweens on a bare object, stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hud/Easing.h"
#include "game/hud/kx_CanvasGroupFader.h"
#include "game/hud/kx_TweenCurveAlpha.h"
#include "game/hud/kx_TweenCurveScale.h"
#include "game/hud/kx_TweenPosition.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using namespace Zarn::Tween;
// The length of one frame at 60 per second, used for every step here, so frame counts read as
// time: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

struct EaseCase {
    EasingType type;
    EasingMode mode;
    float t;
    float expected;
};

// The expected values follow the formulas even where they miss the round number: exponential In
// starts at 2^-10, about 0.001, and not at 0. Back In dips below zero halfway, to about -0.088. An
// unknown type such as 42 returns t unchanged, as linear does.
TEST(EasingTest, FollowsTheClassicEquations) {
    const EaseCase cases[] = {
        {EasingType::Exponential, EasingMode::In, 0.0f, std::exp2(-10.0f)},
        {EasingType::Exponential, EasingMode::Out, 1.0f, 1.0f - std::exp2(-10.0f)},
        {EasingType::Exponential, EasingMode::InOut, 0.25f, 0.5f * std::exp2(-5.0f)},
        {EasingType::Quintic, EasingMode::Out, 0.5f, 0.96875f},
        {EasingType::Quintic, EasingMode::InOut, 0.25f, 16.0f * std::pow(0.25f, 5.0f)},
        {EasingType::Quintic, EasingMode::OutIn, 0.25f, 0.5f * (std::pow(-0.5f, 5.0f) + 1.0f)},
        {EasingType::Quadratic, EasingMode::InOut, 0.75f, 4 * 0.75f - 2 * 0.5625f - 1},
        {EasingType::Quadratic, EasingMode::OutIn, 0.25f, 0.5f - 0.125f},
        {EasingType::Sinusoidal, EasingMode::Out, 1.0f, 1.0f},
        {EasingType::Sinusoidal, EasingMode::InOut, 0.5f, 0.5f},
        {EasingType::Bounce, EasingMode::Out, 0.2f, 7.5625f * 0.04f},
        {EasingType::Bounce, EasingMode::In, 1.0f, 1.0f},
        {EasingType::Bounce, EasingMode::OutIn, 0.75f,
         0.5f + 0.5f * 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.375f},
        {EasingType::Back, EasingMode::In, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {EasingType::Back, EasingMode::Out, 1.0f, 1.0f},
        {EasingType::Linear, EasingMode::InOut, 0.3f, 0.3f},
        {static_cast<EasingType>(42), EasingMode::In, 0.7f, 0.7f},
        // t is not clamped.
        {EasingType::Quadratic, EasingMode::In, 2.0f, 4.0f},
    };
    // The message names the type, mode and t, since the rows share one check and could not be told
    // apart otherwise.
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Ease(c.t, c.type, c.mode), c.expected, 1e-5f)
            << "type " << static_cast<int>(c.type) << " mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
}

class HudTweenTest : public EngineTest {
protected:
    void SetUp() override { Step(1, kFrame); }  // a frame time for the first segment
    // The canvas group is added before the component, so it is already there when the component
    // wakes. Passing false produces the case without one.
    template <class T>
    T* Make(bool withGroup = true) {
        engine::GameObject* go = world().CreateGameObject("Tweened");
        if (withGroup) go->AddComponent<engine::ui::CanvasGroup>();
        return go->AddComponent<T>();
    }
};

TEST_F(HudTweenTest, FaderFadesInOverItsLengthAndStaysActive) {
    auto* fader = Make<kx_CanvasGroupFader>();
    // A straight curve makes alpha equal to the elapsed share of the fade, which lets the test
    // name exact values.
    fader->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Starts inactive to show that FadeIn switches the object on itself.
    fader->gameObject()->SetActive(false);
    int finished = 0;
    engine::CoroutineHandle fade = fader->FadeIn(1.0f, [&] { ++finished; });
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    // The fade already takes one frame's time in the call that starts it, so 29 steps make 30
    // frames, half of the second.
    Step(29, kFrame);
    EXPECT_NEAR(fader->Alpha(), 0.5f, 1e-3f);
    Step(31, kFrame);
    EXPECT_FLOAT_EQ(fader->Alpha(), 1.0f);
    EXPECT_EQ(finished, 0);  // on the frame after the fade reaches the end
    Step(1, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_TRUE(fader->gameObject()->activeSelf());
}

TEST_F(HudTweenTest, FaderWithoutLengthUsesItsDurationAndAFadeOutEndsInactive) {
    auto* fader = Make<kx_CanvasGroupFader>();
    // A length of 0 does not mean an instant fade; the fader's own duration of 0.75 s is used.
    engine::CoroutineHandle fade = fader->FadeOut(0);
    Step(43, kFrame);  // 44 of the 45 frames of 0.75 s
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_GT(fader->Alpha(), 0.0f);
    Step(3, kFrame);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.0f);
    // Unlike a fade in, a completed fade out switches its object off.
    EXPECT_FALSE(fader->gameObject()->activeSelf());
}

TEST_F(HudTweenTest, AnewFadeReplacesTheRunningOne) {
    auto* fader = Make<kx_CanvasGroupFader>();
    engine::CoroutineHandle first = fader->FadeIn(1.0f);
    Step(10, kFrame);
    // Starting a fade stops the one in progress. Two running together would both write alpha in
    // each frame.
    engine::CoroutineHandle second = fader->FadeOut(0.5f);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    fader->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.4f);
}

// Without a group there is nothing to draw the alpha on, but the fade still keeps time: 0.1 s is 6
// frames, so the callback has run within 10. Code waiting for it does not hang.
TEST_F(HudTweenTest, FaderWithoutCanvasGroupWarnsAndStillEnds) {
    auto* fader = Make<kx_CanvasGroupFader>(false);
    int finished = 0;
    fader->FadeIn(0.1f, [&] { ++finished; });
    Step(10, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log().Contains(std::string(kFaderNoCanvasGroupLog)));
}

// The scale tween runs on real time, so it animates a menu while the game is stopped; the fader
// holds still then.
TEST_F(HudTweenTest, ScaleTweenRunsOnRealTimeWhileTheFaderWaitsForGameTime) {
    engine::Time::SetTimeScale(0);
    // A fade uses the current frame's time for its first segment. One frame must pass at scale 0
    // first, or alpha would already have moved a little.
    Step(1, kFrame);
    auto* fader = Make<kx_CanvasGroupFader>();
    fader->FadeIn(1.0f);
    engine::GameObject* go = world().CreateGameObject("Popup");
    auto* scale = go->AddComponent<kx_TweenCurveScale>();
    scale->Multiplier = 2;
    // Slightly more than one real second, enough for the scale tween to finish while no game time
    // passes.
    Step(62, kFrame);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.0f);
    EXPECT_GE(scale->progress(), 1.0f);
    EXPECT_EQ(go->transform()->localScale(), engine::Vec3(2, 2, 2));

    // Reversed it shrinks to the first keys, not to twice them.
    scale->StartReverseTween(true);
    Step(62, kFrame);
    EXPECT_EQ(go->transform()->localScale(), engine::Vec3(0, 0, 0));
    // The true passed to StartReverseTween makes the object inactive at the end; the position test
    // passes false and its object stays active.
    EXPECT_FALSE(go->activeSelf());
    engine::Time::SetTimeScale(1);
}

TEST_F(HudTweenTest, PositionTweenGoesToTheVectorAndReversesHome) {
    engine::GameObject* go = nullptr;
    kx_TweenPosition* tween = nullptr;
    int finished = 0;
    {
        engine::World::BuildBatch batch(world());  // authored values are in place before it wakes
        go = world().CreateGameObject("Slide");
        // The place the object has when the tween wakes is its home, to which the reverse run
        // returns it.
        go->transform()->SetLocalPosition({1, 2, 3});
        tween = go->AddComponent<kx_TweenPosition>();
        tween->vector = {10, 0, 0};
        tween->onFinish.Add([&] { ++finished; });
    }
    Step(65, kFrame);
    EXPECT_EQ(go->transform()->localPosition(), engine::Vec3(10, 0, 0));
    EXPECT_EQ(finished, 1);
    tween->StartReverseTween(false);
    Step(65, kFrame);
    EXPECT_EQ(go->transform()->localPosition(), engine::Vec3(1, 2, 3));
    // onFinish fires for the reverse run as well, so it is called once per direction.
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(HudTweenTest, LoopingAlphaTweenWaitsItsDelayBeforeEachRound) {
    auto* tween = Make<kx_TweenCurveAlpha>();
    auto* group = tween->GetComponent<engine::ui::CanvasGroup>();
    int finished = 0;
    tween->m_OnFinish.Add([&] { ++finished; });
    tween->Loop = true;
    tween->Delay = 0.5f;
    tween->Duration = 0.5f;
    tween->m_EasingInType = EasingType::Linear;
    // Re-enable so the authored values apply.
    tween->gameObject()->SetActive(false);
    // Enabling starts the tween afresh and puts alpha at 0 before the delay begins.
    tween->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Step(29, kFrame);  // inside the first delay
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Now 62 frames in: the delay took 30 and the round another 30, so alpha has reached 1.
    Step(33, kFrame);  // through the first round
    Step(5, kFrame);   // the second delay holds the end of the first round
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // At 107 frames the second delay ended at about 90 and the second round runs until about 120,
    // which leaves alpha between 0 and 1.
    Step(40, kFrame);
    EXPECT_LT(group->alpha(), 1.0f);  // the second round started again from 0
    // A looping tween does not report a finish, even after a whole round.
    EXPECT_EQ(finished, 0);
}

// Creating the tween is enough to log the message; no frame has to run.
TEST_F(HudTweenTest, AlphaTweenWithoutCanvasGroupSaysSo) {
    Make<kx_TweenCurveAlpha>(false);
    EXPECT_TRUE(log().Contains(std::string(kTweenNoCanvasLog)));
}

}  // namespace
}  // namespace zarn::test
