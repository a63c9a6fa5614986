// Bullet flight cost: 200 bullets in flight every frame over a map of 200 boxes, with impacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BoxMap.h"
#include "engine/Engine.h"
#include "game/core/kx_UpdateManager.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_Bullet.h"

namespace {

using engine::Vec3;

constexpr int kBullets = 200;

class BulletField : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        world = std::make_unique<engine::World>(13);
        engine::World::Scope scope(*world);
        bench::BuildBoxMap(*world);
        world->CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        Zarn::Content::RegisterWeaponTemplates(*world);
        Zarn::Content::BuildObjectPool(*world);
        for (int i = 0; i < kBullets; ++i) {
            engine::GameObject* object = world->CreateGameObject("bullet");
            bullets.emplace_back(object->AddComponent<kx_Bullet>());
            Launch(*bullets.back());
        }
        world->Step(1.0f / 60.0f);
    }
    void TearDown(const benchmark::State&) override {
        bullets.clear();
        world.reset();
    }

    // From a random point of the map in a random flat direction, at rifle speed.
    void Launch(kx_Bullet& bullet) {
        engine::Random& rng = world->random();
        const float yaw = rng.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        const Vec3 from(rng.Range(-45.0f, 45.0f), rng.Range(0.5f, 2.0f), rng.Range(-45.0f, 45.0f));
        const Vec3 facing(std::sin(yaw), rng.Range(-0.05f, 0.02f), std::cos(yaw));
        bullet.gameObject()->SetActive(true);
        bullet.transform()->SetPositionAndRotation(from, engine::Quat::LookRotation(facing));
        ShotParams shot;
        shot.Speed = 200;
        shot.Deviation = Vec3(0, 0, 1);
        shot.DropFactor = 1;
        shot.Damage = 20;
        shot.ImpactForce = 50;
        bullet.InitProjectile(shot);
    }

    std::unique_ptr<engine::World> world;
    std::vector<kx_Bullet*> bullets;
};

// One frame: every bullet steps and checks; bullets that hit or ran out are launched again, so
// 200 are always in flight.
BENCHMARK_DEFINE_F(BulletField, Frame)(benchmark::State& state) {
    engine::World::Scope scope(*world);
    for (auto _ : state) {
        world->Step(1.0f / 60.0f);
        for (kx_Bullet* bullet : bullets) {
            if (!bullet->IsFlying()) Launch(*bullet);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBullets);
}
BENCHMARK_REGISTER_F(BulletField, Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
