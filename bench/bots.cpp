// Bot cost: one frame of 16 bots (8 a team) of the shipped template deciding, moving and fighting on
// the Factory map.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/BotCharacter.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/bots/kx_AIShooterHealth.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerReferencesCommon.h"
#include "net/Net.h"

namespace {

// Hands every bot the aim targets of the other team's bots.
class BenchBotManager final : public kx_AIManangerBase {
public:
    std::vector<kx_AIShooterAgent*> bots;
    bool BotsActive() const override { return true; }
    int BotsStatisticsCount() const override { return static_cast<int>(bots.size()); }
    int BotsInTeam(Team) const override { return 0; }
    void RespawnAllBots(bool) override {}
    void GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) override {
        targets.clear();
        for (kx_AIShooterAgent* other : bots) {
            if (other != bot && other->AITeam != bot->AITeam) targets.emplace_back(other->AimTarget());
        }
    }
};

void BM_SixteenBots(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(5);
    engine::World::Scope scope(world);
    world.Service<net::NetworkClient>().SetOfflineMode(true);
    Zarn::Content::RegisterAll(world);
    world.scenes().LoadScene("Factory");
    // The bench places its bots itself, so its own manager takes the scene's place.
    if (engine::GameObject* real = world.FindByName(Zarn::Content::kBotManagerObjectName, true))
        world.DestroyImmediate(real);
    world.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    auto* manager = world.CreateGameObject("Bot Manager")->AddComponent<BenchBotManager>();
    // Past the first 15 s, so bots may take cover.
    for (int i = 0; i < 16 * 60; ++i) world.Step(1.0f / 60.0f);

    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const Team team = i % 2 == 0 ? Team::Team1 : Team::Team2;
        const float x = -14.0f + static_cast<float>(i / 2) * 4.0f;
        const float z = team == Team::Team1 ? -16.0f : 16.0f;
        engine::GameObject* object = engine::Instantiate(
            Zarn::Content::kBotCharacterTemplates[team == Team::Team1 ? 0 : 1], engine::Vec3(x, 0, z),
            engine::Quat::Euler(0, team == Team::Team1 ? 0.0f : 180.0f, 0));
        auto* bot = object->GetComponent<kx_AIShooterAgent>();
        bot->SetAIName("BOT " + std::to_string(i));
        bot->AITeam = team;
        bot->Init();
        bot->canAct = true;
        // Nobody dies: the fight goes on for as long as the benchmark runs.
        object->GetComponent<kx_AIShooterHealth>()->Health = 1000000000;
        manager->bots.push_back(bot);
    }
    for (kx_AIShooterAgent* bot : manager->bots) bot->UpdateTargetList();
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    int moving = 0;
    for (kx_AIShooterAgent* bot : manager->bots)
        moving += bot->Agent()->velocity().Magnitude() > 0.1f ? 1 : 0;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_SixteenBots)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
