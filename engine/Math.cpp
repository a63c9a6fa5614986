// Engine maths: the non-inline parts of the scalar, vector, quaternion, colour, bounds and matrix helpers.
#include "engine/Math.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <ostream>

namespace engine {

namespace {

// Computes the heavier engine maths on plain values and keeps no state between calls; the damping
// functions pass their velocity back through a reference that the caller must hold from step to
// step. Degenerate input such as a zero-length direction, a singular matrix or a non-positive
// period gets a fixed fallback value instead of an error. Vector turns are built on quaternions:
// slerps and turns find an axis and an angle, make a quaternion and apply it. Matrices are
// column-major and multiply column vectors, and their rotation is read back through the same
// look-rotation code. The stream operators at the end give fixed-decimal text.
constexpr double kPiD = 3.14159265358979323846;
// Compared with a plain length, unlike kSqrEpsilon, which is compared with a squared one; the two
// must not be swapped.
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this squared length a direction is treated as zero.
constexpr float kSqrEpsilon = 1e-15f;

// Casting a double outside the int range is undefined behaviour, so both ends saturate and NaN
// becomes 0 before the cast. The cast truncates, so callers round first.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Any unit vector perpendicular to the unit vector v.
Vec3 AnyPerpendicular(const Vec3& v) {
    // The cross product shrinks towards zero as its inputs line up, so the helper axis must not be
    // close to v. With |v.x| at 0.9 or more, a unit v has |v.y| of at most about 0.44, which keeps
    // Up well away from it.
    Vec3 other = Mathf::Abs(v.x) < 0.9f ? Vec3::Right() : Vec3::Up();
    return Vec3::Cross(v, other).Normalized();
}

// Wraps degrees into [0, 360), guarding the float rounding of values just below 360.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270. A
    // tiny negative such as -1e-10 becomes a double just under 360 that rounds to 360 as a float,
    // which the return turns into 0.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // Adding 0 turns -0 into +0.
    return f >= 360.0f ? 0.0f : f + 0.0f;
}

// Quaternion of the rotation whose basis columns are right, up and forward (orthonormal).
Quat FromBasis(const Vec3& right, const Vec3& up, const Vec3& forward) {
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    // The trace equals 4w² - 1, so a positive trace means w is large enough to divide by.
    // Otherwise the largest diagonal entry picks x, y or z as the divisor, which keeps the square
    // root away from zero. A half turn about up has the diagonal -1, 1, -1: the trace is -1, the
    // m11 branch gives s = 4, and the result is y = 1 with the rest 0.
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m21 - m12) * s;
        y = (m02 - m20) * s;
        z = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quat(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w))
        .Normalized();
}

}  // namespace

// ---- Mathf ----

namespace Mathf {

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Working in
// double keeps the fraction exact for floats of ordinary size, so the test against 0.5 is a true
// tie test.
float Round(float v) {
    double d = v;
    double lower = std::floor(d);
    double diff = d - lower;
    if (diff < 0.5) return static_cast<float>(lower);
    if (diff > 0.5) return static_cast<float>(lower + 1.0);
    return static_cast<float>(std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0);
}

int RoundToInt(float v) {
    return SaturateToInt(Round(v));
}
int FloorToInt(float v) {
    return SaturateToInt(std::floor(static_cast<double>(v)));
}
int CeilToInt(float v) {
    return SaturateToInt(std::ceil(static_cast<double>(v)));
}

bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    // Written as a negated comparison so that a NaN length is caught along with zero and negative
    // ones.
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds downwards, so negative input wraps up into the range: Repeat(-1, 3) is -1 + 3 =
    // 2. The clamp absorbs rounding error, but the result can still equal length itself when t is
    // a tiny negative number; callers that index by the result must allow for that.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // One full there-and-back cycle is twice the length. For t = 5 and length 3 the wrapped value
    // is 5, and 3 - |5 - 3| gives 1, on the way back down.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Gives the signed shortest turn in degrees, above -180 and up to 180; an exact half turn comes
// out positive. From 350 to 10 it is 20, and from 10 to 350 the wrapped 340 becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The sum is not wrapped, so halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, the target is returned in the caller's own form: going from 350 to 10 with a
    // step of 30 ends on 10, not on the equivalent 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Advances a critically damped spring by one step. The caller must pass the same velocity variable
// on each step, since it carries the motion over; smoothTime is roughly the time taken to reach
// the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // With no time elapsed, velocity is left untouched and the value stays where it is. NaN takes
    // the same exit.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap the spring sees is what enforces maxSpeed. The target is then moved to
    // match the limited gap, so the real one has to be kept in originalTarget for the overshoot
    // test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides agree when the output has passed the real target in the direction of travel:
    // going from 0 to 10 and landing on 10.2, or from 10 to 0 and landing on -0.2. The value then
    // snaps to the target and the speed is dropped, which prevents ringing.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // The target is replaced by its equivalent nearest to current, so a move from 350 to 10 heads
    // for 370. The result may therefore lie outside 0 to 360.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

}  // namespace Mathf

