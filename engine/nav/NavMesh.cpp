// NavMesh: the Recast bake of a world's static geometry into a Detour mesh, and the mesh queries.
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

// Bakes a world's collected triangles through Recast into a single-tile Detour mesh and answers
// point, path and ray queries on it. NavImpl owns the mesh together with the query and crowd
// objects that point into it, so the three are replaced and released together. Bake builds the new
// mesh and query in locals and touches the members only once both are ready. NavigationWorld wraps
// NavImpl and hooks its update into the frame, and the NavMesh functions forward to that service.
// The queries first snap their points to a polygon with Nearest, then work from its reference.
const Vec3 kQueryExtents(2.0f, 4.0f, 2.0f);

// Recast reports its failures through the context; they become one warning each.
class BuildContext final : public rcContext {
public:
    // Passing true keeps Recast's logging on, without which doLog would not be called; the timers
    // are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::Warning(Str("Navigation bake: ", std::string_view(msg, static_cast<std::size_t>(len))));
    }
};

// Owns one Recast object and frees it with the matching Recast function, so the early returns in
// Bake need no cleanup. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* v) : p(v) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

}  // namespace

// The loop starts at the second corner, so a path of no or one corner has length 0. Corners
// (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavMeshPath::Length() const {
    float len = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) len += Vec3::Distance(corners[i - 1], corners[i]);
    return len;
}

namespace detail {

// Agents keep a raw pointer back to this object. Clearing it lets an agent that outlives the
// navigation world see that it has no owner instead of following a dangling pointer.
NavImpl::~NavImpl() {
    for (NavMeshAgent* a : agents) {
        a->state_->owner = nullptr;
        a->state_->index = -1;
    }
}

// Bit n of the area mask stands for area n, and Bake gives polygons the flag 1 << area to match.
// Detour flags are 16 bits wide, so only areas 0 to 15 can be selected.
void NavImpl::MakeFilter(dtQueryFilter& f, int areaMask) {
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    f.setExcludeFlags(0);
}

// Returns 0 when no polygon qualifies, and writes `nearest` only on success.
dtPolyRef NavImpl::Nearest(const Vec3& p, const Vec3& halfExtents, int areaMask, Vec3& nearest) const {
    // A NaN or infinity in one coordinate makes the sum non-finite, so one test covers all three.
    if (!query || !std::isfinite(p.x + p.y + p.z)) return 0;
    dtQueryFilter filter;
    MakeFilter(filter, areaMask);
    dtPolyRef ref = 0;
    float out[3];
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested.
    if (dtStatusFailed(query->findNearestPoly(ToDt(p), ToDt(halfExtents), &filter, &ref, out)) || !ref)
        return 0;
    nearest = FromDt(out);
    return ref;
}

bool NavImpl::Bake(const NavBakeSettings& s) {
    BakeGeometry geo;
    CollectStaticGeometry(world, s.layerMask, geo);
    const int nverts = static_cast<int>(geo.vertices.size() / 3);
    const int ntris = static_cast<int>(geo.triangles.size() / 3);
    if (ntris == 0) {
        Log::Warning("Navigation bake: the world has no static solid colliders to bake.");
        return false;
    }
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so that rounding to whole cells never lets
    // an agent through a gap too small for it or up a step too high. With a cell height of 0.25, a
    // height of 1.9 becomes 8 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Lengths here are in cells: at a cell size of 0.25, 12 units are 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, so their size in the world changes with the cell size: at 0.25, 64
    // cells cover 4 square units and 400 cover 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(geo.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Warning("Navigation bake: out of memory for the height field.");
        return false;
    }
    // Zero marks a triangle as not walkable, and the next call raises only those within the slope
    // limit. Steeper ones are still rasterized, so they block the space they fill.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nverts, geo.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), nverts, geo.triangles.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb)) {
        return false;
    }
    // This filter can turn low obstacles walkable again, so it runs before the two that take
    // walkability away; otherwise it could undo the ledge filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Each step reads what the one before left in chf, and the chain stops at the first failure.
    // Eroding by the agent radius keeps the mesh that far from walls, so queries can treat an
    // agent as a point.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return false;
    }
    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return false;
    }
    // Every step can succeed and still leave nothing, for example when all surfaces are too steep.
    if (pmesh->npolys == 0) {
        Log::Warning("Navigation bake: no walkable surface was found.");
        return false;
    }
    // Replaces Recast's area id with the engine's and sets the flag bit that MakeFilter selects
    // by. A polygon with flags 0 matches no filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = NavAreas::Walkable;
            pmesh->flags[i] = 1 << NavAreas::Walkable;
        } else {
            pmesh->flags[i] = 0;
        }
    }
    // The pointers borrow from pmesh and dmesh. dtCreateNavMeshData copies what it needs into its
    // own block, so both may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in world units, so they come from the settings and not from the
    // cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // Polygons store vertex indices in 16 bits with 0xFFFF reserved, so 65,534 vertices is the
    // most that passes.
    if (pmesh->nverts >= 0xFFFF || !dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Warning(Str("Navigation bake: the mesh does not fit one tile (", pmesh->nverts,
                         " vertices); raise the cell size."));
        return false;
    }
    std::unique_ptr<dtNavMesh, DetourFree> newMesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds. On failure it still belongs
    // to this function, which frees it.
    if (!newMesh || dtStatusFailed(newMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Warning("Navigation bake: Detour could not take the mesh.");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourFree> newQuery(dtAllocNavMeshQuery());
    // The search may hold 4096 nodes; one that runs out ends with the best partial path found.
    if (!newQuery || dtStatusFailed(newQuery->init(newMesh.get(), 4096))) {
        Log::Warning("Navigation bake: Detour could not set up its queries.");
        return false;
    }
    // From here on the old state is given up, and no failure return follows. Agents leave their
    // slots while the old crowd still exists, then the crowd and the query go before the mesh they
    // point into.
    for (NavMeshAgent* a : agents) Unplace(a);
    crowd.reset();
    query = std::move(newQuery);
    mesh = std::move(newMesh);
    settings = s;
    polyCount = pmesh->npolys;
    CreateCrowd();
    // Goes over a copy, so the loop stays valid should placing an agent change the list. The
    // target and the replan flag are read before Place for the same reason.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents)) {
        const Vec3 target = a->destination_;
        const bool replan = a->state_->hasTarget;
        // The transform sits baseOffset above the feet: at y = 3 with offset 1 the agent is placed
        // at y = 2.
        if (Place(a, a->transform()->position() - Vec3(0, a->baseOffset(), 0), true) && replan)
            RequestTarget(a, target);
    }
    return true;
}

