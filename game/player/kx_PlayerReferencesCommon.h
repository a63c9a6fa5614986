// kx_PlayerReferencesCommon: the shape of a character's reference hub that players share with bots.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine
class kx_PlayerHealthManagerBase;
class kx_PlayerSettingsBase;

class kx_PlayerReferencesCommon : public engine::Behaviour {
public:
    // Every collider of the character.
    virtual std::vector<engine::Collider*> AllColliders() = 0;
    virtual engine::Animator* PlayerAnimator() = 0;
    virtual void SetPlayerAnimator(engine::Animator* animator) = 0;
    // The transform bots aim at.
    virtual engine::Transform* BotAimTarget() = 0;
    virtual void SetBotAimTarget(engine::Transform* target) = 0;
    virtual Team PlayerTeam() = 0;
    // Each collider of the list ignores (or stops ignoring) collisions with the character's colliders.
    virtual void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) = 0;
    virtual bool IsDeath() = 0;
    // The character's health and settings, for those that hold only this shape (the game manager
    // holds the local player's hub this way); null where the character has none.
    virtual kx_PlayerHealthManagerBase* HealthManager() { return nullptr; }
    virtual kx_PlayerSettingsBase* Settings() { return nullptr; }
};
