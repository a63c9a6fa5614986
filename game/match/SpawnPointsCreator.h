// SpawnPointsCreator: generates team-split spawn points on walkable ground for maps without hand-placed ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "game/core/GameEnums.h"

class kx_SpawnPoint;

inline constexpr std::string_view kCreatedSpawnPointName = "SpawnPoint";  // followed by its index
inline constexpr std::string_view kSingleSpawnPointName = "SpawnPointNew";
inline constexpr std::string_view kSpawnGenerationGaveUpLog =
    "SpawnPointsCreator could not find a free place on the walkable ground for spawn point ";
inline constexpr std::string_view kSingleSpawnPointGaveUpLog =
    "SpawnPointsCreator could not find walkable ground for a new spawn point.";

// The number of points comes from the offline room (its maximum players, rounded up to even). In
// hostage rescue the first half plus one cluster around one random centre for team 1; elsewhere every
// point keeps its distance from the cluster and from the points made before.
class SpawnPointsCreator : public engine::Behaviour {
public:
    enum class SpawnStatus { inProcess = 0, Done = 1 };

    // Draws one candidate position may take before the creator gives up on a point; each rejected
    // draw of the generation costs a frame when it fails the distance rules. Without it a map with
    // too little reachable ground would never report its points ready.
    static constexpr int kMaxAttemptsPerPoint = 200;
    static constexpr float kRayLength = 10000.0f;
    static constexpr float kClusterRayHeight = 100.0f;

    SpawnStatus _spawnStatus = SpawnStatus::inProcess;
    std::string ground_tag;
    engine::Vec2 xPointsRange{-300.0f, 300.0f};  // (min, max)
    engine::Vec2 zPointsRange{-300.0f, 300.0f};
    float maxDistance = 1.0f;  // tolerance to the navigation mesh
    float teamRadius = 50.0f;
    float minDistanceFromTeamPoints = 100.0f;
    float minDistanceBetweenBots = 30.0f;
    std::vector<float> ray_y_axises{100.0f};  // kept for the map's set-up; the generation does not read it
    std::uint32_t _layerMask = 0xFFFFFFFFu;

    static SpawnPointsCreator* Instance();

    void Start() override;

    // A new point of team All on walkable ground; null (with a warning) when none is found.
    kx_SpawnPoint* SpawnAndReturnRandomPoint();
    // The navigation mesh has a point within maxDistance of `point`.
    bool IsPointOnNavMesh(const engine::Vec3& point) const;

    const std::vector<engine::Vec3>& AllPoints() const { return allPoints_; }
    const std::vector<engine::Vec3>& ClusterPoints() const { return clusterPoints_; }

private:
    engine::Coroutine GeneratePoints();
    // Casts down from `start`; true with the hit point when it lands on walkable ground near the mesh.
    bool FindGround(const engine::Vec3& start, std::uint32_t mask, engine::Vec3& ground) const;
    bool FarEnough(const engine::Vec3& candidate) const;
    engine::Vec2 RandomInArea();
    kx_SpawnPoint* CreatePoint(const std::string& name, const engine::Vec3& position, Team team);

    std::vector<engine::Vec3> allPoints_;
    std::vector<engine::Vec3> clusterPoints_;
};
