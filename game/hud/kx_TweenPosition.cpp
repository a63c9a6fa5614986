// kx_TweenPosition: the forward and reverse position runs.
#include "game/hud/kx_TweenPosition.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Zarn::Tween {

// Moves an object between its home position and a configured vector. Home is read once in Awake,
// which has to happen before OnEnable can move the object to the vector. Starting either run stops
// the other, so only one sequence writes the position.
void kx_TweenPosition::Awake() {
    home_ = transform()->localPosition();
}

void kx_TweenPosition::OnEnable() {
    if (!onEnable) return;
    // The jump happens before the Delay, so the object does not wait at home first.
    if (tweenTarget == TweenOrigin::From) transform()->SetLocalPosition(vector);
    StartTween();
}

void kx_TweenPosition::StartTween() {
    progress_ = 0;
    StopAllCoroutines();
    StartCoroutine(Forward());
}

void kx_TweenPosition::StartReverseTween(bool deactivateAtEnd) {
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(Reverse(deactivateAtEnd));
}

engine::Coroutine kx_TweenPosition::Forward() {
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    const bool to = tweenTarget == TweenOrigin::To;
    // To travels from home to the vector, From travels from the vector to home.
    const engine::Vec3 origin = to ? home_ : vector;
    const engine::Vec3 target = to ? vector : home_;
    while (progress_ < 1) {
        progress_ += ProgressStep(engine::Time::deltaTime(), Duration);
        // Going from 0 to 100 with an eased 0.25 gives 25.
        transform()->SetLocalPosition(origin + (target - origin) * Eased(progress_));
        co_await engine::NextFrame();
    }
    transform()->SetLocalPosition(target);
    onFinish.Invoke();
}

engine::Coroutine kx_TweenPosition::Reverse(bool deactivateAtEnd) {
    if (Delay > 0) co_await engine::WaitForSecondsRealtime(Delay);
    progress_ = std::clamp(progress_ > 0 ? progress_ : 1.0f, 0.0f, 1.0f);
    // Read after the Delay, so the way back begins where the object stands then, even midway
    // through a forward run.
    const engine::Vec3 origin = transform()->localPosition();
    const engine::Vec3 target = tweenTarget == TweenOrigin::To ? home_ : vector;
    while (progress_ > 0) {
        progress_ -= ProgressStep(engine::Time::deltaTime(), Duration);
        // The eased value is the share of the distance still left, so it shrinks towards the
        // target as progress falls.
        transform()->SetLocalPosition(target + (origin - target) * Eased(progress_));
        co_await engine::NextFrame();
    }
    transform()->SetLocalPosition(target);
    onFinish.Invoke();
    if (deactivateAtEnd) gameObject()->SetActive(false);
}

}  // namespace Zarn::Tween
