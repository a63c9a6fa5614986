// NavBakeSettings: what a navigation mesh is baked for, as read from a map's content.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Lengths in metres, the slope in degrees. The agent values shape the mesh: polygons keep
// `agentRadius` from walls, need `agentHeight` of clearance, join across ledges up to `agentClimb`
// high and cover ground up to `agentMaxSlope` steep. Smaller cells follow the geometry closer and
// cost more to bake (memory grows with the map area over cellSize squared).
struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    std::uint32_t layerMask = 0xFFFFFFFFu;  // layers whose static colliders are baked

    // Reads an object with any of the keys "agentRadius", "agentHeight", "agentClimb",
    // "agentMaxSlope", "cellSize", "cellHeight" (numbers) and "layerMask" (a non-negative
    // integer); missing keys keep their defaults and other keys are ignored. A value of the wrong
    // type or out of range (radius and height above 0, climb from 0 to the height, slope below 90,
    // cells from 0.01 to 5) rejects the whole object with one warning.
    static std::optional<NavBakeSettings> FromJson(const nlohmann::json& json);
};

}  // namespace engine
