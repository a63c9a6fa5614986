// Seeded random numbers (PCG32) and 2-D gradient noise.
#include "engine/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// PCG's stream selector 54 (increment (54 << 1) | 1), the stream of its published reference output.
constexpr std::uint64_t kIncrement = (54ULL << 1) | 1ULL;

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float r = min + (max - min) * Value();
    // Rounding in the line above may step just past an end.
    return Mathf::Clamp(r, Mathf::Min(min, max), Mathf::Max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Rejects the few low outputs that would make some results more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r = NextUInt();
    while (r < threshold) r = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

// The shapes below are rejection-sampled from the cube rather than built with sin and cos, which keeps
// them bit-identical across maths libraries.

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
        float sqr = p.SqrMagnitude();
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quat Random::RotationUniform() {
    // A point uniform on the 4-D unit sphere is a uniformly distributed rotation.
    for (;;) {
        Quat q(Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f);
        float sqr = Quat::Dot(q, q);
        if (sqr <= 1.0f && sqr > 1e-4f) {
            float inv = 1.0f / std::sqrt(sqr);
            return Quat(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
        }
    }
}

// ---- Noise ----

namespace {

constexpr double kPeriod = 65536.0;

std::uint32_t HashLattice(std::uint32_t ix, std::uint32_t iy) {
    std::uint32_t h = ix * 0x8da6b343u ^ iy * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Dot product of the lattice point's gradient (one of eight compass directions) with the offset (dx, dy).
double Gradient(std::uint32_t hash, double dx, double dy) {
    switch (hash & 7u) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

// Quintic fade: zero first and second derivatives at 0 and 1, so cell borders stay smooth.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// Splits a coordinate into its lattice cell (wrapped to the period) and the offset inside the cell.
void Split(float v, std::uint32_t& cell, double& offset) {
    const double whole = std::floor(static_cast<double>(v));
    offset = static_cast<double>(v) - whole;
    cell = static_cast<std::uint32_t>(whole - kPeriod * std::floor(whole / kPeriod));
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    std::uint32_t ix, iy;
    double fx, fy;
    Split(x, ix, fx);
    Split(y, iy, fy);
    const std::uint32_t ix1 = (ix + 1u) & 0xFFFFu;
    const std::uint32_t iy1 = (iy + 1u) & 0xFFFFu;
    const double n00 = Gradient(HashLattice(ix, iy), fx, fy);
    const double n10 = Gradient(HashLattice(ix1, iy), fx - 1.0, fy);
    const double n01 = Gradient(HashLattice(ix, iy1), fx, fy - 1.0);
    const double n11 = Gradient(HashLattice(ix1, iy1), fx - 1.0, fy - 1.0);
    const double u = Fade(fx);
    const double v = Fade(fy);
    const double bottom = n00 + (n10 - n00) * u;
    const double top = n01 + (n11 - n01) * u;
    const double n = bottom + (top - bottom) * v;
    return Mathf::Clamp01(static_cast<float>(0.5 + 0.5 * n));
}

}  // namespace engine
