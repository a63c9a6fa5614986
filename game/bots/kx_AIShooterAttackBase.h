// kx_AIShooterAttackBase: the contract of a bot's weapon handling that the bot agent calls.
#pragma once

#include "engine/Math.h"
#include "game/core/kx_NetHelper.h"

class kx_AIShooterAttackBase : public kx_NetHelper {
public:
    enum class FireReason { Normal = 0, OnMove = 1, Forced = 2 };

    virtual bool IsFiring() const = 0;
    virtual void SetIsFiring(bool firing) = 0;
    // A shot request; the attack decides whether a shot really goes off.
    virtual void Fire(FireReason reason) = 0;
    // Stops every running reload or throw.
    virtual void OnDeath() = 0;
    virtual engine::Vec3 GetFirePosition() = 0;
};
