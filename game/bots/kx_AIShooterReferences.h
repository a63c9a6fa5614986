// kx_AIShooterReferences: the hub on a bot's root through which its components reach each other.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "game/player/kx_PlayerReferencesCommon.h"

namespace engine {
class NavMeshAgent;
}
class kx_AIShooter;
class kx_AIShooterAttackBase;
class kx_AIShooterNetwork;
class kx_AIAnimationBase;
class kx_HitBoxManager;
class kx_NamePlateBase;
class kx_PlayerHealthManagerBase;

// Shares the player hub's shape, so target code finds bots and players alike. Every reference is
// wired by the bot template.
class kx_AIShooterReferences : public kx_PlayerReferencesCommon {
public:
    // Editor data.
    engine::Ref<kx_AIShooter> aiShooter;
    engine::Ref<kx_PlayerHealthManagerBase> shooterHealth;
    engine::Ref<kx_AIShooterNetwork> shooterNetwork;
    engine::Ref<kx_AIShooterAttackBase> shooterWeapon;
    engine::Ref<kx_AIAnimationBase> aiAnimation;
    engine::Ref<kx_HitBoxManager> hitBoxManager;
    engine::Ref<kx_NamePlateBase> namePlateDrawer;
    engine::Ref<engine::NavMeshAgent> Agent;
    engine::Ref<engine::Animator> m_playerAnimator;
    engine::Ref<engine::Transform> m_botAimTarget;

    // Every collider under the bot, inactive ones included, gathered once.
    std::vector<engine::Collider*> AllColliders() override;
    engine::Animator* PlayerAnimator() override;
    void SetPlayerAnimator(engine::Animator* animator) override;
    // The assigned aim target, else the bot's own transform.
    engine::Transform* BotAimTarget() override;
    void SetBotAimTarget(engine::Transform* target) override;
    Team PlayerTeam() override;
    void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) override;
    bool IsDeath() override;

private:
    std::vector<engine::Ref<engine::Collider>> allColliders_;
    bool collidersGathered_ = false;
};
