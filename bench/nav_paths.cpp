// Navigation cost: baking a 100 x 100 m map and planning paths across it.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BoxMap.h"
#include "engine/Engine.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::Vec3;

// Both benchmarks call this on a world seeded with 11 and bake with default settings, so the
// polygon count reported by one describes the mesh the other plans on.
void BuildMap(engine::World& world) {
    bench::BuildBoxMap(world);
}

void BM_BakeMap(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(11);
    engine::World::Scope scope(world);
    BuildMap(world);
    // The boxes are placed before the loop, so only the bake is timed, and each iteration bakes
    // the same unchanged world.
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Bake(world, engine::NavBakeSettings{}));
    state.counters["polygons"] = world.Service<engine::NavigationWorld>().PolygonCount();
}
BENCHMARK(BM_BakeMap)->Unit(benchmark::kMillisecond);

// Plans the same 100 routes in each iteration, through the engine's NavMesh for argument 0 or with
// direct Detour calls for argument 1. Map, bake and choice of end points stay outside the timing.
void BM_PathsAcrossMap(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(11);
    engine::World::Scope scope(world);
    BuildMap(world);
    engine::NavMesh::Bake(world, engine::NavBakeSettings{});
    // 100 pairs of mesh points at opposite sides of the map.
    std::vector<std::pair<Vec3, Vec3>> pairs;
    engine::Random& rng = world.random();
    // Draws again until 100 pairs are found, so it depends on the bake above. The x ranges keep
    // the drawn points at least 60 m apart, from -30 to 30 at the closest.
    while (pairs.size() < 100) {
        engine::NavMeshHit a;
        engine::NavMeshHit b;
        const Vec3 pa(rng.Range(-48.0f, -30.0f), 0, rng.Range(-48.0f, 48.0f));
        const Vec3 pb(rng.Range(30.0f, 48.0f), 0, rng.Range(-48.0f, 48.0f));
        if (engine::NavMesh::SamplePosition(pa, a, 2) && engine::NavMesh::SamplePosition(pb, b, 2)) {
            // Keeps the positions found on the mesh, not the random points, which may lie inside a
            // box.
            pairs.emplace_back(a.position, b.position);
        }
    }
    const bool raw = state.range(0) == 1;
    engine::detail::NavImpl& nav = world.Service<engine::NavigationWorld>().impl();
    // Allocated once so the timed loop reuses them. Their sizes must match the limits passed to
    // Detour below: 2048 polygons, and 256 corners of three floats each.
    std::vector<dtPolyRef> polys(2048);
    std::vector<float> straight(256 * 3);
    // Detour takes half sizes, so this searches a box of 4 x 8 x 4 m around the point.
    const float extents[3] = {2, 4, 2};
    dtQueryFilter filter;
    engine::NavMeshPath path;
    int complete = 0;
    for (auto _ : state) {
        for (auto& [from, to] : pairs) {
            if (!raw) {
                engine::NavMesh::CalculatePath(from, to, engine::NavAreas::AllAreas, path);
                complete += path.status == engine::NavMeshPathStatus::PathComplete ? 1 : 0;
                continue;
            }
            // The same query on Detour itself, for comparison.
            dtPolyRef a = 0;
            dtPolyRef b = 0;
            float pa[3];
            float pb[3];
            nav.query->findNearestPoly(&from.x, extents, &filter, &a, pa);
            nav.query->findNearestPoly(&to.x, extents, &filter, &b, pb);
            int n = 0;
            // Finds the chain of polygons from a to b; the call after it pulls that chain tight
            // into corner points.
            nav.query->findPath(a, b, pa, pb, &filter, polys.data(), &n, 2048);
            int ns = 0;
            nav.query->findStraightPath(pa, pb, polys.data(), n, straight.data(), nullptr, nullptr, &ns, 256);
            // Detour may return a partial path that ends at the polygon nearest to the goal, so a
            // path counts as complete only if its last polygon is b. Testing n first keeps the
            // index from becoming -1.
            complete += n > 0 && polys[n - 1] == b ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(complete);
    // One iteration plans all the pairs, so the reported time is for 100 paths and the item rate
    // is per path.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(pairs.size()));
}
BENCHMARK(BM_PathsAcrossMap)->Arg(0)->Arg(1)->ArgNames({"rawDetour"})->Unit(benchmark::kMicrosecond);

}  // namespace
