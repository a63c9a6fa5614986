// Tests of the engine maths: axis and Euler conventions, quaternions, angle and smoothing helpers, vectors,
// colours, rects, bounds and matrices.
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

// Six decimals let a failure message show differences well below the 1e-4 default tolerance.
// snprintf cuts the text to fit the 96 bytes, so components with huge values shorten the message
// instead of writing past the buffer.
std::string Precise(const Vec3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.6f, %.6f, %.6f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buffer;
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    // The tolerance bounds the length of the whole difference vector, not each component on its
    // own. A NaN distance fails the <= test and is reported as a failure.
    if (Vec3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Precise(actual) << " is not within " << tolerance << " of " << Precise(expected);
}

// Quat::Angle reports 0 below about 0.16 degrees, so rotations are compared by what they do to the axes.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
    // Where the three axes land fixes a rotation completely. Comparing the images also makes q and
    // -q equal, since both turn vectors the same way although all their components differ.
    for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
        if (Vec3::Distance(a * axis, b * axis) > tolerance) {
            return ::testing::AssertionFailure() << a << " and " << b << " differ on axis " << axis << ": "
                                                 << Precise(a * axis) << " vs " << Precise(b * axis);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MathConventions, RotationsMoveTheAxesAsDocumented) {
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 input;
        Vec3 expected;
    };
    // The order rows work by parking the vector on an axis the second turn leaves alone. For "x
    // before y", pitch 90 sends forward to down and the yaw keeps it there; yaw first would end at
    // right. For "z before y", roll sends up to left and yaw sends left to forward; yaw first
    // would end at left.
    const Case cases[] = {
        {"yaw +90 turns forward to right", Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(), Vec3::Right()},
        {"yaw +90 turns right to back", Quat::AngleAxis(90, Vec3::Up()), Vec3::Right(), Vec3::Back()},
        {"pitch +90 looks down", Quat::AngleAxis(90, Vec3::Right()), Vec3::Forward(), Vec3::Down()},
        {"pitch +90 tips up to forward", Quat::AngleAxis(90, Vec3::Right()), Vec3::Up(), Vec3::Forward()},
        {"roll +90 turns right to up", Quat::AngleAxis(90, Vec3::Forward()), Vec3::Right(), Vec3::Up()},
        {"roll +90 turns up to left", Quat::AngleAxis(90, Vec3::Forward()), Vec3::Up(), Vec3::Left()},
        {"Euler pitch 30 looks down", Quat::Euler(30, 0, 0), Vec3::Forward(), {0, -0.5f, 0.8660254f}},
        {"Euler pitch -90 looks up", Quat::Euler(-90, 0, 0), Vec3::Forward(), Vec3::Up()},
        {"Euler yaw 90", Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},
        {"Euler yaw -90", Quat::Euler(0, -90, 0), Vec3::Forward(), Vec3::Left()},
        {"Euler roll 90", Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},
        // Each of these tells the z-x-y order apart from the other orders.
        {"x before y", Quat::Euler(90, 90, 0), Vec3::Forward(), Vec3::Down()},
        {"z before y", Quat::Euler(0, 90, 90), Vec3::Up(), Vec3::Forward()},
        {"z before x", Quat::Euler(90, 0, 90), Vec3::Right(), Vec3::Forward()},
        {"Euler(Vec3) is Euler(x, y, z)", Quat::Euler(Vec3(0, 90, 0)), Vec3::Forward(), Vec3::Right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
    }
}

TEST(MathConventions, EulerComposesYawOfPitchOfRoll) {
    // The angles include negative values, a yaw beyond 180, a pitch one degree short of straight
    // down and, with 270, a pitch at the gimbal lock.
    const Vec3 angles[] = {{30, 45, 60}, {-10, 200, 5}, {89, -179, 33}, {270, 90, 180}};
    for (const Vec3& e : angles) {
        SCOPED_TRACE(Precise(e));
        // The right operand acts first, so this product rolls about forward, then pitches about
        // right, then yaws about up. Swapping any two factors gives a different rotation for
        // general angles.
        Quat composed = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                        Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(e), composed));
    }
}

TEST(MathConventions, CrossFollowsTheAxes) {
    // The three products form the cycle right, up, forward. Swapping the operands of a cross
    // product flips its sign, so these lines also pin the handedness.
    EXPECT_TRUE(Near(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward()));
    EXPECT_TRUE(Near(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right()));
    EXPECT_TRUE(Near(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up()));
    // The third argument is the axis the sign is read around. Forward to right about up is
    // positive, in agreement with a yaw of +90 turning forward to right.
    EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f);
    // In 2D a positive angle runs from right towards up, the same sense as a positive roll in 3D.
    EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Right(), Vec2::Down()), -90.0f);
}

