// kx_PlayerIKBase: the contract of the body IK that the references hub finds under the body animation.
#pragma once

#include "engine/Transform.h"
#include "game/core/kx_Behaviour.h"

// The custom arm handler joins with the IK itself.
class kx_PlayerIKBase : public Zarn::Internal::kx_Behaviour {
public:
    bool ControlArmsWithIK = true;

    virtual engine::Transform* HeadLookTarget() = 0;
    virtual void SetHeadLookTarget(engine::Transform* target) = 0;
    virtual void Init() = 0;
};
