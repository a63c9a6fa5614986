// kx_TweenPosition: moves its object's local position between its home and a set vector.
#pragma once

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "game/core/UEvent.h"
#include "game/hud/kx_TweenBase.h"

namespace Zarn::Tween {

// Runs on scaled frame time; delays are real time. To: from home to the vector; From: from the
// vector back home.
class kx_TweenPosition : public kx_TweenBase {
public:
    bool onEnable = true;
    TweenOrigin tweenTarget = TweenOrigin::To;
    engine::Vec3 vector = engine::Vec3::Zero();
    UEvent onFinish;

    void Awake() override;
    void OnEnable() override;
    void StartTween() override;
    // Only while the object is active; keeps the current progress.
    void StartReverseTween(bool deactivateAtEnd) override;

    const engine::Vec3& home() const { return home_; }

private:
    engine::Coroutine Forward();
    engine::Coroutine Reverse(bool deactivateAtEnd);

    engine::Vec3 home_ = engine::Vec3::Zero();
};

}  // namespace Zarn::Tween