TEST(QuatEuler, ReadsBackCanonicalAngles) {
    struct Case {
        Vec3 input;
        Vec3 expected;
    };
    // Canonical angles have yaw and roll in [0, 360) and pitch in [0, 90] or [270, 360), so -30
    // reads back as 330. At the lock only one combination of yaw and roll matters: looking down it
    // is yaw minus roll, 30 - 20 = 10, and looking up it is yaw plus roll, 30 + 20 = 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -720}, {10, 10, 0}},
        {{89, 179, 359}, {89, 179, 359}},
        {{0, 180, 0}, {0, 180, 0}},
        {{45, 0, 180}, {45, 0, 180}},
        // Pitch past straight down or up comes back within 90 of level, with yaw and roll turned round.
        {{100, 0, 0}, {80, 180, 180}},
        {{-100, 0, 0}, {280, 180, 180}},
        // Gimbal lock: the turn about up goes to yaw, roll reads 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Precise(c.input));
        Vec3 e = Quat::Euler(c.input).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is checked apart from the value because DeltaAngle below treats 0 and 360
            // as the same angle. An angle that comes out as exactly 360 must be folded to 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Comparing through DeltaAngle accepts 359.9999 where 0 is expected, which rounding
            // can produce and a plain difference would reject.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 1e-3f)
                << "component " << i << " " << Precise(e);
        }
        // The angles read back must also rebuild the input rotation. This matters for the folded
        // rows, such as pitch 100 becoming {80, 180, 180}.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), Quat::Euler(c.input)));
    }
}

TEST(QuatEuler, EveryRotationRoundTrips) {
    // The uneven steps give 15 * 14 * 13 = 2730 combinations. Pitch takes values such as 81, 118,
    // 229 and 266 but lands on neither 90 nor 270, so exact gimbal lock is left to the table in
    // the test before.
    for (float x = -178; x < 360; x += 37)
        for (float y = -175; y < 360; y += 41)
            for (float z = -171; z < 360; z += 43) {
                Quat q = Quat::Euler(x, y, z);
                Vec3 e = q.EulerAngles();
                // ASSERT leaves the test at the first bad combination, which keeps one fault from
                // printing thousands of messages.
                ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360)
                    << Precise(e);
                // Pitch must come back within 90 of level even when the input was not: 118 has to
                // read as 62, with yaw and roll turned by 180 to make up for it.
                ASSERT_TRUE(e.x <= 90 || e.x >= 270) << Precise(e);
                ASSERT_TRUE(SameRotation(Quat::Euler(e), q)) << Precise({x, y, z});
            }
}

TEST(QuatComposition, RightOperandAppliesFirst) {
    const Quat yaw = Quat::AngleAxis(90, Vec3::Up());
    const Quat pitch = Quat::AngleAxis(90, Vec3::Right());
    // Pitch runs first and sends forward to down, which the yaw leaves in place. In the next line
    // yaw runs first and sends forward to right, which lies on the pitch axis and so stays.
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Forward(), Vec3::Right()));

    const Quat a = Quat::Euler(12, 34, 56);
    const Quat b = Quat::Euler(-70, 20, 160);
    const Vec3 v(1, -2, 3);
    // Applying a product must equal applying its factors one after the other, right one first. The
    // uneven angles and vector keep symmetry from hiding a swapped order.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quat::Inverse(a) * (a * v), v));
    EXPECT_TRUE(SameRotation(Quat::Inverse(a) * a, Quat::Identity()));
    // This quaternion has length 2, so the inverse is also checked on an input that is not
    // normalised.
    EXPECT_TRUE(SameRotation(Quat::Inverse(Quat(0, 0, 0, 2)), Quat::Identity()));
    EXPECT_NEAR((a * v).Magnitude(), v.Magnitude(), 1e-5f);
}

TEST(QuatConstruction, LookRotationFacesForwardWithUpKept) {
    struct Case {
        const char* what;
        Vec3 forward;
        Vec3 up;
        Quat expected;
    };
    // Forward is met exactly, while up is only a hint: the part of it along forward drops out.
    // With forward = right and up = {1, 1, 0}, what remains is plain up, hence a yaw of 90. With
    // up = right the result rolls by 270, since a roll of +90 would turn up to left. A zero
    // forward gives no direction and yields identity.
    const Case cases[] = {
        {"forward", Vec3::Forward(), Vec3::Up(), Quat::Identity()},
        {"right", Vec3::Right(), Vec3::Up(), Quat::Euler(0, 90, 0)},
        {"back", Vec3::Back(), Vec3::Up(), Quat::Euler(0, 180, 0)},
        {"diagonal, not unit", {2, 0, 2}, Vec3::Up(), Quat::Euler(0, 45, 0)},
        {"down and forward", {0, -1, 1}, Vec3::Up(), Quat::Euler(45, 0, 0)},
        {"straight down, up hint forward", Vec3::Down(), Vec3::Forward(), Quat::Euler(90, 0, 0)},
        {"rolled by the up hint", Vec3::Forward(), Vec3::Right(), Quat::Euler(0, 0, 270)},
        {"up hint leaning along forward", Vec3::Right(), {1, 1, 0}, Quat::Euler(0, 90, 0)},
        {"zero forward", Vec3::Zero(), Vec3::Up(), Quat::Identity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward, c.up), c.expected));
    }
    // Up parallel to forward has no unique roll; forward must still be met.
    Quat q = Quat::LookRotation(Vec3::Up(), Vec3::Up());
    EXPECT_TRUE(Near(q * Vec3::Forward(), Vec3::Up()));
    // A unit length rules out a zero or NaN quaternion, which is what normalising the cross
    // product of two parallel vectors could leave behind.
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
}

