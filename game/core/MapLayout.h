// MapLayout: a map's authored layout (geometry, team bases, spawn points, navigation) read from content.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/nav/NavBakeSettings.h"
#include "game/core/GameEnums.h"

inline constexpr std::string_view kMapLayoutFolder = "maps/";
inline constexpr std::string_view kBadMapBlockLog =
    ": a block needs a name, a centre and a size of three numbers, "
    "the size above 0; the block is left out.";
inline constexpr std::string_view kBadMapBaseLog =
    ": a base needs the team Team1 or Team2, a centre and a size of three numbers; the base is left out.";
inline constexpr std::string_view kBadMapSpawnPointLog =
    ": a spawn point needs a team and a position of three numbers; the point is left out.";
inline constexpr std::string_view kBadMapCoverPointLog =
    ": a cover point needs a position of three numbers; the point is left out.";
inline constexpr std::string_view kBadMapCoverNeighbourLog =
    ": a cover point names a neighbour that is not another cover point of the map; it is ignored.";
inline constexpr std::string_view kBadMapHostageRescueLog =
    ": the hostage rescue section needs hostages above 0, a distance of at least 0 and two areas of a "
    "centre and a size of three numbers, the sizes above 0; the mode's defaults are used.";
inline constexpr std::string_view kBadMapNavigationLog =
    ": the navigation settings are unusable; the defaults are used.";

// Loaded by name through the resources ("maps/Factory"). Positions are world-space metres, angles
// degrees about the up axis. Entries that cannot be used are left out with one warning each, so a
// broken entry never moves the rest of the map.
class MapLayout : public engine::Asset {
public:
    // A static box: floor, wall, obstacle or cover. Floors carry the map's ground tag.
    struct Block {
        std::string name;
        std::string kind = "Obstacle";  // "Floor", "Wall", "Obstacle" or "Cover"
        std::vector<float> center;
        std::vector<float> size;
        float rotationY = 0;
        static std::shared_ptr<Block> FromJson(const nlohmann::json& content);
    };
    // A team's home area, kept as a trigger volume that modes can find by name.
    struct Base {
        Team team = Team::None;
        std::vector<float> center;
        std::vector<float> size;
        static std::shared_ptr<Base> FromJson(const nlohmann::json& content);
    };
    struct SpawnPoint {
        Team team = Team::All;
        std::vector<float> position;
        float rotationY = 0;
        std::string shape = "Dome";  // "Dome" or "Cube"
        float space = 3.0f;
        bool randomRotation = false;
        static std::shared_ptr<SpawnPoint> FromJson(const nlohmann::json& content);
    };

    // A place bots take cover at; neighbours are indices into the map's cover points, offered when
    // this one is busy.
    struct CoverPoint {
        std::vector<float> position;
        bool crouch = false;
        std::vector<int> neighbours;
        static std::shared_ptr<CoverPoint> FromJson(const nlohmann::json& content);
    };

    // Where hostage rescue places its hostages, and the zone a rescued hostage runs to (boxes).
    struct HostageRescue {
        int hostages = 3;
        float minDistanceBetweenHostages = 40;
        std::vector<float> hostageAreaCenter, hostageAreaSize;
        std::vector<float> rescueZoneCenter, rescueZoneSize;
        static std::shared_ptr<HostageRescue> FromJson(const nlohmann::json& content);
    };

    std::string name;
    std::string groundTag = "Ground";
    std::string spawnMode = "Random";  // "Random" or "Sequential"
    engine::NavBakeSettings navigation;
    std::vector<Block> blocks;
    std::vector<Base> bases;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<CoverPoint> coverPoints;
    std::shared_ptr<HostageRescue> hostageRescue;  // null: the mode's defaults

    // Whether an entry holds what building it needs.
    static bool Usable(const Block& block);
    static bool Usable(const Base& base);
    static bool Usable(const SpawnPoint& point);
    static bool Usable(const CoverPoint& point);
    static bool Usable(const HostageRescue& rescue);
    static engine::Vec3 ToVec3(const std::vector<float>& v);

    static std::shared_ptr<MapLayout> FromJson(const nlohmann::json& content);
};
