// NavMesh: the navigation mesh of an engine world (bake from static colliders, mesh queries, agents).
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class World;
class NavMeshAgent;

namespace detail {
class NavImpl;
}

// One per engine world (world.Service<NavigationWorld>(), or the NavMesh:: shorthands).
//
// Baking (Recast) reads the world's static walkable geometry at the time of the call: every
// enabled, solid (non-trigger) collider of an active object whose layer is in the settings' layer
// mask and that has no rigid body on itself or a parent; character movers are left out. Boxes,
// spheres and capsules are baked from their shapes; a mesh collider's triangles face up when
// their vertices run clockwise seen from above (the engine's left-handed front faces). A bake may
// be asked for inside a scene's recipe, before the objects have woken. It replaces the previous
// mesh; loading another scene does not clear it (a scene without navigation calls Clear). The
// mesh is one Detour tile, which holds up to 65,535 vertices: a map too large for that fails to
// bake with a warning (raise the cell size). Agents on the world are placed again after a bake.
//
// Queries map their points onto the mesh by the nearest polygon within a box of 2 m each way
// across and 4 m up or down (SamplePosition uses its own distance instead), and ignore areas
// outside the area mask. Without a mesh every query fails, without a warning.
class NavigationWorld {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // False (with a warning) when the world holds no walkable geometry or Recast or Detour fail;
    // the previous mesh is then kept.
    bool Bake(const NavBakeSettings& settings);
    void Clear();
    bool HasMesh() const;
    const NavBakeSettings& settings() const;
    int PolygonCount() const;

    // The nearest mesh point within maxDistance of `source`; `hit.hit` tells whether there was one.
    bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // True when a complete or partial path was found; the path's status says which. A source or
    // target that maps to no polygon gives an invalid path (and false).
    bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path);
    // Walks the mesh surface from source towards target; true when an edge of the walkable mesh
    // stops it first (`hit` is then where, with the edge's normal). False when target is reached,
    // with `hit.position` the end point. A source off the mesh is stopped at once (true, distance 0).
    bool Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask);

    int AgentCount() const;

    // The Detour side, for the engine's navigation sources (and benchmarks that compare with it).
    detail::NavImpl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<detail::NavImpl> impl_;
    int phaseHandler_ = 0;
};

namespace NavMesh {

// Bakes `world`'s navigation mesh from its current static colliders (see NavigationWorld).
bool Bake(World& world, const NavBakeSettings& settings);
void Clear(World& world);
// Shorthands on the current world.
bool HasMesh();
bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                    int areaMask = NavAreas::AllAreas);
bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path);
bool Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask = NavAreas::AllAreas);

}  // namespace NavMesh
}  // namespace engine
