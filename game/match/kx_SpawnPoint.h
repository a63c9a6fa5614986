// kx_SpawnPoint: a spawn area (box or disc) that answers a ground position and a facing inside it.
#pragma once

#include "game/match/kx_SpawnPointBase.h"

class kx_SpawnPoint : public kx_SpawnPointBase {
public:
    enum class Shape { Cube = 0, Dome = 1 };

    Shape shape = Shape::Dome;
    float SpawnSpace = 3.0f;       // radius of the Dome
    float groundSnapLimit = 1.5f;  // height above the sample from which the ground is searched
    bool randomRotation = false;

    void GetSpawnPosition(engine::Vec3& position, engine::Quat& rotation) override;
    void GetSpawnPosition(engine::Vec3& position, engine::Quat& rotation, float space);
    // Drops the position onto the environment below or above it within groundSnapLimit; unchanged
    // when nothing is found.
    engine::Vec3 SnapPositionToGround(engine::Vec3 position);
};
