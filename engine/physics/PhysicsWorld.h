// PhysicsWorld: one Bullet collision world per engine world, with its settings, queries and step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;

namespace detail {
class PhysicsImpl;
}

// Reached as world.Service<PhysicsWorld>() (or through the Physics:: shorthands for the current
// world). It steps in FramePhase::FixedStep, after the fixed hooks: transforms are synced to
// Bullet, the world advances one fixed step, dynamic bodies write their poses back, and then the
// trigger and collision callbacks of that step are delivered (exits, then enters, then stays).
//
// Events: a pair of colliders raises trigger events when at least one is a trigger, and
// collision events when neither is and at least one has a dynamic (non-kinematic) body; either
// way at least one side must move (a rigid body, kinematic or not, or a character mover), so
// two static colliders never raise anything. Enter comes at the step a pair starts touching,
// stay at every later step while it lasts, exit at the step it ends. Callbacks go to the active
// and enabled behaviours of the collider's object and, when different, of its attached body's
// object. A pair whose collider is disabled, deactivated or destroyed ends without an exit.
//
// Filtering: two colliders interact only when the layer collision matrix lets their layers meet
// and they are not an ignored pair. Ignore pairs are symmetric, kept until undone (also across a
// collider being disabled and enabled), forgotten when either collider is destroyed, and do not
// affect queries. For a body with several colliders, a pair of objects is dropped only when every
// collider pair between them is dropped.
//
// Queries (see Physics.h for the rules they follow) sync moved transforms first, so they see the
// world as the game last set it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Bit i is set when `layer` collides with layer i.
    std::uint32_t GetLayerCollisionMask(int layer) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                    float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, std::uint32_t layerMask,
                                          QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                      std::uint32_t layerMask, QueryTriggerInteraction triggers);

    // Pushes every moved transform to Bullet now (queries and the step do this themselves).
    void SyncTransforms();
    // One physics step of `dt` seconds with its callbacks; the frame loop calls it once per fixed step.
    void Simulate(float dt);

    // How many colliders, rigid bodies and movers take part now (for tests and diagnostics).
    int ColliderCount() const;
    int BodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class MeshCollider;
    detail::PhysicsImpl& impl() { return *impl_; }

    World& world_;
    std::unique_ptr<detail::PhysicsImpl> impl_;
    int phaseHandler_ = 0;
};

}  // namespace engine
