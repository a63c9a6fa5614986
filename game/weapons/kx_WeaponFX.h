// kx_WeaponFX: a weapon's muzzle particle effects, the lighter set on phones and the full set elsewhere.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "game/weapons/kx_WeaponFXBase.h"

namespace engine {
class ParticleSystem;
}

class kx_WeaponFX : public kx_WeaponFXBase {
public:
    using ParticleList = std::vector<engine::Ref<engine::ParticleSystem>>;

    ParticleList highFxParticles;
    ParticleList lowFxParticles;

    // Plays every effect of the set this platform uses, choosing the set on the first shot.
    void PlayFireFX() override;
    // Shows the set this platform uses and hides the other.
    void ActiveDependOfTarget();
    // Shows or hides the object of every listed effect; missing entries are skipped.
    static void SetActiveList(const ParticleList& list, bool active);

    // Null until the first shot (or ActiveDependOfTarget) chose one.
    const ParticleList* activeList() const { return active_; }

private:
    const ParticleList* active_ = nullptr;
};
