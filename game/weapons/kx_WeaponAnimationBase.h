// kx_WeaponAnimationBase: the contract of a first-person weapon's animation that the weapon drives.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/kx_Behaviour.h"

enum class WeaponAnimationFlags : std::int32_t { None = 0, Aiming = 1, QuickFire = 2, SplitReload = 4 };
enum class WeaponAnimationType : std::int16_t { TakeIn = 0, TakeOut = 1, Reload = 2, Fire = 3, AimFire = 4 };

class kx_WeaponAnimationBase : public Zarn::Internal::kx_Behaviour {
public:
    // The length of the started fire animation, seconds.
    virtual float PlayFire(WeaponAnimationFlags flags) = 0;
    virtual void CancelAnimation(WeaponAnimationType type) = 0;
    virtual float GetAnimationDuration(WeaponAnimationType type, const std::vector<float>& data = {}) = 0;
    // Each returns the length of what it started; a weapon without those clips answers 0.
    virtual float PlayTakeIn() { return 0.0f; }
    virtual float PlayTakeOut() { return 0.0f; }
    // A split reload (SplitReload with the shell count in data) inserts the shells and finishes the
    // reload through the weapon itself.
    virtual void PlayReload(float /*time*/, const std::vector<float>& /*data*/,
                            WeaponAnimationFlags /*flags*/) {}
};