TEST(QuatConstruction, FromToRotationAndAngleAxis) {
    // Three pairs are directly opposed, where any axis at right angles gives a valid half turn.
    // The loop therefore checks the effect and the angle, not one expected quaternion.
    const std::pair<Vec3, Vec3> pairs[] = {
        {Vec3::Forward(), Vec3::Right()}, {{1, 2, 3}, {-3, 0.5f, 2}},    {Vec3::Up(), {0, 5, 0}},
        {Vec3::Forward(), Vec3::Back()},  {Vec3::Right(), Vec3::Left()}, {{1, 1, 0}, {-2, -2, 0}},
    };
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(Precise(from) + " -> " + Precise(to));
        Quat q = Quat::FromToRotation(from, to);
        // Both sides are normalised because a rotation cannot change length, while pairs such as
        // up and {0, 5, 0} differ in it.
        EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized()));
        // Many rotations carry one direction onto another. Matching the angle between the vectors
        // demands the smallest one, with no extra twist about the target.
        EXPECT_NEAR(Quat::Angle(q, Quat::Identity()), Vec3::Angle(from, to), 0.05f);
    }
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Zero(), Vec3::Right()), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity()));

    float degrees = 0;
    Vec3 axis;
    // The axis has length 5, so it must come back as the unit vector {0, 3/5, 4/5} with the angle
    // unaffected by that length.
    Quat::AngleAxis(75, {0, 3, 4}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, {0, 0.6f, 0.8f}));
    // Identity has no axis of its own, so right is reported. The variables still hold the 75
    // degree result, which proves that both outputs are written.
    Quat::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_TRUE(Near(axis, Vec3::Right()));
}

