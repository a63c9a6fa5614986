// kx_PlayerRagdollBase: the contract of the death ragdoll of a character.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class Collider;
}

// The ragdoll operations that take a ragdoll record join with that record.
class kx_PlayerRagdollBase : public engine::Behaviour {
public:
    virtual void SetActiveRagdollPhysics(bool active) = 0;
    virtual void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) = 0;
    virtual void IgnorePlayerCollider() = 0;
};
