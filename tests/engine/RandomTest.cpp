// Tests of the seeded random generator (determinism, ranges, shapes) and of the 2-D gradient noise.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, MatchesThePcg32ReferenceOutput) {
    // The published PCG32 demo output for seed 42 on stream 54; any other value means saved runs and
    // replays no longer reproduce.
    Random random(42);
    // These are the first six draws in order, so a constructor that used up one draw more or less
    // would fail as well.
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(random.NextUInt(), e);
}

// One of every kind of draw, flattened to floats, so two generators can be compared draw for draw.
std::vector<float> DrawEverything(Random& random) {
    // Each round adds 15 floats, three single draws and twelve components, for 300 in all.
    // Integers below 1000 are exact as floats, so converting them hides no difference.
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(random.Value());
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        Vec2 c = random.InsideUnitCircle();
        Vec3 s = random.InsideUnitSphere();
        Vec3 o = random.OnUnitSphere();
        Quat q = random.RotationUniform();
        out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z, o.x, o.y, o.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(Random, SameSeedSameSequenceAndStateRestores) {
    Random a(2024);
    Random b(2024);
    // The comparison is exact, with no tolerance: equal seeds must give the same floats bit for
    // bit, apart from the sign of zero.
    EXPECT_EQ(DrawEverything(a), DrawEverything(b));

    Random other(2025);
    Random again(2024);
    EXPECT_NE(DrawEverything(other), DrawEverything(again));

    Random saved(99);
    // Draws once first, so the saved state lies in the middle of a sequence and is not simply the
    // freshly seeded one.
    saved.Range(0, 10);
    const std::uint64_t state = saved.State();
    const std::vector<float> first = DrawEverything(saved);
    saved.SetState(state);
    EXPECT_EQ(DrawEverything(saved), first);

    // Reseeding a generator that has been used must match a new one, with nothing carried over
    // from its earlier draws.
    saved.SetSeed(2024);
    Random fresh(2024);
    EXPECT_EQ(DrawEverything(saved), DrawEverything(fresh));
}

TEST(Random, IntRangeExcludesMax) {
    Random random(7);
    struct Case {
        int min;
        int max;
        std::set<int> expected;
    };
    // An empty or reversed range gives min: {5, 5} and {5, 2} both yield 5. The negative cases
    // catch rounding towards zero, which would shift the results.
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-3, -1, {-3, -2}}, {0, 1, {0}}, {5, 5, {5}}, {5, 2, {5}}, {-1, 1, {-1, 0}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most three possible values, 500 draws are ample to see each of them, so the set
        // must match exactly and not merely stay within bounds.
        for (int i = 0; i < 500; ++i) seen.insert(random.Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected) << "Range(" << c.min << ", " << c.max << ")";
    }
    std::set<int> wide;
    // The width of this range is 4294967295, which overflows a signed int, so a plain max - min
    // would break here. Among that many values, 100 draws should hardly repeat.
    for (int i = 0; i < 100; ++i) wide.insert(random.Range(INT_MIN, INT_MAX));
    EXPECT_GT(wide.size(), 90u);
    EXPECT_EQ(wide.count(INT_MAX), 0u);
}

TEST(Random, FloatDrawsStayInTheirRanges) {
    Random random(11);
    double sum = 0;
    // The extremes start at the opposite ends, so that the draws themselves have to move them.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = Mathf::Min(lowest, v);
        highest = Mathf::Max(highest, v);
        sum += v;
        float r = random.Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        // Reversed bounds are accepted for floats and cover the same interval, unlike the integer
        // version, which returns min.
        float swapped = random.Range(3.0f, -1.0f);
        ASSERT_GE(swapped, -1.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    // About 20 of the 20000 draws are expected below 0.001 and as many above 0.999, so both ends
    // must be reached. The mean has a standard error near 0.002, well inside the 0.01 allowed.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ShapesAreInsideOrOnTheirSurfaces) {
    Random random(5);
    Vec3 sphereMean;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(random.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f);
        Vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        // Dividing each term by the number of draws makes the finished sum the mean direction.
        sphereMean += on / 5000.0f;
        Quat q = random.RotationUniform();
        ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
    }
    // Evenly spread over the sphere, so the mean direction is close to zero.
    EXPECT_LT(sphereMean.Magnitude(), 0.05f);
}

TEST(PerlinNoise, IsHalfAtLatticePoints) {
    // All the points have whole-number coordinates, where gradient noise is zero before it is
    // moved to the middle of the 0 to 1 range. The large and negative ones test how the cell is
    // found.
    const float points[][2] = {{0, 0},   {1, 0},       {0, 1},         {-1, -1},
                               {17, -3}, {-250, 4096}, {65536, 65537}, {1e9f, -1e9f}};
    for (const auto& p : points) EXPECT_EQ(PerlinNoise(p[0], p[1]), 0.5f) << p[0] << ", " << p[1];
    // NaN and infinity lie in no cell, and must give the middle value instead of spreading into
    // the result.
    EXPECT_EQ(PerlinNoise(std::nanf(""), 1), 0.5f);
    EXPECT_EQ(PerlinNoise(Mathf::Infinity, 1), 0.5f);
}

TEST(PerlinNoise, StaysInRangeAndVariesSmoothly) {
    float lowest = 1;
    float highest = 0;
    const float step = 1e-3f;
    // The uneven steps land at many different positions inside the cells, on both sides of zero.
    for (float x = -20.3f; x < 20; x += 0.173f) {
        for (float y = -20.7f; y < 20; y += 0.191f) {
            float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = Mathf::Min(lowest, n);
            highest = Mathf::Max(highest, n);
            // A change below 0.01 over a step of 0.001 limits the slope to about 10 per unit.
            ASSERT_LT(Mathf::Abs(PerlinNoise(x + step, y) - n), 0.01f) << x << ", " << y;
            ASSERT_LT(Mathf::Abs(PerlinNoise(x, y + step) - n), 0.01f) << x << ", " << y;
        }
    }
    // Without these two checks a constant 0.5 would pass the whole loop.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);

    // Across a cell border the value does not jump.
    for (float border : {-3.0f, 0.0f, 1.0f, 12.0f}) {
        for (float y : {0.25f, 0.5f, 7.9f}) {
            // The two samples lie 0.0002 apart on either side of the border, so 0.002 allows the
            // same slope of 10. The next line swaps the arguments to cross borders in the other
            // direction.
            EXPECT_NEAR(PerlinNoise(border - 1e-4f, y), PerlinNoise(border + 1e-4f, y), 2e-3f);
            EXPECT_NEAR(PerlinNoise(y, border - 1e-4f), PerlinNoise(y, border + 1e-4f), 2e-3f);
        }
    }
    // Swapping the coordinates must change the value; noise that treated x and y alike would be
    // mirrored along the diagonal.
    EXPECT_NE(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.7f, 0.3f));
}

}  // namespace
}  // namespace engine