TEST(QuatInterpolation, TakesTheShorterArc) {
    const Quat from = Quat::Identity();
    const Quat yaw90 = Quat::Euler(0, 90, 0);
    struct Case {
        const char* what;
        Quat actual;
        Quat expected;
    };
    // A yaw of 270 is reached by turning -90, so half way is -45. The negated target is the same
    // rotation, but its dot product with the start is negative, and without a sign flip the blend
    // would go the long way. Lerp is compared at one half only, where symmetry makes it agree with
    // Slerp; at other fractions a normalised lerp gives a slightly different angle.
    const Case cases[] = {
        {"slerp half", Quat::Slerp(from, yaw90, 0.5f), Quat::Euler(0, 45, 0)},
        {"slerp quarter", Quat::Slerp(from, yaw90, 0.25f), Quat::Euler(0, 22.5f, 0)},
        {"slerp clamps", Quat::Slerp(from, yaw90, 2.0f), yaw90},
        {"slerp unclamped", Quat::SlerpUnclamped(from, yaw90, 2.0f), Quat::Euler(0, 180, 0)},
        {"slerp shorter arc", Quat::Slerp(from, Quat::Euler(0, 270, 0), 0.5f), Quat::Euler(0, -45, 0)},
        {"slerp of negated target", Quat::Slerp(from, Quat(-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w), 0.5f),
         Quat::Euler(0, 45, 0)},
        {"lerp half", Quat::Lerp(from, yaw90, 0.5f), Quat::Euler(0, 45, 0)},
        {"lerp clamps", Quat::Lerp(from, yaw90, -1.0f), from},
        {"rotate towards by a step", Quat::RotateTowards(from, yaw90, 30), Quat::Euler(0, 30, 0)},
        {"rotate towards stops at target", Quat::RotateTowards(from, yaw90, 200), yaw90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRotation(c.actual, c.expected));
        // SameRotation does not test length directly. Blending components half way from identity
        // to yaw 90 without normalising would give a length of cos(22.5 degrees), about 0.924.
        EXPECT_NEAR(Quat::Dot(c.actual, c.actual), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(Quat::Angle(yaw90, from), 90.0f, 1e-3f);
    // Across the wrap the angle is 20, not the plain difference of 340.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 0, 350), Quat::Euler(0, 0, 10)), 20.0f, 1e-3f);
}

TEST(QuatEquality, IsApproximateAndSignSensitive) {
    const Quat q = Quat::Euler(10, 20, 30);
    // A hundredth of a degree of roll counts as equal and a whole degree does not, so the
    // tolerance of == lies between them. Code that asks whether two quaternions turn alike cannot
    // rely on ==, as the negated case shows.
    EXPECT_TRUE(q == Quat::Euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quat::Euler(10, 20, 31));
    EXPECT_FALSE(q == Quat(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(SameRotation(q, Quat(-q.x, -q.y, -q.z, -q.w)));
    // A default quaternion is identity, not all zeros, and normalising an all-zero one also gives
    // identity instead of dividing by zero.
    EXPECT_TRUE(Quat().ExactlyEquals(Quat::Identity()));
    EXPECT_TRUE(Quat(0, 0, 0, 0).Normalized().ExactlyEquals(Quat::Identity()));
}

TEST(Mathf, ScalarHelpersTable) {
    // The periodic helpers must hold for negative input, where fmod alone would keep the sign.
    // Repeat(-1, 3) adds one period to give 2. PingPong(-6.5, 3) first wraps over twice the
    // length, -6.5 + 12 = 5.5, then folds back: 3 - |5.5 - 3| = 0.5.
    struct Case {
        const char* what;
        // Integer results are cast to float so that they fit the same table; values this small
        // convert exactly.
        float actual;
        float expected;
    };
    // DeltaAngle lies in (-180, 180], so a half turn reads +180 from either side. LerpAngle adds a
    // share of that delta to the start and does not wrap: 350 + 20 * 0.5 = 360, and for 0 to 270
    // the delta is -90, giving -45. InverseLerp also works on a falling range: (12 - 20) / (10 -
    // 20) = 0.8.
    const Case cases[] = {
        {"DeltaAngle(10, 30)", Mathf::DeltaAngle(10, 30), 20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, -180)", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle(-720, 90)", Mathf::DeltaAngle(-720, 90), 90},
        {"DeltaAngle(1080, -90)", Mathf::DeltaAngle(1080, -90), -90},
        {"DeltaAngle(-10, -350)", Mathf::DeltaAngle(-10, -350), 20},
        {"LerpAngle(350, 10, 0.5) is not wrapped", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle(10, 350, 0.5)", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"LerpAngle(0, 270, 0.5) goes the short way", Mathf::LerpAngle(0, 270, 0.5f), -45},
        {"LerpAngle clamps t", Mathf::LerpAngle(0, 90, 2), 90},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle(350, 10, 30)", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"MoveTowardsAngle(10, 350, 5)", Mathf::MoveTowardsAngle(10, 350, 5), 5},
        {"Repeat(5, 3)", Mathf::Repeat(5, 3), 2},
        {"Repeat(-1, 3)", Mathf::Repeat(-1, 3), 2},
        {"Repeat(-3, 3)", Mathf::Repeat(-3, 3), 0},
        {"Repeat(3, 3)", Mathf::Repeat(3, 3), 0},
        {"Repeat(-7.5, 2.5)", Mathf::Repeat(-7.5f, 2.5f), 0},
        {"Repeat(-0.5, 2.5)", Mathf::Repeat(-0.5f, 2.5f), 2},
        {"Repeat(4, 0)", Mathf::Repeat(4, 0), 0},
        {"PingPong(0, 3)", Mathf::PingPong(0, 3), 0},
        {"PingPong(1, 3)", Mathf::PingPong(1, 3), 1},
        {"PingPong(3, 3)", Mathf::PingPong(3, 3), 3},
        {"PingPong(4, 3)", Mathf::PingPong(4, 3), 2},
        {"PingPong(6, 3)", Mathf::PingPong(6, 3), 0},
        {"PingPong(-1, 3)", Mathf::PingPong(-1, 3), 1},
        {"PingPong(-4, 3)", Mathf::PingPong(-4, 3), 2},
        {"PingPong(-6.5, 3)", Mathf::PingPong(-6.5f, 3), 0.5f},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(0, 2, 3)", Mathf::MoveTowards(0, 2, 3), 2},
        {"MoveTowards(0, -10, 3)", Mathf::MoveTowards(0, -10, 3), -3},
        {"InverseLerp(10, 20, 15)", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp(20, 10, 12)", Mathf::InverseLerp(20, 10, 12), 0.8f},
        {"InverseLerp clamps", Mathf::InverseLerp(10, 20, 30), 1},
        {"InverseLerp of an empty range", Mathf::InverseLerp(5, 5, 5), 0},
        {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
        {"LerpUnclamped", Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        {"SmoothStep(0, 10, 0.25)", Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {"Clamp(5, 0, 3)", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {"Clamp01(-2)", Mathf::Clamp01(-2), 0},
        {"Sign(0) is positive", Mathf::Sign(0), 1},
        {"Sign(-0.1)", Mathf::Sign(-0.1f), -1},
        {"Round(2.5) to even", Mathf::Round(2.5f), 2},
        {"RoundToInt(2.5) to even", static_cast<float>(Mathf::RoundToInt(2.5f)), 2},
        {"RoundToInt(3.5) to even", static_cast<float>(Mathf::RoundToInt(3.5f)), 4},
        {"RoundToInt(-2.5) to even", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2},
        {"RoundToInt(2.6)", static_cast<float>(Mathf::RoundToInt(2.6f)), 3},
        {"RoundToInt(-2.4)", static_cast<float>(Mathf::RoundToInt(-2.4f)), -2},
        {"FloorToInt(-0.5)", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"CeilToInt(-0.5)", static_cast<float>(Mathf::CeilToInt(-0.5f)), 0},
        {"CeilToInt(1.2)", static_cast<float>(Mathf::CeilToInt(1.2f)), 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;

    // Converting a float outside the int range is undefined behaviour in C++, so the helpers must
    // saturate before the cast. NaN has no nearest integer and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // The tolerance scales with the size of the values: a gap of 0.5 passes at a million, a
    // relative difference of 5e-7, while 0.0001 fails at 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // This is checked by the compiler, so it also requires Clamp01 and Lerp to stay constexpr.
    static_assert(Mathf::Clamp01(2.0f) == 1.0f && Mathf::Lerp(0.0f, 4.0f, 0.5f) == 2.0f);
}

// One simulated run: the value starts at rest at start and is stepped by dt until seconds have
// passed. With a speed limit, seconds must leave room for the distance: 100 units at speed 5 need
// at least 20, so that case runs for 30.
struct DampCase {
    float start;
    float target;
    float smoothTime;
    float maxSpeed;
    float dt;
    float seconds;
};

TEST(MathfSmoothDamp, MatchesTheSpringFormulaForOneStep) {
    float velocity = 0;
    // The offset from the target is -10 and the spring term is (0 + 2 * -10) * 0.1 = -2. The new
    // value is 10 + (-10 - 2) * 0.8189472 = 0.1726341, and the new velocity is (0 - 2 * -2) *
    // 0.8189472 = 3.2757885.
    float value = Mathf::SmoothDamp(0, 10, velocity, 1, Mathf::Infinity, 0.1f);
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) = 0.8189472.
    EXPECT_NEAR(value, 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757885f, 1e-5f);

    // The limit caps how far ahead of current the spring aims: maxSpeed * smoothTime = 2 instead of 10.
    velocity = 0;
    // Velocity is carried between calls through the reference, so it was reset to start again from
    // rest. With the offset cut from 10 to 2 and no initial velocity, the formula is linear and
    // the step shrinks to one fifth.
    value = Mathf::SmoothDamp(0, 10, velocity, 1, 2, 0.1f);
    EXPECT_NEAR(value, 0.1726341f * 0.2f, 1e-5f);

    velocity = 4;
    // A step of zero time must leave both value and velocity exactly as they were, as on a paused
    // frame.
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 1, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(velocity, 4.0f);
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
    const DampCase cases[] = {
        {0, 10, 0.3f, Mathf::Infinity, 1.0f / 60, 5},
        {10, -5, 0.5f, Mathf::Infinity, 1.0f / 30, 8},
        {0, 100, 0.2f, 5, 1.0f / 60, 30},
        {0, 1, 0.1f, Mathf::Infinity, 1.0f, 6},  // steps far longer than the smoothing time
        {-3, -3.5f, 0.05f, Mathf::Infinity, 0.25f, 3},
    };
    for (const DampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " dt " << c.dt);
        float value = c.start;
        float velocity = 0;
        // Multiplying by the direction lets one set of checks serve both rising and falling runs.
        const float direction = Mathf::Sign(c.target - c.start);
        for (float t = 0; t < c.seconds; t += c.dt) {
            float next = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
            // Zero movement is allowed because the value may already have settled on the target
            // before the time is up.
            ASSERT_GE((next - value) * direction, 0.0f) << "moved away at t=" << t;
            ASSERT_GE((c.target - next) * direction, 0.0f) << "overshot at t=" << t;
            // The factor 1.001 leaves room for float rounding. With an infinite speed limit the
            // bound is infinite too, so this check only bites in the limited case.
            ASSERT_LE(Mathf::Abs(next - value), c.maxSpeed * c.dt * 1.001f) << "too fast at t=" << t;
            value = next;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(MathfSmoothDamp, VectorAndAngleFormsConverge) {
    const Vec3 start(0, 0, 0);
    const Vec3 target(3, 4, -12);
    Vec3 value = start;
    Vec3 velocity;
    float lastDistance = Vec3::Distance(value, target);
    for (int frame = 0; frame < 600; ++frame) {
        // The distance is 13 and 600 frames make 10 seconds, ample time to settle. Velocity must
        // live outside the loop, because each step continues from the one before.
        value = Vec3::SmoothDamp(value, target, velocity, 0.4f, 20, 1.0f / 60);
        float distance = Vec3::Distance(value, target);
        ASSERT_LE(distance, lastDistance + 1e-6f);
        // The vector still to go is compared with the whole path. Their dot product turns negative
        // once the value passes the plane through the target at right angles to the path.
        ASSERT_GE(Vec3::Dot(target - value, target - start), 0.0f) << "passed the target at frame " << frame;
        lastDistance = distance;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));

    Vec2 value2(0, 0);
    Vec2 velocity2;
    for (int frame = 0; frame < 600; ++frame)
        value2 = Vec2::SmoothDamp(value2, {5, -5}, velocity2, 0.3f, 100, 1.0f / 60);
    EXPECT_TRUE(value2 == Vec2(5, -5));

    // 350 -> 10 goes up through 360 rather than down through 180.
    float angle = 350;
    float angularVelocity = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // The target 10 is taken as the nearest equivalent of the current angle, 350 + 20 = 370.
        // The result is not wrapped, so the value rises steadily and settles at 370, not 10.
        float next = Mathf::SmoothDampAngle(angle, 10, angularVelocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        ASSERT_GE(next, angle);
        angle = next;
    }
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

TEST(Vec3Ops, ProjectionAndReflection) {
    const Vec3 v(3, 4, 5);
    // A zero normal defines no plane, so the vector comes back unchanged and its projection is
    // zero. The two parts still add up to v.
    EXPECT_TRUE(Vec3::ProjectOnPlane(v, Vec3::Zero()).ExactlyEquals(v));
    EXPECT_TRUE(Vec3::Project(v, Vec3::Zero()).ExactlyEquals(Vec3::Zero()));
    // The normal has length 2, so the projection must divide by its squared length: (8 / 4) * 2 =
    // 4 is removed from y. Skipping the division would remove 16.
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5}));
    EXPECT_TRUE(Near(Vec3::Project(v, {0, 0, 10}), {0, 0, 5}));
    EXPECT_TRUE(Near(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Vec2::Reflect({1, -1}, Vec2::Up()) == Vec2(1, 1));
}

TEST(Vec3Ops, LengthsAndEquality) {
    // Too short a vector normalises to zero, so callers get no unit vector there. The cut-off lies
    // between lengths 1e-6 and 1e-4, as the next line still yields forward.
    EXPECT_TRUE(Vec3(1e-6f, 0, 0).Normalized().ExactlyEquals(Vec3::Zero()));
    EXPECT_TRUE(Near(Vec3(0, 0, 1e-4f).Normalized(), Vec3::Forward()));
    EXPECT_NEAR(Vec3(3, 4, 12).Magnitude(), 13.0f, 1e-5f);
    Vec3 n(0, 3, 4);
    n.Normalize();
    EXPECT_TRUE(Near(n, {0, 0.6f, 0.8f}));
    // The == operator forgives differences around 1e-6 but not 1e-4. ExactlyEquals is the one to
    // use where the last bits matter.
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000001f));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.0001f));
    EXPECT_FALSE(Vec3(1, 2, 3).ExactlyEquals(Vec3(1, 2, 3.000001f)));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    // A vector already within the limit is returned exactly, without the rounding that rescaling
    // could add.
    EXPECT_TRUE(Vec3::ClampMagnitude({0, 3, 0}, 5).ExactlyEquals({0, 3, 0}));
    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), {0, 0, 10}, 4), {0, 0, 4}));
    // A step longer than the remaining distance lands exactly on the target, so loops may test for
    // arrival.
    EXPECT_TRUE(Vec3::MoveTowards(Vec3::Zero(), {0, 0, 3}, 4).ExactlyEquals({0, 0, 3}));
    EXPECT_TRUE(Near(Vec3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    EXPECT_TRUE(Near(Vec3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(Vec3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}));
    Vec3 indexed(7, 8, 9);
    // Indexing gives access to the component itself, so the write changes y and the sum is 7 - 1 +
    // 9 = 15.
    indexed[1] = -1;
    EXPECT_EQ(indexed[0] + indexed[1] + indexed[2], 15.0f);
    EXPECT_TRUE(ToVec3(Vec2(1, 2), 3).ExactlyEquals({1, 2, 3}));
    EXPECT_TRUE(ToVec2(Vec3(1, 2, 3)).ExactlyEquals({1, 2}));
    Vec3 compound(1, 1, 1);
    compound += {1, 2, 3};
    compound *= 2;
    compound -= {4, 6, 8};
    compound /= 2;
    // The steps run (2, 3, 4), (4, 6, 8), then zero. All values are small whole numbers, so exact
    // comparison is fair.
    EXPECT_TRUE(compound.ExactlyEquals(Vec3::Zero()));
    EXPECT_TRUE(Near(-(2.0f * Vec3(1, -2, 3)) / 2.0f, {-1, 2, -3}));
}

TEST(Vec3Ops, AnglesAndTurns) {
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), {1, 0, 1}), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Back()), 180.0f, 1e-3f);
    // A zero vector has no direction, and the angle is defined as 0 rather than NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Forward()), 0.0f);
    EXPECT_NEAR(Vec2::Angle({1, 0}, {-1, 1}), 135.0f, 1e-3f);

    struct Case {
        const char* what;
        Vec3 actual;
        Vec3 expected;
    };
    // Vec3::RotateTowards takes its turn in radians, while Quat::RotateTowards takes degrees.
    const float quarter = Mathf::PI / 2;
    // Direction and length are handled separately. Slerp blends lengths 1 and 3 to 2.
    // RotateTowards limits the turn and the change of length each on its own, so length 1 grows by
    // 0.5 to 1.5 on its way to 2. A negative turn moves away from the target and halts at its
    // opposite. A zero start has no direction to turn, so it moves straight by the length limit.
    const Case cases[] = {
        {"slerp half keeps the arc",
         Vec3::Slerp(Vec3::Forward(), Vec3::Right(), 0.5f),
         {0.7071068f, 0, 0.7071068f}},
        {"slerp blends lengths", Vec3::Slerp(Vec3::Forward(), Vec3::Right() * 3, 0.5f),
         Vec3(0.7071068f, 0, 0.7071068f) * 2},
        {"slerp clamps", Vec3::Slerp(Vec3::Forward(), Vec3::Right(), 3), Vec3::Right()},
        {"rotate towards by a step",
         Vec3::RotateTowards(Vec3::Forward(), Vec3::Right() * 2, quarter / 2, 0.5f),
         Vec3(0.7071068f, 0, 0.7071068f) * 1.5f},
        {"rotate towards reaches", Vec3::RotateTowards(Vec3::Forward(), Vec3::Right(), 4, 0), Vec3::Right()},
        {"rotate away stops opposite", Vec3::RotateTowards(Vec3::Forward(), Vec3::Right(), -10, 0),
         Vec3::Left()},
        {"rotate towards from zero moves", Vec3::RotateTowards(Vec3::Zero(), Vec3::Right() * 4, 1, 1),
         Vec3::Right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Near(c.actual, c.expected));
    }
    // Opposite vectors have no unique arc; halfway must still be a unit vector at right angles.
    Vec3 half = Vec3::Slerp(Vec3::Forward(), Vec3::Back(), 0.5f);
    // A plain component blend would pass through the zero vector here.
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(half, Vec3::Forward()), 0.0f, 1e-5f);
}

