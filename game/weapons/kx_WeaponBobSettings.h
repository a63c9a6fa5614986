// kx_WeaponBobSettings: the walk, run and idle parameters of the first-person weapon bob.
#pragma once

#include "engine/Curve.h"
#include "engine/Resources.h"

class kx_WeaponBobSettings : public engine::Asset {
public:
    float WalkSpeedMultiplier = 1.0f;
    float EulerZAmount = 5.0f;
    float EulerXAmount = 5.0f;
    float WalkOscillationAmount = 0.04f;
    float WalkLerpSpeed = 2.0f;
    float RunSpeedMultiplier = 1.0f;
    float RunEulerZAmount = 5.0f;
    float RunEulerXAmount = 5.0f;
    float RunOscillationAmount = 0.1f;
    float RunLerpSpeed = 4.0f;
    float idleBobbingSpeed = 0.1f;  // radians per physics step; 0 stops every bob
    float AimIntensity = 0.01f;
    float aimRotationIntensity = 0.33f;
    bool pitchTowardUp = true;
    engine::AnimationCurve rollCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve pitchCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};
