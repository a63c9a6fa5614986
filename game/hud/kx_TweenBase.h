// kx_TweenBase: what the HUD's scale, alpha and position tweens share: easing choice, progress steps
// and the unscaled frame time.
#pragma once

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"
#include "game/hud/Easing.h"

namespace Zarn::Tween {

class kx_TweenBase : public engine::Behaviour {
public:
    enum class TweenOrigin { From = 0, To = 1 };

    float Delay = 0;  // seconds of real time before a run
    float Duration = 1;
    EasingType m_EasingInType = EasingType::Quintic;
    EasingMode m_EasingMode = EasingMode::Out;

    // The frame time without time scaling.
    static float Delta() { return engine::Time::unscaledDeltaTime(); }

    virtual void StartTween() = 0;
    virtual void StartReverseTween(bool deactivateAtEnd) = 0;
    // A disabled tween starts over; the engine stops its sequences.
    void OnDisable() override { progress_ = 0; }

    float progress() const { return progress_; }

protected:
    // The progress one frame adds; a length of 0 or less finishes in one frame instead of dividing
    // by zero.
    static float ProgressStep(float frameTime, float duration) {
        return duration > 0 ? frameTime / duration : 1.0f;
    }
    float Eased(float t) const { return std::clamp(Ease(t, m_EasingInType, m_EasingMode), 0.0f, 1.0f); }

    float progress_ = 0;
};

}  // namespace Zarn::Tween
