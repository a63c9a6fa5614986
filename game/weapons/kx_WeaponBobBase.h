// kx_WeaponBobBase: the contract of the weapon bob.
#pragma once

#include "game/core/kx_Behaviour.h"

// AnimatedThis joins this contract with the bob itself.
class kx_WeaponBobBase : public Zarn::Internal::kx_Behaviour {
public:
    // The position bob factor.
    float Intensitity() const { return intensitity_; }
    void SetIntensitity(float value) { intensitity_ = value; }

    virtual void Stop() = 0;

private:
    float intensitity_ = 1.0f;
};
