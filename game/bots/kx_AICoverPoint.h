// kx_AICoverPoint: one place a bot can take cover at, with its neighbours and its last hand-out time.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/bots/kx_AICoverPointBase.h"

namespace engine {
class Transform;
}

// Registers itself with the scene's cover registry when it wakes. Its position is read once on first
// use: cover points are level data and do not move.
// Crouch (editor data) is on the base: a bot that reaches this cover crouches.
class kx_AICoverPoint : public kx_AICoverPointBase {
public:
    // Editor data.
    std::vector<engine::Ref<kx_AICoverPoint>> NeighbordPoints;

    // Game time this cover was last handed out; 0 means "at the start of the scene", so every cover
    // counts as busy for the first usage period.
    float lastUseTime = 0.0f;

    void Awake() override;

    engine::Vec3 Position() override;
    engine::Transform* ThisTransform();

    bool HasNeighbords() const;
    // The first neighbour that is not null and has been free for more than `usageTime` seconds.
    kx_AICoverPoint* TryGetAvailableNeighbord(float usageTime) const;
    // More than `seconds` have passed since the last hand-out.
    bool IsAvailable(float seconds) const;

private:
    bool positionCached_ = false;
    engine::Vec3 position_ = engine::Vec3::Zero();
};
