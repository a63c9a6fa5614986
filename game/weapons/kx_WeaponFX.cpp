// kx_WeaponFX: a weapon's muzzle particle effects, the lighter set on phones and the full set elsewhere.
#include "game/weapons/kx_WeaponFX.h"

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameUtility.h"

// Plays the muzzle particles of the one list chosen for the platform, choosing it on the first
// shot if nothing has done so before and skipping empty references.
void kx_WeaponFX::PlayFireFX() {
    if (!active_) ActiveDependOfTarget();
    for (const auto& ref : *active_) {
        if (engine::ParticleSystem* particles = ref.Get()) particles->Play();
    }
}

void kx_WeaponFX::ActiveDependOfTarget() {
    const bool phone = GameUtility::IsMobile();
    // Switching off comes first, so an effect placed in both lists ends up active.
    SetActiveList(phone ? highFxParticles : lowFxParticles, false);
    SetActiveList(phone ? lowFxParticles : highFxParticles, true);
    active_ = phone ? &lowFxParticles : &highFxParticles;
}

void kx_WeaponFX::SetActiveList(const ParticleList& list, bool active) {
    for (const auto& ref : list) {
        if (engine::ParticleSystem* particles = ref.Get()) particles->gameObject()->SetActive(active);
    }
}
