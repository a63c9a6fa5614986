// kx_TweenCurveAlpha: the forward (looping) and reverse opacity runs.
#include "game/hud/kx_TweenCurveAlpha.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace Zarn::Tween {

// Drives a canvas group's opacity from a curve with one coroutine at a time. Enabling sets the
// first key's opacity and may start the forward run; both start methods reset the progress and
// stop the running sequence first, so two runs never write the opacity together.
void kx_TweenCurveAlpha::Awake() {
    group_.Reset(GetComponent<engine::ui::CanvasGroup>());
}

void kx_TweenCurveAlpha::OnEnable() {
    if (!group_) group_.Reset(GetComponent<engine::ui::CanvasGroup>());
    if (!group_) {
        engine::Log::Warning(engine::Str(kTweenNoCanvasLog, " '", gameObject()->Name(), "'"));
        return;
    }
    // The length check keeps an empty curve from being indexed.
    if (AlphaOnStart && m_Curve.Length() > 0) SetAlpha(m_Curve[0].value);
    if (OnStart) StartTween();
}

void kx_TweenCurveAlpha::StartTween() {
    progress_ = 0;
    StopAllCoroutines();
    StartCoroutine(Forward());
}

void kx_TweenCurveAlpha::StartReverseTween(bool deactivateAtEnd) {
    progress_ = 0;
    StopAllCoroutines();
    StartCoroutine(Reverse(deactivateAtEnd));
}

void kx_TweenCurveAlpha::SetAlpha(float alpha) {
    if (group_) group_->SetAlpha(alpha);
}

// A loop repeats inside this one sequence (delay included) rather than restarting itself.
engine::Coroutine kx_TweenCurveAlpha::Forward() {
    // Without a group the forward run ends at once and does not raise m_OnFinish.
    if (!group_) co_return;
    for (;;) {
        if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
        float t = 0;
        while (t < 1) {
            // With a Duration of 0.5 and a frame of 0.1 seconds, each frame adds 0.2.
            progress_ += ProgressStep(engine::Time::deltaTime(), Duration);
            // t chases the progress by the eased share of the gap: from t 0.2, progress 0.4 and an
            // eased 0.5, t becomes 0.3.
            t += (progress_ - t) * Eased(progress_);
            SetAlpha(m_Curve.Evaluate(t));
            co_await engine::NextFrame();
        }
        if (!Loop) break;
        // t restarts with each pass, so the progress has to as well.
        progress_ = 0;
    }
    m_OnFinish.Invoke();
}

engine::Coroutine kx_TweenCurveAlpha::Reverse(bool deactivateAtEnd) {
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    // StartReverseTween left the progress at 0, which is read here as a full 1.
    progress_ = std::clamp(progress_ > 0 ? progress_ : 1.0f, 0.0f, 1.0f);
    float t = progress_;
    while (t > 0) {
        progress_ -= ProgressStep(engine::Time::deltaTime(), Duration);
        SetAlpha(m_Curve.Evaluate(t));
        t += (progress_ - t) * Eased(1 - progress_);
        co_await engine::NextFrame();
    }
    m_OnFinish.Invoke();
    if (deactivateAtEnd) gameObject()->SetActive(false);
}

}  // namespace Zarn::Tween
