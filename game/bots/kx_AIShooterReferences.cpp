// kx_AIShooterReferences: the bot hub's cached look-ups.
#include "game/bots/kx_AIShooterReferences.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bots/kx_AIShooter.h"
#include "game/player/kx_PlayerHealthManagerBase.h"

std::vector<engine::Collider*> kx_AIShooterReferences::AllColliders() {
    if (!collidersGathered_) {
        // Set before the search, so a bot without colliders is not searched again. Colliders added
        // after the first call are not picked up.
        collidersGathered_ = true;
        for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true))
            allColliders_.emplace_back(c);
    }
    std::vector<engine::Collider*> live;
    // References that no longer hold a collider are left out, so the returned pointers are not
    // null.
    for (const auto& c : allColliders_) {
        if (c) live.push_back(c.Get());
    }
    return live;
}

engine::Transform* kx_AIShooterReferences::BotAimTarget() {
    // The fallback is stored, so later calls return it until SetBotAimTarget assigns another.
    if (!m_botAimTarget) m_botAimTarget.Reset(transform());
    return m_botAimTarget.Get();
}

Team kx_AIShooterReferences::PlayerTeam() {
    return aiShooter ? aiShooter->AITeam : Team::None;
}

// Sets every pairing of the given colliders with the bot's own: 2 given and 3 own make 6 calls.
// Passing false turns the collisions back on; null entries are skipped.
void kx_AIShooterReferences::IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) {
    const std::vector<engine::Collider*> own = AllColliders();
    for (engine::Collider* other : colliders) {
        if (!other) continue;
        for (engine::Collider* mine : own) engine::Physics::IgnoreCollision(other, mine, ignore);
    }
}

bool kx_AIShooterReferences::IsDeath() {
    // A bot with no health component counts as alive.
    return shooterHealth && shooterHealth->IsDeath();
}

engine::Animator* kx_AIShooterReferences::PlayerAnimator() {
    return m_playerAnimator.Get();
}

void kx_AIShooterReferences::SetPlayerAnimator(engine::Animator* animator) {
    m_playerAnimator.Reset(animator);
}

void kx_AIShooterReferences::SetBotAimTarget(engine::Transform* target) {
    m_botAimTarget.Reset(target);
}
