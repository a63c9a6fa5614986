// Tests of key-framed curves (evaluation, key editing) and colour gradients.
#include "engine/Curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Checks curves at, between and outside their keys. Between two keys the value is a cubic shaped
// by the outgoing slope of the left key and the incoming slope of the right one; outside the keys
// the end values hold. For example, linear at 1.5 is a quarter of the way from 10 to 20, which is
// 12.5.
TEST(AnimationCurve, EvaluatesAtKeysBetweenAndOutside) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    // Slope 1 on both sides of both keys is the straight line value == time.
    const AnimationCurve straight({Keyframe(0, 0, 1, 1), Keyframe(2, 2, 1, 1)});
    // Leaves 0 and arrives at 1 with slope 4: an S-bend, 6s^3 - 9s^2 + 4s, that rises, dips and rises.
    const AnimationCurve steep({Keyframe(0, 0, 0, 4), Keyframe(1, 1, 4, 0)});
    // An infinite outgoing slope turns the segment into a step: 5 holds up to time 1, where the
    // value becomes 9. The next segment is an ordinary cubic, and halfway between 9 and 1 it gives
    // 5.
    const AnimationCurve stepped({Keyframe(0, 5, 0, inf), Keyframe(1, 9), Keyframe(2, 1)});
    // Sorted by time the values are 0, 8 and 4, so 1.5 lies halfway between 8 and 4 and gives 6.
    const AnimationCurve three({Keyframe(2, 4), Keyframe(0, 0), Keyframe(1, 8)});  // sorted on construction
    struct Case {
        const char* what;
        // Only a reference, so the curves above must be named locals that outlive the table; a
        // temporary in a row would dangle.
        const AnimationCurve& curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"ease at start", ease, 0, 0},
        {"ease at end", ease, 1, 1},
        {"ease midway", ease, 0.5f, 0.5f},
        {"ease is smoothstep", ease, 0.25f, Mathf::SmoothStep(0, 1, 0.25f)},
        {"ease before start holds", ease, -3, 0},
        {"ease after end holds", ease, 7, 1},
        {"linear quarter", linear, 1.5f, 12.5f},
        {"linear at key", linear, 3, 20},
        {"linear before", linear, 0, 10},
        {"straight midway", straight, 1.3f, 1.3f},
        {"tangents bend early", steep, 0.25f, 0.53125f},
        {"tangents bend midway", steep, 0.5f, 0.5f},
        {"tangents bend late", steep, 0.75f, 0.46875f},
        {"step holds the earlier key", stepped, 0.99f, 5},
        {"step lands on the next key", stepped, 1, 9},
        {"after the step it is smooth", stepped, 1.5f, 5},
        {"three keys, middle", three, 1, 8},
        {"three keys, second segment", three, 1.5f, 6},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve(std::vector<Keyframe>{}).Evaluate(0.5f), 0.0f);
    // A single key gives its value everywhere, and its steep slopes of 100 and -100 play no part.
    EXPECT_EQ(AnimationCurve({Keyframe(3, 7, 100, -100)}).Evaluate(-10), 7.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(3, 7, 100, -100)}).Evaluate(10), 7.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 5, 2.5f).Evaluate(3.3f), 2.5f);
    // Start and end share time 2, so only one key remains instead of a segment of zero length.
    EXPECT_EQ(AnimationCurve::Linear(2, 1, 2, 9).Length(), 1);
    // A NaN time must still give a usable number. The check would catch a NaN result, since NaN
    // equals nothing.
    EXPECT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(std::nanf("")), 0.0f);
    // Two keys at one time: the value jumps there instead of dividing by zero.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 5), Keyframe(2, 5)});
    EXPECT_EQ(jump.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, DefaultIsEaseInOutFromZeroToOne) {
    const AnimationCurve curve;
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[1].value, 1.0f);
    for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 2.0f})
        EXPECT_NEAR(curve.Evaluate(t), AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(t), 1e-6f) << t;
    EXPECT_EQ(curve.Duration(), 1.0f);
}

