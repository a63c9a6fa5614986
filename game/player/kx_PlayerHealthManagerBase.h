// kx_PlayerHealthManagerBase: the contract of a character's health owner that weapons and falls call.
#pragma once

#include <optional>

#include "game/core/kx_Behaviour.h"
#include "game/weapons/DamageInfo.h"

// One damage tick every Rate seconds; without an Info each tick is world damage (cause Map).
struct RepetingDamageInfo {
    int Damage = 0;
    float Rate = 1.0f;  // seconds between ticks
    std::optional<DamageInfo> Info;

    // The record of one tick: the given one, or a map hurt from the origin when none was given,
    // carrying this repeat's damage.
    DamageInfo& TickRecord() {
        if (!Info) {
            Info.emplace();
            Info->Cause = DamageCause::Map;
            Info->SourcePosition = engine::Vec3::Zero();
        }
        Info->Damage = Damage;
        return *Info;
    }
};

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
    // A second call replaces (and so cancels) the running one. Health owners without repeating
    // damage leave it doing nothing.
    virtual void DoRepetingDamage(const RepetingDamageInfo& /*info*/) {}
    virtual void CancelRepetingDamage() = 0;
    virtual void DestroyEntity() = 0;
    virtual bool IsDeath() = 0;

private:
    bool damageEnabled_ = true;
};