TEST(ColorOps, HtmlHexRoundTripsAndRejectsJunk) {
    struct Good {
        const char* text;
        Color expected;
    };
    // Short forms double each digit, so F0F means FF00FF. Without alpha digits the colour is
    // opaque, and lower-case digits are accepted.
    const Good good[] = {
        {"#FF0000", Color::Red()}, {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)}, {"#F0F", Color::Magenta()},
        {"#0000", Color::Clear()}, {"#336699", Color(0.2f, 0.4f, 0.6f)},
    };
    for (const Good& g : good) {
        Color c;
        EXPECT_TRUE(TryParseHtml(g.text, c)) << g.text;
        EXPECT_TRUE(c == g.expected) << g.text << " gave " << c;
    }
    // The length check alone is not enough: "#12345 " and "#-12345" both have six characters after
    // the hash. Each one must be a hex digit, which rules out number parsers that accept signs or
    // spaces.
    const char* bad[] = {"",           "#",       "FF0000",   "#GG0000", "#FF000",
                         "#FF0000FF0", "#12345 ", " #123456", "#-12345"};
    for (const char* text : bad) {
        // The colour is filled beforehand to show that a failed parse leaves the output untouched,
        // so callers can keep a default in it.
        Color c(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(TryParseHtml(text, c)) << '"' << text << '"';
        EXPECT_TRUE(c.ExactlyEquals(Color(0.1f, 0.2f, 0.3f, 0.4f))) << text;
    }
    // 0.5 * 255 = 127.5 must round to 128, hex 80; truncation would write 7F.
    EXPECT_EQ(ToHtmlRGB(Color(1, 0.5f, 0)), "FF8000");
    // Channels outside 0 to 1 are clamped before writing: 2 becomes FF and -1 becomes 00.
    EXPECT_EQ(ToHtmlRGBA(Color(2, -1, 0.2f, 0.6f)), "FF003399");
    // Every byte survives parse -> write.
    for (int byte = 0; byte < 256; ++byte) {
        char text[16];
        // The channels follow different patterns, so mixing them up shows as a changed string. The
        // upper-case format matches what ToHtmlRGBA writes.
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte, 255 - byte, byte / 2, 17);
        Color c;
        ASSERT_TRUE(TryParseHtml(text, c));
        ASSERT_EQ("#" + ToHtmlRGBA(c), text);
    }
}

