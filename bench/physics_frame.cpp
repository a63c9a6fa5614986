// One game frame's physics and navigation load: 32 agents, 32 movers and 64 ray casts per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BoxMap.h"
#include "engine/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vec3;

// Each iteration times one 1/60 s step of a world filled with boxes. The driver is a behaviour in
// that world, so the step itself calls its Update, which moves the characters, casts rays and
// hands out agent goals. The benchmark functions fill the driver's lists with components owned by
// the world, then let one simulated second pass before timing starts. The second benchmark builds
// the same kind of scene and uses its argument to choose which load remains.
void BuildMap(engine::World& world) {
    bench::BuildBoxMap(world);
}

// Moves every mover like a running player with gravity, turning now and then, and casts the
// frame's rays from the movers' heads (30 m, the reach of a shot's check segments and sight lines).
class FrameDriver final : public engine::Behaviour {
public:
    // Runs parallel to headings: Update reads both lists with one index, so a mover and its
    // heading must be added together.
    std::vector<engine::CharacterController*> movers;
    std::vector<Vec3> headings;
    std::vector<engine::NavMeshAgent*> agents;
    int rays = 64;
    int hits = 0;

    void Update() override {
        const float dt = engine::Time::deltaTime();
        engine::Random& rng = world().random();
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // A chance of 0.02 per frame gives about 1.2 turns a second for one mover at 60 frames
            // a second.
            if (rng.Range(0.0f, 1.0f) < 0.02f) headings[i] = RandomHeading(rng);
            // With dt at 1/60 s this asks for 0.1 m forward and about 0.033 m down. The downward
            // part is a constant speed, so no fall speed builds up from frame to frame.
            const auto flags = movers[i]->Move(headings[i] * (6.0f * dt) + Vec3(0, -2.0f * dt, 0));
            if (engine::HasFlag(flags, engine::CollisionFlags::Sides)) headings[i] = RandomHeading(rng);
        }
        for (int r = 0; r < rays; ++r) {
            // The modulo shares the rays out: 64 rays over 32 movers gives two each. It needs at
            // least one mover whenever rays is above zero.
            const Vec3 from = movers[r % movers.size()]->transform()->position() + Vec3(0, 1.6f, 0);
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(from, RandomHeading(rng), hit, 30.0f) ? 1 : 0;
        }
        for (engine::NavMeshAgent* a : agents) {
            // Passing over agents that have a path or are waiting for one keeps a running request
            // from being replaced every frame.
            if (!a->hasPath() && !a->pathPending()) {
                a->SetDestination({rng.Range(-45.0f, 45.0f), 0, rng.Range(-45.0f, 45.0f)});
            }
        }
    }
    static Vec3 RandomHeading(engine::Random& rng) {
        const float yaw = rng.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        // Has unit length in the ground plane: yaw 0 points along +z and 90 degrees along +x. Move
        // scales it by a speed, and Raycast takes it as a direction.
        return {std::sin(yaw), 0, std::cos(yaw)};
    }
};

void BM_Frame32Agents32Movers64Rays(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(11);
    engine::World::Scope scope(world);
    BuildMap(world);
    engine::NavMesh::Bake(world, engine::NavBakeSettings{});
    auto* driver = world.CreateGameObject("Driver")->AddComponent<FrameDriver>();
    engine::Random& rng = world.random();
    auto freeSpot = [&rng]() {
        for (;;) {
            const Vec3 p(rng.Range(-45.0f, 45.0f), 0.1f, rng.Range(-45.0f, 45.0f));
            // The test sphere spans heights 0.2 to 2.0 m (centre 1.1, radius 0.9), so a floor at
            // height 0 does not count as an obstacle. The loop has no limit and ends when a free
            // spot turns up.
            if (!engine::Physics::CheckSphere(p + Vec3(0, 1, 0), 0.9f)) return p;
        }
    };
    for (int i = 0; i < 32; ++i) {
        auto* go = world.CreateGameObject("Mover");
        go->transform()->SetPosition(freeSpot());
        auto* m = go->AddComponent<engine::CharacterController>();
        m->SetCenter({0, 1, 0});
        driver->movers.push_back(m);
        driver->headings.push_back(FrameDriver::RandomHeading(rng));
    }
    for (int i = 0; i < 32; ++i) {
        auto* go = world.CreateGameObject("Agent");
        go->transform()->SetPosition(freeSpot());
        driver->agents.push_back(go->AddComponent<engine::NavMeshAgent>());
    }
    world.Advance(1.0f);  // settle: plans made, movers on the ground
    for (auto _ : state) world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(driver->hits);
    state.counters["agents"] = static_cast<double>(driver->agents.size());
}
BENCHMARK(BM_Frame32Agents32Movers64Rays)->Unit(benchmark::kMicrosecond);

// The three parts of the frame alone.
void BM_Part(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(11);
    engine::World::Scope scope(world);
    BuildMap(world);
    engine::NavMesh::Bake(world, engine::NavBakeSettings{});
    auto* driver = world.CreateGameObject("Driver")->AddComponent<FrameDriver>();
    engine::Random& rng = world.random();
    const int part = static_cast<int>(state.range(0));
    for (int i = 0; i < 32; ++i) {
        auto* go = world.CreateGameObject("Mover");
        go->transform()->SetPosition({rng.Range(-45.0f, 45.0f), 0.1f, rng.Range(-45.0f, 45.0f)});
        auto* m = go->AddComponent<engine::CharacterController>();
        m->SetCenter({0, 1, 0});
        if (part == 0) m->SetEnabled(false);  // rays only: the movers stand as ray origins
        driver->movers.push_back(m);
        driver->headings.push_back(FrameDriver::RandomHeading(rng));
    }
    // In the other parts the agents list stays empty, so the last loop of Update has nothing to
    // do.
    if (part == 2) {
        for (int i = 0; i < 32; ++i) {
            auto* go = world.CreateGameObject("Agent");
            go->transform()->SetPosition({rng.Range(-45.0f, 45.0f), 0.1f, rng.Range(-45.0f, 45.0f)});
            driver->agents.push_back(go->AddComponent<engine::NavMeshAgent>());
        }
        for (auto* m : driver->movers) m->SetEnabled(false);
        driver->rays = 0;
    }
    // With rays at zero the ray loop is skipped and hits stays 0.
    if (part == 1) driver->rays = 0;
    world.Advance(1.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(driver->hits);
}
BENCHMARK(BM_Part)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"rays0_movers1_agents2"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
