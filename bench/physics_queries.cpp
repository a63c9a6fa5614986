// Physics query cost: ray casts, sphere casts and overlaps against a map of 200 boxes.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/BoxMap.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;

// Times batches of 10,000 queries over one set of random probes, through the engine's physics
// calls and then through Bullet directly. The base fixture builds the map and the probes; the
// derived one also copies the boxes into its own Bullet world, so both sides answer the same
// questions. Setup and teardown stay outside the timed loops, and the summed results are kept so
// that the queries cannot be optimised away.
void BuildMap(engine::World& world) {
    bench::BuildBoxMap(world);
}

struct Probe {
    Vec3 origin;
    Vec3 direction;
};

std::vector<Probe> MakeProbes(engine::World& world, int n) {
    std::vector<Probe> out;
    engine::Random& rng = world.random();
    for (int i = 0; i < n; ++i) {
        const Vec3 o(rng.Range(-45.0f, 45.0f), rng.Range(0.5f, 2.0f), rng.Range(-45.0f, 45.0f));
        const float yaw = rng.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        // The horizontal part has length 1 before the slope is added, so directions run from about
        // 5.7 degrees down to 2.9 degrees up. Normalizing matters because the raw Bullet runs
        // multiply the direction by 60 to find the end point.
        out.push_back({o, Vec3(std::sin(yaw), rng.Range(-0.1f, 0.05f), std::cos(yaw)).Normalized()});
    }
    return out;
}

class MapFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        world = std::make_unique<engine::World>(11);
        scope = std::make_unique<engine::World::Scope>(*world);
        BuildMap(*world);
        probes = MakeProbes(*world, 10000);
        world->Advance(0.2f);
    }
    void TearDown(const benchmark::State&) override {
        // The scope was built on the world, so it has to go first. The members are declared in the
        // order that gives the same result on plain destruction.
        scope.reset();
        world.reset();
    }
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    std::vector<Probe> probes;
};

BENCHMARK_DEFINE_F(MapFixture, Raycast10k)(benchmark::State& state) {
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : probes) {
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(p.origin, p.direction, hit, 60.0f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // Counts queries, not passes: 50 iterations over 10,000 probes report 500,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(MapFixture, Raycast10k)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(MapFixture, RaycastInfinite10k)(benchmark::State& state) {
    int hits = 0;
    for (auto _ : state) {
        // Passes neither a hit record nor a length, unlike the 60 m cast above.
        for (const Probe& p : probes) hits += engine::Physics::Raycast(p.origin, p.direction) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(MapFixture, RaycastInfinite10k)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(MapFixture, SphereCast10k)(benchmark::State& state) {
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : probes) {
            engine::RaycastHit hit;
            hits += engine::Physics::SphereCast(p.origin, 0.3f, p.direction, hit, 60.0f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(MapFixture, SphereCast10k)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(MapFixture, OverlapSphere10k)(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        // The size of each returned result is summed, so the time includes building that result.
        for (const Probe& p : probes) found += engine::Physics::OverlapSphere(p.origin, 2.0f).size();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(MapFixture, OverlapSphere10k)->Unit(benchmark::kMillisecond);

// The same map and rays on a bare Bullet world, to show what the wrapper adds.
class RawFixture : public MapFixture {
public:
    void SetUp(const benchmark::State& state) override {
        // Must come first: the loop below reads the boxes from the world this creates, after its
        // 0.2 s of simulation.
        MapFixture::SetUp(state);
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        bt = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
        for (auto& go : world->Objects()) {
            // The loop relies on each object in the world carrying a BoxCollider, as the pointer
            // is used at once.
            auto* box = go->GetComponent<engine::BoxCollider>();
            const Vec3 h = box->size() * 0.5f;
            // Bullet takes half extents: a box sized 2 x 1 x 4 is passed as 1 x 0.5 x 2.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shapes.back().get());
            const Vec3 p = go->transform()->position();
            const engine::Quat q = go->transform()->rotation();
            obj->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            bt->addCollisionObject(obj.get());
            // The Bullet world keeps a plain pointer to the object. Moving the unique_ptr hands
            // over ownership without changing that address, so the pointer stays good when the
            // vector grows.
            objects.push_back(std::move(obj));
        }
        bt->updateAabbs();
    }
    void TearDown(const benchmark::State& state) override {
        // Taken out while both sides are alive: the objects are declared after the Bullet world,
        // so on destruction they go before it.
        for (auto& o : objects) bt->removeCollisionObject(o.get());
        MapFixture::TearDown(state);
    }
    // Bullet does not own the parts it is given, so these three are declared before bt and outlive
    // it.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> bt;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

BENCHMARK_DEFINE_F(RawFixture, RawBulletRaycast10k)(benchmark::State& state) {
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : probes) {
            const btVector3 from(p.origin.x, p.origin.y, p.origin.z);
            // Bullet takes two end points instead of a direction and a length; 60 times the unit
            // direction gives the reach of the engine casts.
            const btVector3 to = from + btVector3(p.direction.x, p.direction.y, p.direction.z) * 60.0f;
            // Each probe needs a new callback, because it keeps the closest hit fraction found so
            // far and a leftover value would cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bt->rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(RawFixture, RawBulletRaycast10k)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(RawFixture, RawBulletSphereCast10k)(benchmark::State& state) {
    int hits = 0;
    btSphereShape sphere(0.3f);
    for (auto _ : state) {
        for (const Probe& p : probes) {
            const btVector3 from(p.origin.x, p.origin.y, p.origin.z);
            const btVector3 to = from + btVector3(p.direction.x, p.direction.y, p.direction.z) * 60.0f;
            btCollisionWorld::ClosestConvexResultCallback cb(from, to);
            // Neither transform has a rotation, so the sphere slides straight from start to end.
            bt->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}
BENCHMARK_REGISTER_F(RawFixture, RawBulletSphereCast10k)->Unit(benchmark::kMillisecond);

}  // namespace
