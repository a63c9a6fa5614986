// Tweening: easing curves, completion, replacement, delays, time scale and destroyed targets.
#include <gtest/gtest.h>

#include "engine/platform/Tween.h"
#include "tests/support/EngineFixture.h"

namespace engine::platform {
namespace {

// Drives the tweening service through whole frames of fixed length and checks where the target
// stands and which callbacks have run. The curves are tested on their own first; the fixture then
// supplies one fresh transform per test and a frame stepper, so elapsed time is simply the frame
// count times this constant. One sixteenth of a second is exact in binary, so sums of frames carry
// no rounding and positions can be compared with ==. Eight frames make 0.5 s.
constexpr float kDt = 1.0f / 16.0f;

TEST(EaseTest, CurvesRunFromZeroToOneWithTheirShape) {
    // Walks the enumerators by number, so a curve placed after InOutBack would not be reached.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    // The first half of this curve is 4t^3: 4 * 0.015625 = 0.0625.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_NEAR(EaseValue(Ease::OutSine, 1.0f / 3.0f), 0.5f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);         // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);        // overshoots
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 2.0f), 1.0f);  // clamped
}

class TweenTest : public zarn::test::EngineTest {
protected:
    void SetUp() override { t_ = world().CreateGameObject("Camera")->transform(); }
    void Frames(int n) { Step(n, kDt); }
    Transform* t_ = nullptr;
};

TEST_F(TweenTest, MoveReachesTheTargetAndCompletesOnce) {
    int done = 0;
    TweenOptions o;
    o.ease = Ease::Linear;
    o.onComplete = [&] {
        ++done;
        // The final position must be written before the callback runs, since the callback reads
        // it.
        EXPECT_TRUE(t_->position() == Vec3(4, 0, 8));
    };
    const TweenId id = Tween::Move(t_, {4, 0, 8}, 0.5f, o);
    EXPECT_TRUE(world().Service<Tweener>().IsActive(id));
    Frames(4);
    EXPECT_TRUE(t_->position() == Vec3(2, 0, 4)) << t_->position();
    EXPECT_EQ(done, 0);
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(world().Service<Tweener>().IsActive(id));
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t_->position() == Vec3(4, 0, 8));
}

TEST_F(TweenTest, RotateEasesAlongTheShortArcInLocalSpace) {
    GameObject* parent = world().CreateGameObject("Rig");
    parent->transform()->SetEulerAngles({0, 90, 0});
    // Passing false keeps the local pose, so the world yaw ends at the parent's 90 plus the
    // tweened 80, which is 170.
    t_->SetParent(parent->transform(), false);
    TweenOptions o;
    o.local = true;
    o.ease = Ease::InQuad;
    Tween::Rotate(t_, Quat::Euler(0, 80, 0), 1.0f, o);
    Frames(8);  // half time: InQuad gives a quarter of the turn
    EXPECT_NEAR(t_->localEulerAngles().y, 20.0f, 1e-3f);
    Frames(8);
    EXPECT_NEAR(t_->localEulerAngles().y, 80.0f, 1e-3f);
    EXPECT_NEAR(t_->eulerAngles().y, 170.0f, 1e-3f);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneWithoutItsCallback) {
    int first = 0;
    int second = 0;
    TweenOptions a;
    a.onComplete = [&] { ++first; };
    TweenOptions b;
    b.onComplete = [&] { ++second; };
    Tween::Move(t_, {10, 0, 0}, 1.0f, a);
    Frames(4);
    Tween::Move(t_, {0, 5, 0}, 0.25f, b);
    Tween::Rotate(t_, Quat::Euler(0, 45, 0), 0.25f);  // a rotation runs alongside
    EXPECT_EQ(world().Service<Tweener>().ActiveCount(), 2);
    // With the four frames before, this makes 24, past the 16 the first move needed. Its count of
    // 0 therefore means it was dropped, not that it is still pending.
    Frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(t_->position() == Vec3(0, 5, 0));
}

TEST_F(TweenTest, DelayAndUnscaledTimeAndKill) {
    world().time().timeScale = 0.0f;
    TweenOptions o;
    o.ease = Ease::Linear;
    o.delay = 0.25f;
    o.unscaledTime = true;
    bool done = false;
    o.onComplete = [&] { done = true; };
    const TweenId id = Tween::Move(t_, {1, 0, 0}, 0.5f, o);
    // Four frames use up the 0.25 s delay exactly; the next four cover half of the 0.5 s move.
    Frames(4);
    EXPECT_TRUE(t_->position() == Vec3::Zero());
    Frames(4);
    EXPECT_TRUE(t_->position() == Vec3(0.5f, 0, 0));
    // Passing true finishes the tween: it jumps to the end value and runs the callback.
    world().Service<Tweener>().Kill(id, true);
    EXPECT_TRUE(done);
    EXPECT_TRUE(t_->position() == Vec3(1, 0, 0));

    // Scaled time stands still at time scale 0.
    Tween::Move(t_, {2, 0, 0}, 0.5f);
    Frames(10);
    EXPECT_TRUE(t_->position() == Vec3(1, 0, 0));
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    bool done = false;
    TweenOptions o;
    o.onComplete = [&] { done = true; };
    Tween::Move(t_, {3, 0, 0}, 0.25f, o);
    world().Destroy(t_->gameObject());
    // Twice the tween's duration, so a callback that was merely late would show up.
    Frames(8);
    EXPECT_FALSE(done);
    EXPECT_EQ(world().Service<Tweener>().ActiveCount(), 0);
    // A null target starts nothing: the id is 0 and a warning is logged.
    EXPECT_EQ(Tween::Move(nullptr, {1, 1, 1}, 1.0f), 0);
    EXPECT_TRUE(log().ContainsWarning("needs a transform"));
}

}  // namespace
}  // namespace engine::platform
