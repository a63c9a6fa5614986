// kx_CameraMotionBase: the contract of the procedural camera motion that weapons add rotation to.
#pragma once

#include "engine/Math.h"
#include "game/core/kx_Behaviour.h"

class kx_CameraMotionBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void AddCameraRotation(const engine::Quat& rotation) = 0;
    virtual void SetActiveBreathing(bool active, float amplitude) = 0;
};
