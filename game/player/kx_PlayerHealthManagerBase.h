// kx_PlayerHealthManagerBase: the contract of a character's health owner that weapons and falls call.
#pragma once

#include "game/core/kx_Behaviour.h"
#include "game/weapons/DamageInfo.h"

// Repeating damage joins this contract with the health manager itself, together with its record.
class kx_PlayerHealthManagerBase : public Zarn::Internal::kx_Behaviour {
public:
    bool DamageEnabled() const { return damageEnabled_; }
    void SetDamageEnabled(bool enabled) { damageEnabled_ = enabled; }

    virtual void DoDamage(const DamageInfo& info) = 0;
    virtual void DoFallDamage(int damage) = 0;
    virtual bool Suicide() = 0;
    virtual int GetHealth() = 0;
    virtual int GetMaxHealth() = 0;
    virtual void SetHealth(int value, bool absolute) = 0;
    virtual void CancelRepetingDamage() = 0;
    virtual void DestroyEntity() = 0;
    virtual bool IsDeath() = 0;

private:
    bool damageEnabled_ = true;
};