// The agents stay listed and the settings are kept, so a later Bake can place the same agents
// again.
void NavImpl::Clear() {
    for (NavMeshAgent* a : agents) Unplace(a);
    crowd.reset();
    query.reset();
    mesh.reset();
    polyCount = 0;
}

// Needs `settings` and `mesh` to be set already. If it fails, the crowd is null while mesh queries
// go on working.
void NavImpl::CreateCrowd() {
    crowd.reset(dtAllocCrowd());
    // The largest agent radius the crowd plans for, at least 1: a baked radius of 0.3 gives 1, and
    // 0.8 gives 1.6.
    if (!crowd || !crowd->init(kMaxAgents, std::max(settings.agentRadius * 2.0f, 1.0f), mesh.get())) {
        Log::Warning("Navigation: the agent crowd could not be created.");
        crowd.reset();
        return;
    }
    // Four avoidance qualities, from few velocity samples to many.
    const unsigned char divs[4] = {5, 5, 7, 7};
    const unsigned char rings[4] = {2, 2, 2, 3};
    const unsigned char depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        // A copy of slot 0, which the first pass itself rewrites. Later passes are unaffected,
        // since they set the same four fields again.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    // A new crowd has lost earlier filter setups, so the table starts over with slot 0 accepting
    // all areas.
    filterCount = 1;
    filterMasks[0] = NavAreas::AllAreas;
    MakeFilter(*crowd->getEditableFilter(0), NavAreas::AllAreas);
}

}  // namespace detail

// ---- NavigationWorld ------------------------------------------------------------------------------

NavigationWorld::NavigationWorld(World& world)
    : world_(world), impl_(std::make_unique<detail::NavImpl>(world)) {
    phaseHandler_ = world_.AddPhaseHandler(
        FramePhase::Animation, [this] { impl_->Update(world_.time().deltaTime); }, -100);
}

NavigationWorld::~NavigationWorld() {
    // The handler captures `this`, so it is removed before impl_ is destroyed.
    world_.RemovePhaseHandler(phaseHandler_);
}

bool NavigationWorld::Bake(const NavBakeSettings& settings) {
    World::Scope scope(world_);
    return impl_->Bake(settings);
}

void NavigationWorld::Clear() {
    impl_->Clear();
}
bool NavigationWorld::HasMesh() const {
    return impl_->mesh != nullptr;
}
const NavBakeSettings& NavigationWorld::settings() const {
    return impl_->settings;
}
int NavigationWorld::PolygonCount() const {
    return impl_->polyCount;
}
int NavigationWorld::AgentCount() const {
    return static_cast<int>(impl_->agents.size());
}

