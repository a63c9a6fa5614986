// The benchmark map shared by the physics and navigation benchmarks: a 100 x 100 m floor with 200
// boxes of 1 to 4 m scattered over it, from the world's seeded generator.
#pragma once

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace bench {

inline void BuildBoxMap(engine::World& world) {
    auto* floor = world.CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    engine::Random& rng = world.random();
    for (int i = 0; i < 200; ++i) {
        auto* go = world.CreateGameObject("Box");
        const engine::Vec3 size(rng.Range(1.0f, 4.0f), rng.Range(1.0f, 4.0f), rng.Range(1.0f, 4.0f));
        go->transform()->SetPosition({rng.Range(-48.0f, 48.0f), size.y / 2, rng.Range(-48.0f, 48.0f)});
        go->transform()->SetEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
}

}  // namespace bench
