// Easing: the easing equations per type and mode.
#include "game/hud/Easing.h"

#include <cmath>
#include <numbers>

namespace Zarn::Tween {

namespace {

// Computes the HUD easing curves, one helper per curve family, with Ease picking the helper by
// type. The helpers keep no state and map a progress t to an eased value, with the mode choosing
// which end is slow. Two-part modes switch formula at t = 0.5.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas with the same factor, 2.75 squared, so the arcs meet at 1. The second has its low
// point 0.75 at t = 1.5/2.75; at both its ends the square term adds 0.25.
float BounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = t - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

// The ends are approached, not always hit: In gives 2^-10, about 0.001, at t = 0, and Out gives
// about 0.999 at t = 1.
float Exponential(float t, EasingMode mode) {
    switch (mode) {
        case EasingMode::In:
            return std::exp2(10.0f * (t - 1.0f));
        case EasingMode::Out:
            return 1.0f - std::exp2(-10.0f * t);
        case EasingMode::InOut:
            return t < 0.5f ? 0.5f * std::exp2(10.0f * (2.0f * t - 1.0f))
                            : 1.0f - 0.5f * std::exp2(-10.0f * (2.0f * t - 1.0f));
        case EasingMode::OutIn:
            return t < 0.5f ? 0.5f * (1.0f - std::exp2(-20.0f * t))
                            : 0.5f * (std::exp2(20.0f * (t - 1.0f)) + 1.0f);
    }
    // Reached only by a mode value outside the four enumerators; the other helpers end the same
    // way.
    return t;
}

float Quintic(float t, EasingMode mode) {
    switch (mode) {
        case EasingMode::In:
            return std::pow(t, 5.0f);
        case EasingMode::Out:
            return std::pow(t - 1.0f, 5.0f) + 1.0f;
        case EasingMode::InOut:
            return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 16.0f * std::pow(t - 1.0f, 5.0f) + 1.0f;
        case EasingMode::OutIn:
            // One formula serves both halves because an odd power keeps the sign: t = 0, 0.5 and 1
            // give 0, 0.5 and 1.
            return 0.5f * (std::pow(2.0f * t - 1.0f, 5.0f) + 1.0f);
    }
    return t;
}

float Quadratic(float t, EasingMode mode) {
    switch (mode) {
        case EasingMode::In:
            return t * t;
        case EasingMode::Out:
            return -t * (t - 2.0f);
        case EasingMode::InOut:
            // Both halves give 0.5 at t = 0.5, so there is no jump.
            return t < 0.5f ? 2.0f * t * t : 4.0f * t - 2.0f * t * t - 1.0f;
        case EasingMode::OutIn:
            return t < 0.5f ? 2.0f * t - 2.0f * t * t : 2.0f * t * t - 2.0f * t + 1.0f;
    }
    return t;
}

float Sinusoidal(float t, EasingMode mode) {
    switch (mode) {
        case EasingMode::In:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EasingMode::Out:
            return std::sin(t * kPi / 2.0f);
        case EasingMode::InOut:
            return (1.0f - std::cos(t * kPi)) / 2.0f;
        case EasingMode::OutIn:
            return t < 0.5f ? std::sin(t * kPi) / 2.0f : (2.0f - std::cos(t * kPi - kPi / 2.0f)) / 2.0f;
    }
    return t;
}

float Bounce(float t, EasingMode mode) {
    switch (mode) {
        case EasingMode::In:
            // In is Out turned round in time and value.
            return 1.0f - BounceOut(1.0f - t);
        case EasingMode::Out:
            return BounceOut(t);
        case EasingMode::InOut:
        case EasingMode::OutIn:
            // At t = 0.25 BounceOut(0.5) is 0.765625, so the result is about 0.117.
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f
                            : BounceOut(2.0f * t - 1.0f) / 2.0f + 0.5f;
    }
    return t;
}

// Results leave the range 0 to 1: at t = 0.5, In gives about -0.088 and Out about 1.088. Whatever
// receives the value must cope with that.
float Back(float t, EasingMode mode) {
    const float s = kBackOvershoot;
    switch (mode) {
        case EasingMode::In:
            return t * t * ((s + 1.0f) * t - s);
        case EasingMode::Out: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case EasingMode::InOut:
        case EasingMode::OutIn: {
            // The larger overshoot makes up for each half being scaled down to half height.
            const float s2 = s * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
            const float v = u - 2.0f;
            return (v * v * ((s2 + 1.0f) * v + s2) + 2.0f) / 2.0f;
        }
    }
    return t;
}

}  // namespace

float Ease(float t, EasingType type, EasingMode mode) {
    switch (type) {
        case EasingType::Exponential:
            return Exponential(t, mode);
        case EasingType::Quintic:
            return Quintic(t, mode);
        case EasingType::Quadratic:
            return Quadratic(t, mode);
        case EasingType::Sinusoidal:
            return Sinusoidal(t, mode);
        case EasingType::Bounce:
            return Bounce(t, mode);
        case EasingType::Back:
            return Back(t, mode);
        // The mode has no effect here.
        case EasingType::Linear:
            break;
    }
    return t;
}

}  // namespace Zarn::Tween
