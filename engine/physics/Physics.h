// Physics: shorthands for the current world's PhysicsWorld (queries, gravity, layers, ignore pairs).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

// Query rules (every cast and overlap below):
// - Only enabled colliders of active objects whose layer is in `layerMask` are seen; disabled
//   colliders, colliders of inactive objects and disabled movers are never hit.
// - Triggers: QueryTriggerInteraction::Ignore skips them, Collide reports them, UseGlobal follows
//   QueriesHitTriggers() (true unless changed, so by default triggers are hit).
// - A ray (Raycast, RaycastAll, Linecast) that starts inside a solid collider (box, sphere,
//   capsule, mover) does not report that collider; it still reports what lies beyond. Triangle
//   meshes have no inside: their triangles are hit from either side.
// - A sphere cast (SphereCast, SphereCastAll) does not report colliders that overlap (or touch) the
//   sphere at its start position.
// - The "All" variants report each collider once (its nearest hit), sorted by distance, nearest
//   first; equal distances are ordered by the colliders' instance ids.
// - Overlaps report each collider once, in order of instance id.
// - A direction of zero length, a negative or NaN distance, or a radius that is not above 0 is a
//   query that hits nothing (with a warning for a bad radius). An infinite distance is clipped to
//   the extent of the world, so it never reaches further than the furthest collider.
// - Ignore pairs and the layer collision matrix play no part in queries.
namespace Physics {

inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

// Default (0, -9.81, 0).
Vec3 gravity();
void SetGravity(const Vec3& g);
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool on);

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = Mathf::Infinity,
                                   std::uint32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   std::uint32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A ray from start to end.
bool Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
              std::uint32_t layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                std::uint32_t layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance = Mathf::Infinity,
                                      std::uint32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask = AllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                  const Quat& orientation = Quat::Identity(),
                                  std::uint32_t layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Layer collision matrix (all layers collide by default) and collider ignore pairs.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
bool GetIgnoreCollision(const Collider* a, const Collider* b);

void SyncTransforms();

}  // namespace Physics
}  // namespace engine