TEST(ColorOps, ArithmeticAndHsv) {
    EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(Color::Lerp(Color::Red(), Color::Blue(), 4) == Color::Blue());
    // Sums and products treat alpha like the other channels and do not clamp, so two opaque
    // colours add up to alpha 2.
    EXPECT_TRUE(Color::Red() + Color::Green() == Color(1, 1, 0, 2));
    EXPECT_TRUE(Color::White() * Color(0.5f, 0.25f, 1, 0) == Color(0.5f, 0.25f, 1, 0));
    EXPECT_TRUE(Color::Gray() * 2.0f == Color(1, 1, 1, 2));
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-5f);
    EXPECT_TRUE(Color().ExactlyEquals(Color::Clear()));

    float h, s, v;
    // Green is the largest channel at 0.8 and the spread is 0.6. Hue is (2 + (0.4 - 0.2) / 0.6) /
    // 6 = 0.38889, which is 140 degrees as a fraction of a turn, and saturation is 0.6 / 0.8 =
    // 0.75.
    Color::RGBToHSV(Color(0.2f, 0.8f, 0.4f), h, s, v);
    EXPECT_NEAR(h, 140.0f / 360.0f, 1e-5f);
    EXPECT_NEAR(s, 0.75f, 1e-5f);
    EXPECT_NEAR(v, 0.8f, 1e-5f);
    EXPECT_TRUE(Color::HSVToRGB(h, s, v) == Color(0.2f, 0.8f, 0.4f));
    EXPECT_TRUE(Color::HSVToRGB(2.0f / 3.0f, 1, 1) == Color::Blue());
}

