// FakeHealth: a recording stand-in for a character's health owner.
#pragma once

#include <vector>

#include "game/player/kx_PlayerHealthManagerBase.h"

namespace zarn::test {

// Records the damage and fall damage passed to it, in call order, and counts suicide requests
// without acting on them. Health is 100 or 0 by the dead flag alone, which a test sets itself, and
// Suicide returns admitSuicide without touching that flag.
class FakeHealth : public kx_PlayerHealthManagerBase {
public:
    std::vector<DamageInfo> hits;
    std::vector<int> fallDamage;
    int suicides = 0;
    bool admitSuicide = false;
    bool dead = false;

    void DoDamage(const DamageInfo& info) override { hits.push_back(info); }
    void DoFallDamage(int damage) override { fallDamage.push_back(damage); }
    bool Suicide() override {
        ++suicides;
        return admitSuicide;
    }
    int GetHealth() override { return dead ? 0 : 100; }
    int GetMaxHealth() override { return 100; }
    void SetHealth(int, bool) override {}
    void CancelRepetingDamage() override {}
    void DestroyEntity() override {}
    bool IsDeath() override { return dead; }
};

}  // namespace zarn::test