TEST(AnimationCurve, EditingKeysKeepsThemSorted) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 10, 10);
    // AddKey returns the index where the key landed. Here 5 goes between 0 and 10, then -5 goes to
    // the front and shifts the rest, so 20 lands at index 4.
    EXPECT_EQ(curve.AddKey(5, 5), 1);
    EXPECT_EQ(curve.AddKey(-5, 3), 0);
    EXPECT_EQ(curve.AddKey(20, 1), 4);
    EXPECT_EQ(curve.AddKey(5, 99), -1);  // a key already sits at 5
    ASSERT_EQ(curve.Length(), 5);
    for (int i = 1; i < curve.Length(); ++i) EXPECT_LT(curve[i - 1].time, curve[i].time);
    // The refused key did not overwrite the old one: the value at 5 is still 5, not 99.
    EXPECT_EQ(curve.Evaluate(5), 5.0f);

    // The times are -5, 0, 5, 10, 20 before the move and -5, 5, 10, 15, 20 after it, so the
    // returned index is the new place, 3.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(15, 2)), 3);  // the key at 0 moves past 5 and 10
    EXPECT_EQ(curve[3].time, 15.0f);
    EXPECT_EQ(curve.MoveKey(3, Keyframe(20, 0)), 3);  // 20 is taken: nothing moves
    EXPECT_EQ(curve[3].time, 15.0f);
    // Index 9 is outside the five keys, so the answer is -1, unlike a move to a taken time, which
    // returns the unchanged index.
    EXPECT_EQ(curve.MoveKey(9, Keyframe(1, 1)), -1);

    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_FALSE(curve.RemoveKey(-1));
    EXPECT_FALSE(curve.RemoveKey(curve.Length()));
    EXPECT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve.Keys().front().time, 5.0f);
}

TEST(AnimationCurve, AddingAKeyOnTheCurveKeepsItsShape) {
    AnimationCurve curve({Keyframe(0, 0, 0, 3), Keyframe(2, 1, -1, 0)});
    // The copy must be taken before the edit, as it is the reference shape. A cubic split at a
    // point keeps its shape only if the new key has the curve's own slope there as well as its
    // value, so AddKey has to work out that slope. The samples also run beyond both ends.
    const AnimationCurve before = curve;
    curve.AddKey(0.7f, curve.Evaluate(0.7f));
    for (float t = -0.5f; t <= 2.5f; t += 0.05f)
        EXPECT_NEAR(curve.Evaluate(t), before.Evaluate(t), 1e-5f) << t;
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    // Colour keys and alpha keys are two independent lists, each blended on its own. At 0.25 red
    // is 0.75, blue is 0.25 and alpha has fallen from 1 to 0.75.
    const Gradient g({{Color::Red(), 0}, {Color::Blue(), 1}}, {{1, 0}, {0, 1}});
    struct Case {
        float time;
        Color expected;
    };
    const Case cases[] = {
        {0, Color(1, 0, 0, 1)}, {0.5f, Color(0.5f, 0, 0.5f, 0.5f)},
        {1, Color(0, 0, 1, 0)}, {-2, Color(1, 0, 0, 1)},
        {3, Color(0, 0, 1, 0)}, {0.25f, Color(0.75f, 0, 0.25f, 0.75f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(g.Evaluate(c.time) == c.expected) << c.time << " gave " << g.Evaluate(c.time);

    // Keys out of order and inside the range: held flat outside the first and last keys.
    const Gradient inner({{Color::Green(), 0.8f}, {Color::Black(), 0.2f}, {Color::White(), 0.5f}},
                         {{0.5f, 0.4f}});
    EXPECT_TRUE(inner.Evaluate(0.1f) == Color(0, 0, 0, 0.5f));
    // After sorting, black is at 0.2, white at 0.5 and green at 0.8, so 0.35 is halfway from black
    // to white. The single alpha key gives 0.5 at every time, not just at its own 0.4.
    EXPECT_TRUE(inner.Evaluate(0.35f) == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(inner.Evaluate(0.65f) == Color(0.5f, 1, 0.5f, 0.5f));
    EXPECT_TRUE(inner.Evaluate(0.9f) == Color(0, 1, 0, 0.5f));
    EXPECT_EQ(inner.colorKeys().front().time, 0.2f);
}

TEST(Gradient, DefaultAndFixedMode) {
    EXPECT_TRUE(Gradient().Evaluate(0.4f) == Color::White());
    EXPECT_TRUE(Gradient({}, {}).Evaluate(0.4f) == Color::White());
    // In fixed mode nothing blends. A key's colour applies up to and including its own time, so
    // 0.3 is still red and 0.31 is already green.
    const Gradient fixed({{Color::Red(), 0.3f}, {Color::Green(), 0.6f}, {Color::Blue(), 1}}, {{1, 0}},
                         GradientMode::Fixed);
    EXPECT_TRUE(fixed.Evaluate(0.1f) == Color::Red());
    EXPECT_TRUE(fixed.Evaluate(0.3f) == Color::Red());
    EXPECT_TRUE(fixed.Evaluate(0.31f) == Color::Green());
    EXPECT_TRUE(fixed.Evaluate(0.61f) == Color::Blue());
    EXPECT_TRUE(fixed.Evaluate(1) == Color::Blue());
}

}  // namespace
}  // namespace engine
