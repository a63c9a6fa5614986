// kx_TweenCurveAlpha: fades the canvas group of its object along a curve, once or in a loop.
#pragma once

#include <string_view>

#include "engine/Coroutine.h"
#include "engine/Curve.h"
#include "engine/Object.h"
#include "game/core/UEvent.h"
#include "game/hud/kx_TweenBase.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Zarn::Tween {

inline constexpr std::string_view kTweenNoCanvasLog = "Not canvas";

// Runs on scaled frame time; delays are real time.
class kx_TweenCurveAlpha : public kx_TweenBase {
public:
    bool OnStart = true;
    bool AlphaOnStart = true;
    bool Loop = false;
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    UEvent m_OnFinish;

    void Awake() override;
    void OnEnable() override;
    void StartTween() override;
    // Always runs from fully visible.
    void StartReverseTween(bool deactivateAtEnd) override;

private:
    engine::Coroutine Forward();
    engine::Coroutine Reverse(bool deactivateAtEnd);
    void SetAlpha(float alpha);

    engine::Ref<engine::ui::CanvasGroup> group_;
};

}  // namespace Zarn::Tween
