// Frame loop cost: one frame that dispatches the per-frame hook of 10,000 behaviours.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

class Ticker final : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Idle final : public engine::Behaviour {};

void BM_FrameWithUpdates(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(1);
    engine::World::Scope scope(world);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateGameObject("ticker")->AddComponent<Ticker>();
    // Behaviours without frame hooks cost nothing per frame; a few keep that honest.
    for (int i = 0; i < n / 10; ++i) world.CreateGameObject("idle")->AddComponent<Idle>();
    world.Step(0.001f);
    for (auto _ : state) world.Step(0.001f);  // below the fixed step: update and after-frame only
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(1);
    engine::World::Scope scope(world);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) world.Destroy(world.CreateGameObject("tmp"));
        world.Step(0.001f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
