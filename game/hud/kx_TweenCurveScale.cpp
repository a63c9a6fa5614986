// kx_TweenCurveScale: the forward and reverse scale runs.
#include "game/hud/kx_TweenCurveScale.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Zarn::Tween {

namespace {
// Scales an object along three curves, forward to their last keys and back to their first, with
// the shared progress telling how far a run has come. A forward start resets that progress; a
// reverse start keeps it, so it can turn round midway. An empty curve counts as 0 for its end
// values.
float FirstValue(const engine::AnimationCurve& c) {
    return c.Length() > 0 ? c[0].value : 0.0f;
}
float LastValue(const engine::AnimationCurve& c) {
    return c.Length() > 0 ? c[c.Length() - 1].value : 0.0f;
}
}  // namespace

engine::Vec3 kx_TweenCurveScale::FirstKeys() const {
    return {FirstValue(X), FirstValue(Y), FirstValue(Z)};
}

engine::Vec3 kx_TweenCurveScale::LastKeys() const {
    return {LastValue(X), LastValue(Y), LastValue(Z)};
}

void kx_TweenCurveScale::OnEnable() {
    // Set before the run starts, so the object already has its first size during the Delay.
    if (ApplyOnStart) transform()->SetLocalScale(FirstKeys() * Multiplier);
    if (OnStart) StartTween();
}

void kx_TweenCurveScale::StartTween() {
    progress_ = 0;
    StopAllCoroutines();
    StartCoroutine(Forward());
}

void kx_TweenCurveScale::StartReverseTween(bool deactivateAtEnd) {
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(Reverse(deactivateAtEnd));
}

engine::Coroutine kx_TweenCurveScale::Forward() {
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    while (progress_ < 1) {
        progress_ += ProgressStep(Delta(), Duration);
        transform()->SetLocalScale(At(Eased(progress_)) * Multiplier);
        co_await engine::NextFrame();
    }
    // Ends exactly on the last keys, whatever the final eased step gave.
    transform()->SetLocalScale(LastKeys() * Multiplier);
    m_OnFinish.Invoke();
}

engine::Coroutine kx_TweenCurveScale::Reverse(bool deactivateAtEnd) {
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    // A run interrupted at 0.4 reverses from 0.4; an overshoot of 1.05 becomes 1, and 0 counts as
    // a full run.
    progress_ = std::clamp(progress_ > 0 ? progress_ : 1.0f, 0.0f, 1.0f);
    float t = progress_;
    while (progress_ > 0) {
        progress_ -= ProgressStep(Delta(), Duration);
        // From t 1, progress 0.8 and an eased 0.5, t moves to 0.9.
        t += (progress_ - t) * Eased(1 - progress_);
        transform()->SetLocalScale(At(t));
        co_await engine::NextFrame();
    }
    transform()->SetLocalScale(FirstKeys());
    m_OnFinish.Invoke();
    // Deactivation comes last, after the final scale is set and listeners have run.
    if (deactivateAtEnd) gameObject()->SetActive(false);
}

}  // namespace Zarn::Tween
