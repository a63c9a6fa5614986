// kx_CanvasGroupFader: fades the canvas group of its object in or out along a curve.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Curve.h"
#include "engine/Object.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Zarn::Tween {

inline constexpr std::string_view kFaderNoCanvasGroupLog = "Canvas fader: no canvas group on '";

// Fades run on scaled frame time, so they stand still while the game time is stopped. Each fader
// runs one fade at a time: a new fade stops the running one where it is.
class kx_CanvasGroupFader : public engine::Behaviour {
public:
    float duration = 0.75f;  // used when a call passes a length <= 0
    engine::AnimationCurve fadeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // Both activate the object and return the running fade, which a caller can wait for.
    engine::CoroutineHandle FadeIn(float length = 0, std::function<void()> onFinish = {});
    // At its end the fader's object is deactivated.
    engine::CoroutineHandle FadeOut(float length = 0, std::function<void()> onFinish = {});
    // A value above 0 activates the object; 0 leaves it as it is.
    void SetAlpha(float alpha);
    // The group's opacity; 0 without a group.
    float Alpha();

private:
    engine::CoroutineHandle StartFade(bool fadeIn, float length, std::function<void()> onFinish);
    engine::Coroutine Fade(bool fadeIn, float length, std::function<void()> onFinish);
    engine::ui::CanvasGroup* Group();

    engine::Ref<engine::ui::CanvasGroup> group_;
};

}  // namespace Zarn::Tween
