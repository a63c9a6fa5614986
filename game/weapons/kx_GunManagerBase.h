// kx_GunManagerBase: the contract of a character's weapon slot manager that the character's other parts read.
#pragma once

#include "engine/Math.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class kx_GunManagerBase : public Zarn::Internal::kx_Behaviour {
public:
    // The identifier of the weapon in hand (or being switched to); -1 without a weapon.
    virtual int GetCurrentGunID() = 0;
    // Every weapon in the equipment slots stops (or, with false, starts again) using up ammunition.
    virtual void SetInfinityAmmoToAllEquippeds(bool infinity) = 0;

    // The match time has started; weapons do not fire before.
    bool isGameStarted() const { return isGameStarted_; }
    void SetisGameStarted(bool started) { isGameStarted_ = started; }
    // The source every weapon's shot sound plays on; null when the manager has none.
    virtual engine::AudioSource* GetFireAudioSource() { return nullptr; }
    virtual void PlaySwitchFireSound() {}
    // The hands and camera rig animator; null when there is none.
    virtual engine::Animator* HeadAnimator() { return nullptr; }
    // Types 0 to 2 set the head animator's reload stage, 3 plays the shell insert; the time is unused.
    virtual void HeadAnimation(int /*type*/, float /*time*/) {}
    // The weight of the weapon in hand, 0 without one.
    virtual float CurrentWeaponWeight() { return 0.0f; }
    // Drops the weapon in hand as a pick-up at `position` (the death road).
    virtual void ThrowCurrent(bool /*autoDestroy*/, const engine::Vec3& /*position*/) {}
    // Back to the weapon in use before a quick action (or after the last grenade is thrown).
    virtual void OnReturnWeapon() {}

private:
    bool isGameStarted_ = false;
};
