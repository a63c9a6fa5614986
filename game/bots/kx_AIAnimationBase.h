// kx_AIAnimationBase: the contract of a bot's body animation that the agent and the bot health call.
#pragma once

#include "engine/Math.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class Transform;
}

class kx_AIAnimationBase : public Zarn::Internal::kx_Behaviour {
public:
    // The bone the bot looks from; null when the body has none.
    virtual engine::Transform* HeadBone() = 0;
    // Turns the body into a ragdoll pushed along `direction`.
    virtual void Ragdoll(const engine::Vec3& direction, bool isExplosion) = 0;
    // The short hit reaction.
    virtual void OnGetHit() = 0;
};
