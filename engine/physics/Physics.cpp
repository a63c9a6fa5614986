// Physics: the current world's PhysicsWorld behind plain functions.
#include "engine/physics/Physics.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

namespace {
// Looked up on every call instead of being cached, so a call made after the current world changes
// reaches the new one.
PhysicsWorld& Current() {
    return World::Require().Service<PhysicsWorld>();
}
}  // namespace

// Returns a copy, so the result stays usable after the world it came from is gone.
Vec3 gravity() {
    return Current().gravity();
}
// Gravity is kept per world; setting it here leaves other worlds at their own value.
void SetGravity(const Vec3& g) {
    Current().SetGravity(g);
}
bool QueriesHitTriggers() {
    return Current().queriesHitTriggers();
}
// Changes later queries that leave the trigger argument at its default, UseGlobal; those passing
// Ignore or Collide explicitly are unaffected.
void SetQueriesHitTriggers(bool on) {
    Current().SetQueriesHitTriggers(on);
}

// The null hit pointer marks a plain yes or no query; the overloads below pass the caller's
// RaycastHit by address instead.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    return Current().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The direction goes in unnormalised and its length becomes the distance limit, so the ray
    // stops at end. From (0,0,0) to (3,0,4) the limit is 5. Equal points give a zero direction,
    // which hits nothing.
    const Vec3 d = end - start;
    return Current().Raycast(start, d, nullptr, d.Magnitude(), layerMask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, std::uint32_t layerMask,
              QueryTriggerInteraction triggers) {
    const Vec3 d = end - start;
    return Current().Raycast(start, d, &hit, d.Magnitude(), layerMask, triggers);
}

// Radius and maxDistance are both floats, so swapping them still compiles; the radius comes before
// the direction here, but after the ray in the next overload.
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                QueryTriggerInteraction triggers) {
    return Current().SphereCast(ray.origin, radius, ray.direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance, std::uint32_t layerMask,
                                      QueryTriggerInteraction triggers) {
    return Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

// The list holds plain pointers that give the caller no ownership, so they should not be kept
// beyond the colliders' lifetime.
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, layerMask, triggers);
}

bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers) {
    // Builds the full overlap list just to see whether it is empty, so it costs as much as
    // OverlapSphere. A radius that is not above 0 yields an empty list and therefore false.
    return !Current().OverlapSphere(center, radius, layerMask, triggers).empty();
}

// The extents are measured from the centre: (1,2,3) describes a box of 2 by 4 by 6, turned by
// orientation.
std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                  std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

// The matrix belongs to the physics of one world, so a game using several worlds has to set it in
// each.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return Current().GetIgnoreLayerCollision(layerA, layerB);
}
// Pairs are keyed by instance id with the smaller first, so the order of a and b makes no
// difference.
void IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    Current().IgnoreCollision(a, b, ignore);
}
bool GetIgnoreCollision(const Collider* a, const Collider* b) {
    return Current().GetIgnoreCollision(a, b);
}
// Acts on the current world alone; each world tracks the transform version it last synced.
void SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace engine::Physics
