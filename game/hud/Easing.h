// Easing: the easing curves the HUD tweens share, chosen by type and mode.
#pragma once

namespace Zarn::Tween {

enum class EasingType {
    Exponential = 0,
    Linear = 1,
    Quintic = 2,
    Quadratic = 3,
    Sinusoidal = 4,
    Bounce = 5,
    Back = 6
};
enum class EasingMode { In = 0, Out = 1, InOut = 2, OutIn = 3 };

// The classic easing equations. t is not clamped: callers clamp what they need, and a value past 1
// (an overshooting frame) follows the same formula. Unknown types ease linearly.
float Ease(float t, EasingType type, EasingMode mode);

}  // namespace Zarn::Tween
