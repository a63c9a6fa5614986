// kx_WeaponSwayBase: the contract of the weapon sway and sprint pose.
#pragma once

#include "game/core/kx_Behaviour.h"

class kx_WeaponSwayBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void SetMotionMultiplier(float multiplier) = 0;
    virtual void UseAimSettings() = 0;
    virtual void ResetSettings() = 0;
};