TEST(RectOps, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.center() == Vec2(5, 2.5f));
    EXPECT_EQ(r.xMax(), 10.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    struct PointCase {
        Vec2 p;
        bool inside;
    };
    // The lower edges belong to the rect and the upper ones do not, so rects laid side by side
    // never both claim a point on the shared edge.
    const PointCase points[] = {{{0, 0}, true},  {{9.99f, 4.99f}, true}, {{10, 2}, false},
                                {{5, 5}, false}, {{-0.01f, 2}, false},   {{5, 2.5f}, true}};
    for (const PointCase& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;

    struct RectCase {
        Rect other;
        bool overlaps;
    };
    // Sharing only an edge, as at x = 10, or only the corner at the origin does not count as
    // overlap.
    const RectCase rects[] = {{{5, 2, 10, 10}, true}, {{10, 0, 5, 5}, false},   {{-5, -5, 5, 5}, false},
                              {{2, 1, 1, 1}, true},   {{-1, -1, 20, 20}, true}, {{0, 5, 10, 1}, false}};
    for (const RectCase& c : rects) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // The test is repeated with the roles swapped because overlap must not depend on which
        // rect asks.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
}

TEST(BoundsOps, EncapsulateContainAndClosestPoint) {
    // The second member holds half sizes, so One makes a box of size 2. FromCenterSize below takes
    // full sizes instead.
    Bounds b{Vec3::Zero(), Vec3::One()};
    EXPECT_TRUE(b.size() == Vec3(2, 2, 2));
    // The faces belong to the box on every side, unlike the half-open Rect.
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // Only the side facing the point moves: x now runs from -1 to 3, which shifts the centre as
    // well as the extents.
    b.Encapsulate(Vec3(3, 0, 0));
    EXPECT_TRUE(b.min() == Vec3(-1, -1, -1));
    EXPECT_TRUE(b.max() == Vec3(3, 1, 1));
    b.Encapsulate(Bounds::FromCenterSize({0, 5, 0}, {2, 2, 2}));
    EXPECT_TRUE(b.max() == Vec3(3, 6, 1));
    // After the second box, y runs from -1 to 6, so its centre is 2.5.
    EXPECT_TRUE(b.center == Vec3(1, 2.5f, 0));

    const Bounds unit = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    EXPECT_TRUE(unit.Intersects(Bounds{{2, 0, 0}, Vec3::One()}));  // touching faces count
    EXPECT_FALSE(unit.Intersects(Bounds{{2.5f, 0, 0}, Vec3::One()}));
    EXPECT_TRUE(unit.ClosestPoint({0.5f, 0, 0}) == Vec3(0.5f, 0, 0));
    EXPECT_TRUE(unit.ClosestPoint({5, -5, 0.5f}) == Vec3(1, -1, 0.5f));
    // The point lies 3 beyond the box in x and 4 in y, so the squared distance is 25; points
    // inside give 0.
    EXPECT_FLOAT_EQ(unit.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
    EXPECT_EQ(unit.SqrDistance({0.2f, 0.3f, 0}), 0.0f);
    Bounds grown = unit;
    // The amount is added to the full size, so each half size grows by 1.
    grown.Expand(2);
    EXPECT_TRUE(grown.extents == Vec3(2, 2, 2));
}

TEST(BoundsOps, IntersectRayTable) {
    const Bounds box = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    struct Case {
        const char* what;
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units, not multiples of the direction passed in: {0, 0, 10} still
    // gives 4, and the diagonal ray travels from (-3, -3) to (-1, -1), which is 2 * sqrt(2). An
    // origin inside counts as a hit at 0. Rays parallel to a face have a zero direction component,
    // so the origin alone decides: x = 2 misses, while x = 1 on the boundary hits.
    const Case cases[] = {
        {"straight on", Ray({0, 0, -5}, Vec3::Forward()), true, 4},
        {"unnormalised direction", Ray({0, 0, -5}, {0, 0, 10}), true, 4},
        {"from the side, diagonal", Ray({-3, -3, 0}, {1, 1, 0}), true, 2.8284271f},
        {"origin inside", Ray({0.5f, 0, 0}, Vec3::Up()), true, 0},
        {"pointing away", Ray({0, 0, -5}, Vec3::Back()), false, 0},
        {"passes beside", Ray({0, 2, -5}, Vec3::Forward()), false, 0},
        {"parallel outside a slab", Ray({2, 0, -5}, Vec3::Forward()), false, 0},
        {"grazes an edge", Ray({1, 1, -5}, Vec3::Forward()), true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting value of -7 shows that a miss leaves the output alone; the distance column
        // is ignored for those rows.
        float distance = -7;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit);
        EXPECT_NEAR(distance, c.hit ? c.distance : -7.0f, 1e-4f);
    }
    // The ray direction is normalised, so the point is 3 + 4 = 7 along z, not 3 + 8 = 11.
    EXPECT_TRUE(Near(Ray({1, 2, 3}, {0, 0, 2}).GetPoint(4), {1, 2, 7}));
}

TEST(MatrixOps, TrsInverseAndProjection) {
    const Vec3 t(1, 2, 3);
    const Quat r = Quat::Euler(20, 130, -40);
    // The uneven scale makes the order visible: scaling after the rotation would give a different
    // matrix.
    const Vec3 s(2, 0.5f, 3);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vec3 p(0.3f, -1.2f, 4);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vec3::Scale(s, p)));
    // TRS leaves w at 1, so the version that divides by w must agree with the one that skips it.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    // Vectors are directions, so they are scaled and rotated but not moved.
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vec3::Scale(s, p)));
    EXPECT_TRUE(m.GetPosition() == t);
    EXPECT_TRUE(SameRotation(m.Rotation(), r));
    EXPECT_TRUE(Near(m.LossyScale(), s));
    EXPECT_TRUE(Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s) == m);
    // A rotation has determinant 1, which leaves the product of the scales, 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);

    const Matrix4x4 inverse = m.Inverse();
    EXPECT_TRUE((m * inverse).IsIdentity());
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // A scale of zero on one axis flattens space and cannot be undone. The zero matrix marks that
    // case, so callers can test for it.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).Inverse() == Matrix4x4::Zero());
    EXPECT_TRUE(m.Transpose().Transpose() == m);
    // Access is by row, then column, while storage runs column by column: row 0 of column 3 is
    // element 0 + 3 * 4 = 12, the x translation.
    EXPECT_EQ(m(0, 3), m.m[12]);

    // Camera looking along +z: near plane to -1, far plane to +1, the frustum edge to x = +-1.
    const Matrix4x4 proj = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, 100}), {0, 0, 1}));
    // The 90 degrees are vertical: at depth 10 the half height is 10 * tan(45 degrees) = 10, and
    // aspect 2 makes the half width 20. That point is therefore a corner of the view, and its
    // depth is taken from the centre point at the same distance.
    EXPECT_TRUE(Near(proj.MultiplyPoint({20, 10, 10}), {1, 1, proj.MultiplyPoint({0, 0, 10}).z}));
    // Points behind the camera get a negative w. The sign must be tested before dividing by w, as
    // the division would mirror them into view.
    EXPECT_LT((proj * Vec4(0, 0, -5, 1)).w, 0.0f);
    // An aspect of zero would divide by zero, so the result falls back to identity.
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 1, 100).IsIdentity());
    EXPECT_TRUE(Matrix4x4().IsIdentity());
}

}  // namespace
}  // namespace engine
