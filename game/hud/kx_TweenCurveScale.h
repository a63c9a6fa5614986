// kx_TweenCurveScale: grows or shrinks its object's local scale along three curves on unscaled time.
#pragma once

#include "engine/Coroutine.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "game/core/UEvent.h"
#include "game/hud/kx_TweenBase.h"

namespace Zarn::Tween {

// Runs on real time, so a menu animates while the game time is stopped.
class kx_TweenCurveScale : public kx_TweenBase {
public:
    bool OnStart = true;
    bool ApplyOnStart = true;
    float Multiplier = 1;  // forward run only
    engine::AnimationCurve X = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve Y = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve Z = engine::AnimationCurve::Linear(0, 0, 1, 1);
    UEvent m_OnFinish;

    void OnEnable() override;
    void StartTween() override;
    // Only while the object is active; keeps the current progress.
    void StartReverseTween(bool deactivateAtEnd) override;

private:
    engine::Coroutine Forward();
    engine::Coroutine Reverse(bool deactivateAtEnd);
    engine::Vec3 At(float t) const { return {X.Evaluate(t), Y.Evaluate(t), Z.Evaluate(t)}; }
    engine::Vec3 FirstKeys() const;
    engine::Vec3 LastKeys() const;
};

}  // namespace Zarn::Tween