// ---- Vec2 ----

Vec2 Vec2::Normalized() const {
    float mag = Magnitude();
    // Vectors too short to have a dependable direction give zero instead of a division by almost
    // nothing. Callers can thus tell a unit result from a zero one.
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

float Vec2::Angle(const Vec2& from, const Vec2& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN; the clamp
    // prevents that.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vec2::SignedAngle(const Vec2& from, const Vec2& to) {
    // The sign comes from the 2D cross product, so from (1, 0) to (0, 1) is +90 and the reverse is
    // -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vec2 Vec2::MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta) {
    Vec2 to = target - current;
    float sqr = to.SqrMagnitude();
    // The zero test guards the division below. A negative step must skip the squared comparison,
    // since squaring loses its sign; it then moves the point away from the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

Vec2 Vec2::SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    Vec3 v3 = ToVec3(velocity);
    // Shares the 3D spring, with velocity going through a temporary so that the updated value can
    // be written back to the caller.
    Vec3 out = Vec3::SmoothDamp(ToVec3(current), ToVec3(target), v3, smoothTime, maxSpeed, deltaTime);
    velocity = ToVec2(v3);
    return ToVec2(out);
}

Vec2 Vec2::ClampMagnitude(const Vec2& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

// ---- Vec3 ----

Vec3 Vec3::Normalized() const {
    float mag = Magnitude();
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

float Vec3::Angle(const Vec3& from, const Vec3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    // The cross product is perpendicular to both vectors, so its side relative to axis decides the
    // sign. The size of the angle is still the one between the vectors themselves, not their angle
    // as seen along axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 to = target - current;
    float sqr = to.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

Vec3 Vec3::SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrChange = change.SqrMagnitude();
    // The limit applies to the length of the gap and not to each component, so a capped move keeps
    // heading straight for the target.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    Vec3 clampedTarget = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = clampedTarget + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target along the original line of
    // travel; this is the vector form of the overshoot test in the scalar version.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Zero();
    }
    return output;
}

Vec3 Vec3::Project(const Vec3& v, const Vec3& onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr < kSqrEpsilon) return Zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5 times the normal, which is (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vec3 Vec3::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    float sqr = planeNormal.SqrMagnitude();
    // A zero normal describes no plane, so the vector is returned whole, whereas Project returns
    // zero; the two results still add up to v.
    if (sqr < kSqrEpsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vec3 Vec3::Slerp(const Vec3& a, const Vec3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends direction and length separately: the direction turns at a constant rate while the length
// changes linearly. Halfway from (2, 0, 0) to (0, 4, 0) is a vector of length 3 at 45 degrees. A t
// outside 0 to 1 carries on along the same arc.
Vec3 Vec3::SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    float la = a.Magnitude();
    float lb = b.Magnitude();
    if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vec3 da = a / la;
    Vec3 db = b / lb;
    float length = la + (lb - la) * t;
    float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    // For nearly equal directions the cross product is too small to give a reliable axis, and a
    // straight blend is indistinguishable from the arc.
    if (dot > 1.0f - 1e-6f) return LerpUnclamped(da, db, t).Normalized() * length;
    // Opposite directions have no unique arc between them, so a perpendicular axis is picked; the
    // same input gives the same path each time.
    Vec3 axis = dot < -1.0f + 1e-6f ? AnyPerpendicular(da) : Cross(da, db).Normalized();
    float angle = std::acos(dot) * t;
    return Quat::AngleAxis(angle * Mathf::Rad2Deg, axis) * da * length;
}

Vec3 Vec3::RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta,
                         float maxMagnitudeDelta) {
    float lc = current.Magnitude();
    float lt = target.Magnitude();
    // Without a direction on both sides there is nothing to turn, so only the straight-line move
    // remains and maxRadiansDelta is ignored.
    if (lc < kNormalizeEpsilon || lt < kNormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vec3 dc = current / lc;
    Vec3 dt = target / lt;
    float angle = std::acos(Mathf::Clamp(Dot(dc, dt), -1.0f, 1.0f));
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    // A negative step turns away from the target and stops at the exact opposite direction. At 60
    // degrees apart, a request of -150 degrees is held to 60 - 180 = -120.
    float step = maxRadiansDelta >= 0.0f ? Mathf::Min(maxRadiansDelta, angle)
                                         : Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    // Min hands back angle itself when the step reaches it, so the exact comparison is valid and
    // the target direction is returned without rounding drift.
    if (step == angle) return dt * length;
    Vec3 axis = Cross(dc, dt);
    axis = axis.SqrMagnitude() < 1e-12f ? AnyPerpendicular(dc) : axis.Normalized();
    return Quat::AngleAxis(step * Mathf::Rad2Deg, axis) * dc * length;
}

Vec3 Vec3::ClampMagnitude(const Vec3& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

// ---- Vec4 ----

Vec4 Vec4::Normalized() const {
    float mag = Magnitude();
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

Vec4 Vec4::MoveTowards(const Vec4& current, const Vec4& target, float maxDistanceDelta) {
    Vec4 to = target - current;
    float sqr = to.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

// ---- Quat ----

Vec3 operator*(const Quat& q, const Vec3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part: the rotation q v q* without building a matrix.
    Vec3 u(q.x, q.y, q.z);
    // The formula holds for unit quaternions only; q is not normalised here. For a 90 degree turn
    // about up, q is about (0, 0.7071, 0, 0.7071); applied to (0, 0, 1), t is (1.4142, 0, 0), and
    // the sum is (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = (1, 0, 0).
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

Quat Quat::Euler(float x, float y, float z) {
    // Turns degrees into half-angle radians in one multiplication, since quaternion components use
    // half the rotation angle. In the product below the rightmost factor acts first: z, then x,
    // then y.
    const double half = kPiD / 360.0;
    const double cx = std::cos(x * half), sx = std::sin(x * half);
    const double cy = std::cos(y * half), sy = std::sin(y * half);
    const double cz = std::cos(z * half), sz = std::sin(z * half);
    // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), expanded.
    return Quat(
        static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
        static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz));
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    const double x2 = q.x, y2 = q.y, z2 = q.z, w2 = q.w;
    // Entries of the rotation matrix Ry(yaw) * Rx(pitch) * Rz(roll) that the angles are read from.
    const double m00 = 1.0 - 2.0 * (y2 * y2 + z2 * z2);
    const double m02 = 2.0 * (x2 * z2 + w2 * y2);
    const double m10 = 2.0 * (x2 * y2 + w2 * z2);
    const double m11 = 1.0 - 2.0 * (x2 * x2 + z2 * z2);
    const double m12 = 2.0 * (y2 * z2 - w2 * x2);
    const double m20 = 2.0 * (x2 * z2 - w2 * y2);
    const double m22 = 1.0 - 2.0 * (x2 * x2 + y2 * y2);
    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // m12 is minus the sine of the pitch. atan2 with a non-negative cosine keeps pitch within -90
    // to 90 and stays accurate near the ends, where asin would not; wrapping then reports -30 as
    // 330.
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw;
    double roll;
    // Near +-90 pitch yaw and roll turn about the same axis; below this the float input cannot tell them
    // apart, so the turn goes to yaw alone.
    if (cosPitch < 5e-4) {
        // With roll taken as 0, these two entries are the sine and cosine of the combined turn.
        // Euler(90, 30, 10) thus reads back as (90, 20, 0), which is the same rotation with
        // different angles.
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    } else {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    const double toDeg = 180.0 / kPiD;
    return {WrapDegrees(pitch * toDeg), WrapDegrees(yaw * toDeg), WrapDegrees(roll * toDeg)};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    float sqr = axis.SqrMagnitude();
    // Without a usable axis there is no rotation to describe, so the result is identity whatever
    // the angle. Other axes may have any length, as they are scaled to unit length below.
    if (sqr < kSqrEpsilon) return Identity();
    Vec3 n = axis / std::sqrt(sqr);
    double half = degrees * (kPiD / 360.0);
    float s = static_cast<float>(std::sin(half));
    return Quat(n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half)));
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = Normalized();
    // The angle runs from 0 to 360, because a negative w is not flipped and gives more than 180
    // degrees.
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // s is the sine of the half angle. Near zero rotation the vector part vanishes and any axis
    // would do, so a fixed one avoids the division.
    axis = s < 1e-6f ? Vec3::Right() : Vec3(q.x / s, q.y / s, q.z / s);
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    // Normalized returns either a unit vector or zero, so any threshold between 0 and 1 separates
    // the two cases.
    if (f.SqrMagnitude() < 0.5f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    // When up is zero or parallel to forward, it cannot fix the roll, so the shortest turn from
    // the forward axis is used.
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vec3::Forward(), f);
    r = r.Normalized();
    // up is only a hint; this recomputed axis is at right angles to the other two, as FromBasis
    // requires.
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a.SqrMagnitude() < 0.5f || b.SqrMagnitude() < 0.5f) return Identity();
    float dot = Vec3::Dot(a, b);
    if (dot > 1.0f - 1e-7f) return Identity();
    if (dot < -1.0f + 1e-6f) {
        Vec3 axis = AnyPerpendicular(a);
        // A half turn has cos(90) = 0 for w. The general formula below would give almost zero in
        // every component here and could not be normalised.
        return Quat(axis.x, axis.y, axis.z, 0.0f);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which after normalising
    // gives the half angle without any trigonometry. At 90 degrees the pair (1, 1) becomes
    // (0.7071, 0.7071), the sine and cosine of 45.
    return Quat(c.x, c.y, c.z, 1.0f + dot).Normalized();
}

Quat Quat::Inverse(const Quat& q) {
    float sqr = Dot(q, q);
    if (sqr < kSqrEpsilon) return Identity();
    // Dividing the conjugate by the squared length gives the true inverse for non-unit quaternions
    // too.
    return Quat(-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr);
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat qa = a.Normalized();
    Quat qb = b.Normalized();
    float dot = Dot(qa, qb);
    // q and -q are the same rotation, so flipping one makes the blend take the shorter way round.
    if (dot < 0.0f) {
        qb = Quat(-qb.x, -qb.y, -qb.z, -qb.w);
        dot = -dot;
    }
    // sin(theta) nears zero as the rotations meet, which would spoil the weights below; a
    // normalised linear blend is close enough at this distance.
    if (dot > 0.9995f) return LerpUnclamped(qa, qb, t);
    double theta = std::acos(static_cast<double>(Mathf::Min(dot, 1.0f)));
    double s = std::sin(theta);
    float wa = static_cast<float>(std::sin((1.0 - t) * theta) / s);
    float wb = static_cast<float>(std::sin(t * theta) / s);
    return Quat(qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb)
        .Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::LerpUnclamped(const Quat& a, const Quat& b, float t) {
    // Flipping the second weight picks the shorter way, as in the slerp. Normalising afterwards
    // restores unit length, but the turn rate is not constant over t.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this both avoids the division and
    // lands on the target.
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the whole angle: 30 degrees out of 90 gives t = 1/3. There is
    // no lower limit, so a negative maxDegrees turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float dot = Mathf::Min(Mathf::Abs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // acos is so steep near 1 that rounding error alone would show up as a visible angle. The
    // cut-off means differences below about 0.16 degrees count as none.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Quat Quat::Normalized() const {
    float sqr = Dot(*this, *this);
    // A near-zero quaternion has no rotation to recover and becomes identity, so callers here
    // always go on with a usable one.
    if (sqr < 1e-12f) return Identity();
    float inv = 1.0f / std::sqrt(sqr);
    return Quat(x * inv, y * inv, z * inv, w * inv);
}

// ---- Color ----

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float max = rgb.MaxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (max == rgb.r) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // The hue counts sixths of the colour wheel, offset by 0, 2 or 4 for the largest channel. Reds
    // leaning to blue start out negative: (1, 0, 0.5) gives -0.5, then -1/12, which wraps to about
    // 0.917.
    h = Mathf::Repeat(hue / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    s = Mathf::Clamp01(s);
    // Repeat may return 1 exactly, making h equal 6; the cap keeps it in the last sector, where f
    // = 1 gives the same red as hue 0. For h = 0.25, s = v = 1, the sector is 1 and f is 0.5,
    // giving (0.5, 1, 0).
    int sector = Mathf::Min(static_cast<int>(h), 5);
    float f = h - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

namespace {

int ToByte(float component) {
    if (std::isnan(component)) return 0;
    // Clamping first keeps the result within 0 to 255, so both half-bytes are valid indexes into
    // the digit table in HexBytes. A component of 0.5 gives 127.5, which rounds to 128 and prints
    // as 80.
    return static_cast<int>(std::lround(Mathf::Clamp01(component) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string HexBytes(std::initializer_list<float> components) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (float c : components) {
        int byte = ToByte(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace

// The text has no leading '#', which TryParseHtml requires, so callers must add one before parsing
// it back.
std::string ToHtmlRGB(const Color& c) {
    return HexBytes({c.r, c.g, c.b});
}
std::string ToHtmlRGBA(const Color& c) {
    return HexBytes({c.r, c.g, c.b, c.a});
}

// Accepts '#' followed by 3, 4, 6 or 8 hex digits of either case. On failure out keeps its old
// value, since it is written only after every digit has passed; alpha is 1 when not given.
bool TryParseHtml(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#') return false;
    std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < count; ++i) {
        int value;
        if (shortForm) {
            int d = HexDigit(digits[i]);
            if (d < 0) return false;
            // Multiplying by 17 doubles the digit, as F becomes FF: #F80 reads as 255, 136, 0.
            value = d * 17;
        } else {
            int hi = HexDigit(digits[2 * i]);
            int lo = HexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            value = hi * 16 + lo;
        }
        components[i] = static_cast<float>(value) / 255.0f;
    }
    out = Color(components[0], components[1], components[2], components[3]);
    return true;
}

// ---- Bounds ----

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    float tNear = Mathf::NegativeInfinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        // A ray parallel to these planes never crosses them, so it either misses or puts no limit
        // on the interval. Dividing by such a small value could give infinities or NaN.
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d;
        float t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    // An origin inside the box has a negative entry, reported as 0. The distance is in multiples
    // of the direction's length.
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

// ---- Matrix4x4 ----

Matrix4x4 Matrix4x4::Translate(const Vec3& t) {
    // Only the last column is written here, so the function relies on a default-constructed
    // Matrix4x4 being the identity, as do Scale and TRS.
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quat& q) {
    return TRS(Vec3::Zero(), q, Vec3::One());
}

Matrix4x4 Matrix4x4::Scale(const Vec3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Points are scaled first, then rotated, then moved. Each of the first three columns is a rotated
// axis times its own scale factor, which is what Rotation and LossyScale later take apart.
Matrix4x4 Matrix4x4::TRS(const Vec3& translation, const Quat& rotation, const Vec3& scale) {
    const Quat q = rotation.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r(1, 0) = 2.0f * (xy + wz) * scale.x;
    r(2, 0) = 2.0f * (xz - wy) * scale.x;
    r(0, 1) = 2.0f * (xy - wz) * scale.y;
    r(1, 1) = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r(2, 1) = 2.0f * (yz + wx) * scale.y;
    r(0, 2) = 2.0f * (xz + wy) * scale.z;
    r(1, 2) = 2.0f * (yz - wx) * scale.z;
    r(2, 2) = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r(0, 3) = translation.x;
    r(1, 3) = translation.y;
    r(2, 3) = translation.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The negated comparisons also turn away NaN. Equal planes would divide by zero below, and a
    // bad view gives the identity matrix instead.
    if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || !(aspect > 0.0f) || zNear == zFar) return Identity();
    const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Together with the next entry, and the division by w = z, this maps zNear to -1 and zFar to
    // 1, looking along +z. With planes 1 and 3 the entries are 2 and -3: z = 1 gives -1 / 1 = -1,
    // and z = 3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;
    return r;
}

// Normalising the columns strips the scale. The x column is never read, so a mirrored x axis does
// not show in the result.
Quat Matrix4x4::Rotation() const {
    Vec3 up = ToVec3(GetColumn(1)).Normalized();
    Vec3 forward = ToVec3(GetColumn(2)).Normalized();
    return Quat::LookRotation(forward, up);
}

Vec3 Matrix4x4::LossyScale() const {
    // Lengths cannot be negative, so the sign of a mirrored axis is lost.
    return {ToVec3(GetColumn(0)).Magnitude(), ToVec3(GetColumn(1)).Magnitude(),
            ToVec3(GetColumn(2)).Magnitude()};
}

namespace {
// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), which the determinant and
// every cofactor share.
struct Minors {
    // Held in double, because each minor subtracts two products that may be nearly equal, which in
    // float would lose most of their digits.
    double a[4][4];
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const Matrix4x4& m) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) a[r][c] = m(r, c);
        s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    }
    // Each top minor is paired with the bottom minor of the other two columns, hence the indexes
    // adding up to 5, with the signs of the Laplace expansion.
    double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors mn(*this);
    const auto& a = mn.a;
    const double s0 = mn.s0, s1 = mn.s1, s2 = mn.s2, s3 = mn.s3, s4 = mn.s4, s5 = mn.s5;
    const double c0 = mn.c0, c1 = mn.c1, c2 = mn.c2, c3 = mn.c3, c4 = mn.c4, c5 = mn.c5;
    const double det = mn.Determinant();
    // Only an exact zero or a non-finite determinant counts as singular, so a nearly singular
    // matrix is still inverted and may give huge entries. Callers can detect the failure by the
    // all-zero result.
    if (det == 0.0 || !std::isfinite(det)) return Zero();
    const double inv = 1.0 / det;
    // The table is the adjugate, with the cofactors already transposed, so it is copied below
    // without swapping rows and columns.
    const double b[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3), (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3),
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3), (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3)},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1), (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1),
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1), (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1)},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0), (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0),
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0), (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0)},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0), (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0),
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0), (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0)},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * inv);
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

