// kx_SpawnPointBase: the contract of a spawn point: its team, its registration and a place to spawn at.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/GameEnums.h"

namespace engine {
class Transform;
}

class kx_SpawnPointBase : public engine::Behaviour {
public:
    Team team = Team::All;

    // Registers with the spawn point manager whenever the point is enabled.
    void OnEnable() override;
    void Initialize();

    // A position on the ground within the point's area and the facing to spawn with.
    virtual void GetSpawnPosition(engine::Vec3& position, engine::Quat& rotation) = 0;

    operator engine::Transform*() const { return transform(); }
};
