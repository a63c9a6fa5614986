// Navigation internals shared by the navigation sources only: Detour objects, crowd and agent state.
#pragma once

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class World;
class NavMeshAgent;

namespace detail {

class NavImpl;

struct AgentState {
    NavImpl* owner = nullptr;  // set while the agent is enabled
    int index = -1;            // crowd slot while on the mesh
    bool hasDestination = false;
    bool hasTarget = false;  // a plan was asked for and neither reached, reset nor dropped
    Vec3 feet;               // feet position last placed or written
};

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// The geometry a bake reads: x, y, z per vertex and three vertex indices per triangle.
struct BakeGeometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
};
void CollectStaticGeometry(World& world, std::uint32_t layerMask, BakeGeometry& out);

inline const float* ToDt(const Vec3& v) {
    return &v.x;
}
inline Vec3 FromDt(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

class NavImpl {
public:
    static constexpr int kMaxAgents = 128;
    static constexpr int kMaxPathPolys = 2048;
    static constexpr int kMaxStraight = 256;

    explicit NavImpl(World& w) : world(w) {}
    ~NavImpl();

    World& world;
    NavBakeSettings settings;
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<dtCrowd, DetourFree> crowd;
    int polyCount = 0;
    std::vector<NavMeshAgent*> agents;
    int filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filterCount = 0;
    bool warnedFilters = false;
    std::vector<dtPolyRef> pathScratch;  // polygons of the path being planned
    std::vector<float> straightScratch;  // its corners

    bool Bake(const NavBakeSettings& s);
    void Clear();
    void CreateCrowd();

    static void MakeFilter(dtQueryFilter& f, int areaMask);
    dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, int areaMask, Vec3& nearest) const;

    // Agents.
    void Add(NavMeshAgent* a);
    void Remove(NavMeshAgent* a);
    bool Place(NavMeshAgent* a, const Vec3& feet, bool warn);
    void Unplace(NavMeshAgent* a);
    bool RequestTarget(NavMeshAgent* a, const Vec3& target);
    void UpdateParams(NavMeshAgent* a, float maxSpeed);
    dtCrowdAgentParams Params(NavMeshAgent* a, float maxSpeed);
    int FilterIndex(int mask);
    void Update(float dt);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent* a) const;
    // Straight path from the agent along its corridor (corners, first one its own position).
    std::vector<Vec3> Corners(const NavMeshAgent* a) const;
};

}  // namespace detail
}  // namespace engine
