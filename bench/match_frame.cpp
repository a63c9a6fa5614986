// Match frame cost: one whole frame of an offline free-for-all on the first map with 16 actors, the
// local player and 15 bots of the shipped templates, seated and respawned by the scene's own bot
// manager, all of them firing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "game/bots/kx_AIShooter.h"
#include "game/content/ZarnContent.h"
#include "game/core/VisualStyle.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_OfflineRoom.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_Bullet.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_MatchFrame(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(9);
    engine::World::Scope scope(world);
    world.SetPreferences(engine::Preferences::OpenMemory());
    Zarn::Content::RegisterAll(world);
    engine::GameObject* dispatcher = world.CreateGameObject("Update Manager");
    dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
    world.MarkSurvivor(dispatcher);
    kx_NetSession::EnsureSession();
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::FreeForAll);

    const std::string map = kx_Lobby::PlayableMaps().front()->RealSceneName;
    kx_OfflineRoom::Settings settings;
    settings.forceOffline = true;
    settings.mapSceneName = map;
    settings.matchTime = 24 * 60 * 60;  // the round outlasts the benchmark
    settings.bots = 15;
    kx_OfflineRoom::Create(settings);
    world.scenes().LoadScene(map);
    // Until the player is in and every bot has had time to spawn and find someone to shoot.
    for (int i = 0; i < 20 * 60 || !kx_GameManager::Instance()->LocalPlayer(); ++i) world.Step(kFrame);
    if (kx_TouchHelper* hub = kx_TouchHelper::Instance()) hub->OnFireButton(true);
    for (int i = 0; i < 5 * 60; ++i) world.Step(kFrame);

    long long bullets = 0, bots = 0, frames = 0;
    for (auto _ : state) {
        world.Step(kFrame);
        ++frames;
        if (frames % 64 == 0) {
            state.PauseTiming();
            bullets += static_cast<long long>(world.FindObjectsOfType<kx_Bullet>().size());
            for (kx_AIShooter* bot : world.FindObjectsOfType<kx_AIShooter>()) bots += bot->isDeath ? 0 : 1;
            state.ResumeTiming();
        }
    }
    const double samples = static_cast<double>(std::max(1LL, frames / 64));
    state.counters["bullets"] = static_cast<double>(bullets) / samples;
    state.counters["bots_alive"] = static_cast<double>(bots) / samples;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
