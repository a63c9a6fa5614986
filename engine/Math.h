// Engine maths: scalar helpers, vectors, quaternions, colours, rectangles, bounds, rays and 4x4 matrices.
#pragma once

// Conventions every caller relies on: left-handed coordinates with x right, y up and z forward; angles in
// degrees unless a name says radians; Euler angles are applied z, then x, then y
// (Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)) and read back with
// each component in [0, 360). A positive rotation about +x (pitch) looks down, a positive rotation about +y
// (yaw) turns forward towards right, a positive rotation about +z (roll) turns right towards up.

#include <cassert>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as common engines define it; compare with Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

constexpr float Abs(float v) {
    return v < 0.0f ? -v : v;
}
constexpr int Abs(int v) {
    return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}
// Zero counts as positive, as in common engines.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

constexpr float Clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr int Clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// Hermite ease between from and to (flat at both ends).
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Moves current towards target by at most maxDelta without passing it (a negative maxDelta moves away).
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
inline float Exp(float v) {
    return std::exp(v);
}
inline float Log(float v) {
    return std::log(v);
}
inline float Log(float v, float base) {
    return std::log(v) / std::log(base);
}
inline float Log10(float v) {
    return std::log10(v);
}
inline float Sin(float radians) {
    return std::sin(radians);
}
inline float Cos(float radians) {
    return std::cos(radians);
}
inline float Tan(float radians) {
    return std::tan(radians);
}
inline float Asin(float v) {
    return std::asin(v);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Atan(float v) {
    return std::atan(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}
// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as common engines do.
float Round(float v);
// The int conversions saturate at the int range and give 0 for NaN.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// Approximate float equality relative to the operands' size.
bool Approximately(float a, float b);

// t wrapped into [0, length), also for negative t; 0 when length <= 0.
float Repeat(float t, float length);
// t bounced between 0 and length (0 -> 0, length -> length, 2 * length -> 0), symmetric for negative t.
float PingPong(float t, float length);
// The shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest turn; the result is not wrapped (LerpAngle(350, 10, 0.5) == 360).
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring towards target that never overshoots it. velocity is carried between calls;
// smoothTime is roughly the time to reach the target (at least 0.0001); the step is at most
// maxSpeed * smoothTime away from current (pass Infinity for no limit). A deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// SmoothDamp along the shortest turn; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace Mathf

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }

    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when the magnitude is below 1e-5.
    Vec2 Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr bool ExactlyEquals(const Vec2& o) const { return x == o.x && y == o.y; }

    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y).Magnitude(); }
    // Unsigned angle in degrees, 0 when either vector is (near) zero.
    static float Angle(const Vec2& from, const Vec2& to);
    // Positive when to is counter-clockwise from from (right -> up is +90).
    static float SignedAngle(const Vec2& from, const Vec2& to);
    static constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
    static Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime,
                           float maxSpeed, float deltaTime);
    static constexpr Vec2 Reflect(const Vec2& direction, const Vec2& normal) {
        float d = -2.0f * Dot(normal, direction);
        return {normal.x * d + direction.x, normal.y * d + direction.y};
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vec2 Perpendicular(const Vec2& v) { return {-v.y, v.x}; }
    static Vec2 ClampMagnitude(const Vec2& v, float maxLength);
    static constexpr Vec2 Min(const Vec2& a, const Vec2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vec2 Max(const Vec2& a, const Vec2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
};

constexpr Vec2 operator+(const Vec2& a, const Vec2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(const Vec2& a, const Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(const Vec2& v) {
    return {-v.x, -v.y};
}
constexpr Vec2 operator*(const Vec2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, const Vec2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator/(const Vec2& v, float s) {
    return {v.x / s, v.y / s};
}
// Approximate: squared distance below 1e-10. Use ExactlyEquals for bitwise-exact comparison.
constexpr bool operator==(const Vec2& a, const Vec2& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vec2& a, const Vec2& b) {
    return !(a == b);
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vec3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when the magnitude is below 1e-5.
    Vec3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr bool ExactlyEquals(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Right, Up) == Forward, Cross(Up, Forward) == Right, Cross(Forward, Right) == Up.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vec3& a, const Vec3& b) {
        return Vec3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
    }
    // Unsigned angle in degrees in [0, 180], 0 when either vector is (near) zero.
    static float Angle(const Vec3& from, const Vec3& to);
    // Angle with the sign of the turn about axis: SignedAngle(Forward, Right, Up) == +90.
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
    // The vector form of Mathf::SmoothDamp: the step is clamped by length and never passes the target.
    static Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                           float maxSpeed, float deltaTime);
    // Zero when onNormal is (near) zero.
    static Vec3 Project(const Vec3& v, const Vec3& onNormal);
    // v itself when planeNormal is (near) zero.
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
    static constexpr Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
        float d = -2.0f * Dot(normal, direction);
        return {normal.x * d + direction.x, normal.y * d + direction.y, normal.z * d + direction.z};
    }
    // Interpolates direction along the great circle and length linearly; t is clamped to [0, 1].
    static Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
    static Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t);
    // Turns current's direction towards target's by at most maxRadiansDelta (a negative value turns away,
    // stopping when opposite) and moves its length by at most maxMagnitudeDelta.
    static Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta,
                              float maxMagnitudeDelta);
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
    static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(const Vec3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vec3 operator*(const Vec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, const Vec3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator/(const Vec3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Approximate: squared distance below 1e-10. Use ExactlyEquals for bitwise-exact comparison.
constexpr bool operator==(const Vec3& a, const Vec3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vec3& a, const Vec3& b) {
    return !(a == b);
}

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Vec4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when the magnitude is below 1e-5.
    Vec4 Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr bool ExactlyEquals(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    constexpr Vec4& operator+=(const Vec4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(const Vec4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(const Vec4& a, const Vec4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vec4 Scale(const Vec4& a, const Vec4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vec4& a, const Vec4& b) {
        return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
    }
    static constexpr Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec4 MoveTowards(const Vec4& current, const Vec4& target, float maxDistanceDelta);
    static constexpr Vec4 Min(const Vec4& a, const Vec4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vec4 Max(const Vec4& a, const Vec4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

constexpr Vec4 operator+(const Vec4& a, const Vec4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vec4 operator-(const Vec4& a, const Vec4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(const Vec4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vec4 operator*(const Vec4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vec4 operator*(float s, const Vec4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vec4 operator/(const Vec4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Approximate: squared distance below 1e-10. Use ExactlyEquals for bitwise-exact comparison.
constexpr bool operator==(const Vec4& a, const Vec4& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vec4& a, const Vec4& b) {
    return !(a == b);
}

// Conversions between vector sizes are spelled out, never implicit.
constexpr Vec2 ToVec2(const Vec3& v) {
    return {v.x, v.y};
}
constexpr Vec3 ToVec3(const Vec2& v, float z = 0.0f) {
    return {v.x, v.y, z};
}
constexpr Vec3 ToVec3(const Vec4& v) {
    return {v.x, v.y, v.z};
}
constexpr Vec4 ToVec4(const Vec3& v, float w = 0.0f) {
    return {v.x, v.y, v.z, w};
}

// Unit quaternion for rotations. Default-constructed it is the identity (not all zeros).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about forward, then x about right, then y about up.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles of this rotation, each in [0, 360); x comes back within 90 of 0 (so in [0, 90] or
    // [270, 360)). At x = +-90 (gimbal lock) the whole turn about up is given to y and z is 0.
    Vec3 EulerAngles() const;
    // Rotation by degrees about axis (normalised here); identity for a zero axis.
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Angle in [0, 360] degrees and unit axis; the axis is Right for a rotation of 0.
    void ToAngleAxis(float& degrees, Vec3& axis) const;
    // Rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero forward
    // gives the identity; an up parallel to forward gives the shortest turn from Forward to forward.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // The shortest rotation taking from's direction to to's (a half turn for opposite vectors).
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    // Conjugate over the squared norm; identity for a zero quaternion.
    static Quat Inverse(const Quat& q);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1], normalised result.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
    // Turns from towards to by at most maxDegrees (negative turns away).
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    // Angle in degrees of the rotation between a and b, in [0, 180].
    static float Angle(const Quat& a, const Quat& b);
    static constexpr float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit length; the identity when the quaternion is (near) zero.
    Quat Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr bool ExactlyEquals(const Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Composition: (a * b) * v == a * (b * v), so b is applied first.
constexpr Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Vec3 operator*(const Quat& q, const Vec3& v);
// Approximate: Dot(a, b) > 1 - 1e-6, as in common engines. q and -q are the same rotation but compare
// unequal here; use Quat::Angle(a, b) to compare rotations.
constexpr bool operator==(const Quat& a, const Quat& b) {
    return Quat::Dot(a, b) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quat& a, const Quat& b) {
    return !(a == b);
}

// Linear RGBA colour, components nominally in [0, 1]. Default-constructed it is transparent black.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The warm yellow of common engines, not pure (1, 1, 0).
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }

    // Perceived brightness (Rec. 601 weights).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool ExactlyEquals(const Color& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Hue, saturation and value all in [0, 1]; alpha is not touched by either.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v);
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, like the vectors: squared RGBA distance below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    return (Vec4(x.r, x.g, x.b, x.a) - Vec4(y.r, y.g, y.b, y.a)).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}
constexpr Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
constexpr Color ToColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

// Upper-case hex without a leading '#', as common engines write it ("FF8000"); components are clamped to
// [0, 1] and rounded to the nearest of 0..255.
std::string ToHtmlRGB(const Color& c);
std::string ToHtmlRGBA(const Color& c);
// Reads "#RRGGBB", "#RRGGBBAA" or the short "#RGB" / "#RGBA" (either case; alpha defaults to opaque).
// Anything else returns false and leaves out unchanged.
bool TryParseHtml(std::string_view text, Color& out);

// Axis-aligned 2-D rectangle from its minimum corner (x, y) and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h)
        : x(xValue), y(yValue), width(w), height(h) {}
    constexpr Rect(const Vec2& position, const Vec2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 min() const { return {xMin(), yMin()}; }
    constexpr Vec2 max() const { return {xMax(), yMax()}; }

    // Minimum edges inclusive, maximum edges exclusive, so tiled rects never both contain a point.
    constexpr bool Contains(const Vec2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors overlap; rects that only touch do not.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

// A half-line from origin; the direction is normalised on construction (Forward by default).
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    constexpr Ray() = default;
    Ray(const Vec3& from, const Vec3& dir) : origin(from), direction(dir.Normalized()) {}
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box from its center and half-size: Bounds{center, extents}, not {center, size}; use
// FromCenterSize or FromMinMax when that reads better. All tests are inclusive of the faces.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static constexpr Bounds FromCenterSize(const Vec3& center, const Vec3& size) {
        return {center, size * 0.5f};
    }
    static constexpr Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vec3& min, const Vec3& max) { *this = FromMinMax(min, max); }

    constexpr void Encapsulate(const Vec3& point) {
        SetMinMax(Vec3::Min(min(), point), Vec3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& o) {
        SetMinMax(Vec3::Min(min(), o.min()), Vec3::Max(max(), o.max()));
    }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }

    constexpr bool Contains(const Vec3& p) const {
        Vec3 lo = min();
        Vec3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vec3 lo = min();
        Vec3 hi = max();
        Vec3 olo = o.min();
        Vec3 ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    // The point itself when inside, else the nearest point on the surface.
    constexpr Vec3 ClosestPoint(const Vec3& p) const { return Vec3::Min(Vec3::Max(p, min()), max()); }
    // 0 inside.
    constexpr float SqrDistance(const Vec3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
    // Distance along the ray to where it enters the box (0 when the origin is inside). On a miss it
    // returns false and leaves distance unchanged.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

// Column-major 4x4 matrix acting on column vectors: element (row, col) is m[col * 4 + row], and the
// translation sits in m[12], m[13], m[14]. Default-constructed it is the identity.
struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& v : r.m) v = 0.0f;
        return r;
    }
    static Matrix4x4 Translate(const Vec3& t);
    static Matrix4x4 Rotate(const Quat& q);
    static Matrix4x4 Scale(const Vec3& s);
    // Scales, then rotates, then translates: TRS(t, r, s).MultiplyPoint(p) == t + r * Scale(s, p).
    static Matrix4x4 TRS(const Vec3& translation, const Quat& rotation, const Vec3& scale);
    // Projection for a camera that looks along +z (this engine's view space, not the -z view of OpenGL):
    // view depth near..far maps to clip-space z -1..1 and clip w is the view depth, so a point behind the
    // camera has w < 0. fovDegrees is vertical, aspect is width / height. Degenerate arguments (fov
    // outside (0, 180), aspect <= 0, near == far) give the identity.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    constexpr Vec4 GetColumn(int c) const {
        return {(*this)(0, c), (*this)(1, c), (*this)(2, c), (*this)(3, c)};
    }
    constexpr Vec4 GetRow(int r) const {
        return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2), (*this)(r, 3)};
    }
    constexpr void SetColumn(int c, const Vec4& v) {
        for (int r = 0; r < 4; ++r) (*this)(r, c) = v[r];
    }
    constexpr void SetRow(int r, const Vec4& v) {
        for (int c = 0; c < 4; ++c) (*this)(r, c) = v[c];
    }
    constexpr Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 part with scale removed (assumes no shear).
    Quat Rotation() const;
    // Length of each basis column; a mirrored axis comes back positive.
    Vec3 LossyScale() const;

    // The zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const;

    // Full projective transform with the divide by w (no divide when w is 0).
    Vec3 MultiplyPoint(const Vec3& p) const;
    // Affine transform: ignores the bottom row, faster for TRS matrices.
    Vec3 MultiplyPoint3x4(const Vec3& p) const;
    // Direction transform: no translation.
    Vec3 MultiplyVector(const Vec3& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vec4 operator*(const Matrix4x4& a, const Vec4& v);
// Approximate: every element within 1e-5.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

// Finite in every component: what a vector or rotation from outside (a peer, a caller's maths) must
// be before it moves anything.
inline bool IsFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Text forms for logs and test output: vectors and rects with 2 decimals "(1.00, 2.00, 3.00)", quaternions
// with 5, colours as "RGBA(1.000, 0.000, 0.000, 1.000)".
std::ostream& operator<<(std::ostream& out, const Vec2& v);
std::ostream& operator<<(std::ostream& out, const Vec3& v);
std::ostream& operator<<(std::ostream& out, const Vec4& v);
std::ostream& operator<<(std::ostream& out, const Quat& q);
std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Rect& r);
std::ostream& operator<<(std::ostream& out, const Bounds& b);
std::ostream& operator<<(std::ostream& out, const Ray& r);
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