float Matrix4x4::Determinant() const {
    return static_cast<float>(Minors(*this).Determinant());
}

bool Matrix4x4::IsIdentity() const {
    // Inherits the tolerance of operator==, so a matrix with small rounding drift still passes.
    return *this == Identity();
}

Vec3 Matrix4x4::MultiplyPoint(const Vec3& p) const {
    Vec4 h = *this * Vec4(p.x, p.y, p.z, 1.0f);
    // A w of 0 marks a point at infinity, which cannot be divided through; the undivided
    // coordinates are returned.
    if (h.w == 0.0f) return ToVec3(h);
    return ToVec3(h) / h.w;
}

// Skips the bottom row and the division by w, so it matches MultiplyPoint only when that row is 0,
// 0, 0, 1, as TRS leaves it.
Vec3 Matrix4x4::MultiplyPoint3x4(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions. Scale still applies, so a unit vector
// may not stay one.
Vec3 Matrix4x4::MultiplyVector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// With column vectors the right-hand matrix acts first: (a * b) * v equals a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::Zero();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vec4 operator*(const Matrix4x4& a, const Vec4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (!(Mathf::Abs(a.m[i] - b.m[i]) <= 1e-5f)) return false;
    return true;
}

// ---- Text forms ----

namespace {

std::ostream& WriteFixed(std::ostream& out, const char* prefix, std::initializer_list<float> values,
                         int decimals) {
    out << prefix << '(';
    bool first = true;
    char buffer[64];
    for (float v : values) {
        // Formatting goes through a local buffer, so the stream's own precision and flags neither
        // affect the text nor get changed. The largest float needs 39 digits before the point,
        // which fits even with five decimals.
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
        out << (first ? "" : ", ") << buffer;
        first = false;
    }
    return out << ')';
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Vec2& v) {
    return WriteFixed(out, "", {v.x, v.y}, 2);
}
std::ostream& operator<<(std::ostream& out, const Vec3& v) {
    return WriteFixed(out, "", {v.x, v.y, v.z}, 2);
}
std::ostream& operator<<(std::ostream& out, const Vec4& v) {
    return WriteFixed(out, "", {v.x, v.y, v.z, v.w}, 2);
}
// Five decimals instead of two, because components stay within 1 for unit quaternions and small
// changes in them matter.
std::ostream& operator<<(std::ostream& out, const Quat& q) {
    return WriteFixed(out, "", {q.x, q.y, q.z, q.w}, 5);
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
    return WriteFixed(out, "RGBA", {c.r, c.g, c.b, c.a}, 3);
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)",
                  static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                  static_cast<double>(r.height));
    return out << buffer;
}
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Center: " << b.center << ", Extents: " << b.extents;
}
std::ostream& operator<<(std::ostream& out, const Ray& r) {
    return out << "Origin: " << r.origin << ", Dir: " << r.direction;
}
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    char buffer[64];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            std::snprintf(buffer, sizeof buffer, "%.5f", static_cast<double>(m(row, col)));
            // Columns are separated by tabs and each row ends in a newline, the last one included.
            out << (col ? "\t" : "") << buffer;
        }
        out << '\n';
    }
    return out;
}

}  // namespace engine
