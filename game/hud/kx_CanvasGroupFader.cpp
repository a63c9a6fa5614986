// kx_CanvasGroupFader: the fade sequence and the opacity of the fader's canvas group.
#include "game/hud/kx_CanvasGroupFader.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Zarn::Tween {

// Fades an object by driving its canvas group's opacity from a coroutine. FadeIn and FadeOut share
// one start path and one loop, differing in direction and in the deactivation at the end. The
// group is looked up on first use and again whenever the reference is empty, with a warning each
// time none is found.
engine::ui::CanvasGroup* kx_CanvasGroupFader::Group() {
    if (!group_) {
        group_.Reset(GetComponent<engine::ui::CanvasGroup>());
        if (!group_) engine::Log::Warning(engine::Str(kFaderNoCanvasGroupLog, gameObject()->Name(), "'."));
    }
    return group_.Get();
}

engine::CoroutineHandle kx_CanvasGroupFader::FadeIn(float length, std::function<void()> onFinish) {
    return StartFade(true, length, std::move(onFinish));
}

engine::CoroutineHandle kx_CanvasGroupFader::FadeOut(float length, std::function<void()> onFinish) {
    return StartFade(false, length, std::move(onFinish));
}

engine::CoroutineHandle kx_CanvasGroupFader::StartFade(bool fadeIn, float length,
                                                       std::function<void()> onFinish) {
    // A replaced fade never reaches its onFinish, and the new one starts at the curve's beginning,
    // not at the current opacity.
    StopAllCoroutines();
    gameObject()->SetActive(true);
    return StartCoroutine(Fade(fadeIn, length, std::move(onFinish)));
}

engine::Coroutine kx_CanvasGroupFader::Fade(bool fadeIn, float length, std::function<void()> onFinish) {
    const float dur = length > 0 ? length : duration;
    float d = 0;
    while (d < 1.0f) {
        // With a length of 0.5, a 0.1 second frame adds 0.2; a duration of 0 or less finishes in
        // one step.
        d += dur > 0 ? engine::Time::deltaTime() / dur : 1.0f;
        const float value = fadeCurve.Evaluate(d);
        if (engine::ui::CanvasGroup* group = Group()) group->SetAlpha(fadeIn ? value : 1.0f - value);
        co_await engine::NextFrame();
    }
    // Runs while the object is still active, even after fading out.
    if (onFinish) onFinish();
    if (!fadeIn) gameObject()->SetActive(false);
}

void kx_CanvasGroupFader::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = Group()) group->SetAlpha(alpha);
    if (alpha > 0) gameObject()->SetActive(true);
}

float kx_CanvasGroupFader::Alpha() {
    engine::ui::CanvasGroup* group = Group();
    return group ? group->alpha() : 0.0f;
}

}  // namespace Zarn::Tween
