// kx_PlayerRagdollBase: the contract of the death ragdoll of a character.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

struct RagdollInfo {
    engine::Vec3 HitPosition = engine::Vec3::Zero();  // the damage source: the centre of a blast push
    engine::Vec3 Velocity = engine::Vec3::Zero();
    bool IsExplosion = false;
    bool AutoDestroy = false;
    engine::Ref<engine::Transform> GunsRoot;  // the third-person weapon models; may be null
};

class kx_PlayerRagdollBase : public engine::Behaviour {
public:
    // Both detach the ragdoll's object from the character, so it outlives the character's children
    // being deactivated right after. SetLocalRagdoll is the owner's death (it may carry the guns).
    virtual void Ragdolled(const RagdollInfo& info) = 0;
    virtual void SetLocalRagdoll(const RagdollInfo& info) = 0;
    virtual void SetActiveRagdollPhysics(bool active) = 0;
    virtual void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) = 0;
    virtual void IgnorePlayerCollider() = 0;
    // A blast at `center` pushes the released limbs away from it; a living body (kinematic limbs)
    // does not move.
    virtual void AddExplosionPush(const engine::Vec3& center) = 0;
};