bool NavigationWorld::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!impl_->query || !(maxDistance > 0)) return false;
    // Keeps the search box finite when the caller passes infinity.
    const float d = std::min(maxDistance, 1e6f);
    Vec3 nearest;
    const dtPolyRef ref = impl_->Nearest(source, Vec3(d, d, d), areaMask, nearest);
    if (!ref) return false;
    const float dist = Vec3::Distance(source, nearest);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 2, a point
    // off by 1.5 in both x and z is 2.12 away and is rejected.
    if (dist > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    impl_->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.position = nearest;
    // The normal is plain up, also on a sloping polygon.
    hit.normal = Vec3::Up();
    hit.distance = dist;
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

bool NavigationWorld::CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!impl_->query) return false;
    Vec3 start;
    Vec3 end;
    const dtPolyRef startRef = impl_->Nearest(source, kQueryExtents, areaMask, start);
    const dtPolyRef endRef = impl_->Nearest(target, kQueryExtents, areaMask, end);
    if (!startRef || !endRef) return false;
    dtQueryFilter filter;
    detail::NavImpl::MakeFilter(filter, areaMask);
    // The buffers are shared by all calls on this world, which saves allocating each time but
    // means two calls must not overlap.
    std::vector<dtPolyRef>& polys = impl_->pathScratch;
    polys.resize(detail::NavImpl::kMaxPathPolys);
    int npolys = 0;
    const dtStatus st =
        impl_->query->findPath(startRef, endRef, detail::ToDt(start), detail::ToDt(end), &filter,
                               polys.data(), &npolys, detail::NavImpl::kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // A path that stops short of the target's polygon is partial, be it for an unreachable target
    // or a full buffer.
    const bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) {
        float clamped[3];
        // Moves the end onto the last polygon reached, so the corners do not lead off the
        // corridor.
        impl_->query->closestPointOnPoly(polys[npolys - 1], detail::ToDt(end), clamped, nullptr);
        end = detail::FromDt(clamped);
    }
    std::vector<float>& straight = impl_->straightScratch;
    straight.resize(detail::NavImpl::kMaxStraight * 3);
    int nstraight = 0;
    impl_->query->findStraightPath(detail::ToDt(start), detail::ToDt(end), polys.data(), npolys,
                                   straight.data(), nullptr, nullptr, &nstraight,
                                   detail::NavImpl::kMaxStraight);
    for (int i = 0; i < nstraight; ++i) path.corners.push_back(detail::FromDt(&straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavigationWorld::Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    if (!impl_->query) return false;
    Vec3 start;
    const dtPolyRef startRef = impl_->Nearest(source, kQueryExtents, areaMask, start);
    if (!startRef) {
        hit.position = source;
        hit.hit = true;
        return true;
    }
    dtQueryFilter filter;
    detail::NavImpl::MakeFilter(filter, areaMask);
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[256];
    int nvisited = 0;
    // Detour casts in the xz plane, so the target's height is ignored here and the surface height
    // is looked up afterwards.
    const Vec3 end(target.x, start.y, target.z);
    if (dtStatusFailed(impl_->query->raycast(startRef, detail::ToDt(start), detail::ToDt(end), &filter, &t,
                                             normal, visited, &nvisited, 256))) {
        return false;
    }
    // Detour sets t to FLT_MAX when nothing is in the way, otherwise to the fraction travelled:
    // from x = 0 to x = 10, t = 0.4 stops at x = 4.
    const bool blocked = t <= 1.0f;
    const Vec3 at = blocked ? Vec3::LerpUnclamped(start, end, t) : end;
    Vec3 onMesh = at;
    if (nvisited > 0) {
        // If the height lookup fails, the point keeps the height of the snapped start.
        float h = at.y;
        if (dtStatusSucceed(impl_->query->getPolyHeight(visited[nvisited - 1], detail::ToDt(at), &h)))
            onMesh.y = h;
    }
    hit.position = onMesh;
    hit.normal = blocked ? detail::FromDt(normal) : Vec3::Zero();
    // Measured from the snapped start, not from `source`, and including the change in height.
    hit.distance = Vec3::Distance(start, onMesh);
    hit.hit = blocked;
    if (nvisited > 0) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        impl_->mesh->getTileAndPolyByRefUnsafe(visited[nvisited - 1], &tile, &poly);
        hit.mask = 1 << poly->getArea();
    }
    return blocked;
}

// ---- shorthands -----------------------------------------------------------------------------------

namespace NavMesh {

namespace {
// Looked up on each call, so the shorthands follow whichever world is current.
NavigationWorld& Current() {
    return World::Require().Service<NavigationWorld>();
}
}  // namespace

bool Bake(World& world, const NavBakeSettings& settings) {
    return world.Service<NavigationWorld>().Bake(settings);
}
void Clear(World& world) {
    world.Service<NavigationWorld>().Clear();
}
bool HasMesh() {
    return Current().HasMesh();
}
bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Current().SamplePosition(source, hit, maxDistance, areaMask);
}
bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path) {
    return Current().CalculatePath(source, target, areaMask, path);
}
bool Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
    return Current().Raycast(source, target, hit, areaMask);
}

}  // namespace NavMesh
}  // namespace engine
