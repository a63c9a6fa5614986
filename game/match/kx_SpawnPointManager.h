// kx_SpawnPointManager: the scene's registry of spawn points and the choice of a point for a team.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/match/kx_SpawnPointManagerBase.h"

class kx_SpawnPointBase;

enum class SpawnMode { Random = 1, Sequential = 2 };

inline constexpr std::string_view kNoSpawnPointsInSceneLog = "There's not spawnpoints in this scene.";
inline constexpr std::string_view kNoSpawnPointsForTeamLog = "There's not spawnpoints for the team: ";
inline constexpr std::string_view kRandomSpawnPointLog = "GetRandomSpawnPoint(Team team)";
inline constexpr std::string_view kSpawnPointNotFoundLogStart = "Couldn't found spawnpoint for team ";
inline constexpr std::string_view kSpawnPointNotFoundLogEnd = " in this scene.";
inline constexpr std::string_view kSpawnPointsUsedUpLog =
    "Every spawn point has been used up; spawning again at the last spawn point given.";
inline constexpr std::string_view kNoSpawnPointsCreatorLog =
    "There's no spawn points creator in this scene to make a new spawn point.";

// Team1 and Team2 are served only by points of exactly that team; None counts as All. Random choices
// use a team point once (it is removed and destroyed); sequential choices cycle through the team's
// points with one index shared by all teams. When a team has no point the choice falls back to a
// random point of the whole registry, and when the registry is used up as well, to the last point
// given (never the world origin).
class kx_SpawnPointManager : public kx_SpawnPointManagerBase {
public:
    SpawnMode spawnMode = SpawnMode::Random;
    bool drawSpawnPoints = true;  // editor display

    static kx_SpawnPointManager* Instance();
    // Adds the point to the scene manager's registry unless it is there already.
    static void AddSpawnPoint(kx_SpawnPointBase* point);

    kx_SpawnPointBase* GetSpawnPointForTeam(Team team);
    kx_SpawnPointBase* GetSpawnPointForTeam(Team team, SpawnMode mode);
    kx_SpawnPointBase* GetRandomSpawnPoint(Team team);
    kx_SpawnPointBase* GetSequentialSpawnPoint(Team team);
    std::vector<kx_SpawnPointBase*> GetListOfPointsForTeam(Team team);
    // Ready once the spawn points creator, if the scene has one, has placed its points.
    bool SpawnPointsReady() override;
    // Chosen with spawnMode.
    bool GetPlayerSpawnPosition(Team team, engine::Vec3& position, engine::Quat& rotation) override;
    // A new point placed at random by the spawn points creator; null without a creator.
    kx_SpawnPointBase* GetSingleRandom();

    std::vector<kx_SpawnPointBase*> RegisteredPoints() const;

private:
    // Registers every spawn point of the scene when the registry is empty; false when there is none.
    bool EnsureRegistry();
    std::vector<kx_SpawnPointBase*> PointsForTeam(Team team) const;
    kx_SpawnPointBase* AnyRegisteredPoint();
    kx_SpawnPointBase* LastPointGiven();
    kx_SpawnPointBase* Give(kx_SpawnPointBase* point);

    std::vector<engine::Ref<kx_SpawnPointBase>> registry_;
    int sequenceIndex_ = -1;
    engine::Ref<kx_SpawnPointBase> lastGiven_;
    bool hasLastGiven_ = false;
    engine::Vec3 lastGivenPosition_ = engine::Vec3::Zero();
    engine::Quat lastGivenRotation_ = engine::Quat::Identity();
};
