// MapLayout: reading a map's layout and checking its entries.
#include "game/core/MapLayout.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/core/LenientJsonFields.h"

using Zarn::Internal::LenientJsonFields;

namespace {
// Turns a map's JSON into a layout in two passes: reading, then checking. MapLayout::FromJson
// reads the top level, and each nested list comes back through the FromJson of its record, which
// accepts vectors of any length. The Usable overloads then decide what stays: blocks, bases and
// spawn points that fail are erased, and a failing hostage rescue section is reset. Cover points
// stay in the list even when unusable, because neighbours refer to them by index, and only their
// neighbour lists are trimmed.
bool IsVec3(const std::vector<float>& v) {
    return v.size() == 3;
}
// The length is tested first because the element reads need three numbers. A flat size such as {4,
// 0, 4} fails.
bool IsPositiveVec3(const std::vector<float>& v) {
    return IsVec3(v) && v[0] > 0 && v[1] > 0 && v[2] > 0;
}
}  // namespace

// A missing centre or size leaves an empty vector, which Usable later turns down.
std::shared_ptr<MapLayout::Block> MapLayout::Block::FromJson(const nlohmann::json& content) {
    auto b = std::make_shared<Block>();
    LenientJsonFields f(content, "MapLayout block");
    f.Read("name", b->name);
    f.Read("kind", b->kind);
    f.Read("center", b->center);
    f.Read("size", b->size);
    f.Read("rotationY", b->rotationY);
    return b;
}

// The team starts as None, so a base that names no team fails Usable.
std::shared_ptr<MapLayout::Base> MapLayout::Base::FromJson(const nlohmann::json& content) {
    auto b = std::make_shared<Base>();
    LenientJsonFields f(content, "MapLayout base");
    f.Read("team", b->team);
    f.Read("center", b->center);
    f.Read("size", b->size);
    return b;
}

// Unlike a base, a point that names no team keeps Team::All and passes Usable.
std::shared_ptr<MapLayout::SpawnPoint> MapLayout::SpawnPoint::FromJson(const nlohmann::json& content) {
    auto p = std::make_shared<SpawnPoint>();
    LenientJsonFields f(content, "MapLayout spawn point");
    f.Read("team", p->team);
    f.Read("position", p->position);
    f.Read("rotationY", p->rotationY);
    f.Read("shape", p->shape);
    f.Read("space", p->space);
    f.Read("randomRotation", p->randomRotation);
    return p;
}

std::shared_ptr<MapLayout::CoverPoint> MapLayout::CoverPoint::FromJson(const nlohmann::json& content) {
    auto p = std::make_shared<CoverPoint>();
    LenientJsonFields f(content, "MapLayout cover point");
    f.Read("position", p->position);
    f.Read("crouch", p->crouch);
    f.Read("neighbours", p->neighbours);
    return p;
}

std::shared_ptr<MapLayout::HostageRescue> MapLayout::HostageRescue::FromJson(const nlohmann::json& content) {
    auto r = std::make_shared<HostageRescue>();
    LenientJsonFields f(content, "MapLayout hostage rescue");
    f.Read("hostages", r->hostages);
    f.Read("minDistanceBetweenHostages", r->minDistanceBetweenHostages);
    f.Read("hostageAreaCenter", r->hostageAreaCenter);
    f.Read("hostageAreaSize", r->hostageAreaSize);
    f.Read("rescueZoneCenter", r->rescueZoneCenter);
    f.Read("rescueZoneSize", r->rescueZoneSize);
    return r;
}

// The kind is not checked here, so an unfamiliar kind does not drop the block.
bool MapLayout::Usable(const Block& block) {
    return !block.name.empty() && IsVec3(block.center) && IsPositiveVec3(block.size);
}

// Team::All is refused as well: a base belongs to exactly one of the two teams.
bool MapLayout::Usable(const Base& base) {
    return (base.team == Team::Team1 || base.team == Team::Team2) && IsVec3(base.center) &&
           IsPositiveVec3(base.size);
}

bool MapLayout::Usable(const SpawnPoint& point) {
    return point.team != Team::None && IsVec3(point.position);
}

bool MapLayout::Usable(const CoverPoint& point) {
    return IsVec3(point.position);
}

bool MapLayout::Usable(const HostageRescue& rescue) {
    return rescue.hostages > 0 && rescue.minDistanceBetweenHostages >= 0 &&
           IsVec3(rescue.hostageAreaCenter) && IsPositiveVec3(rescue.hostageAreaSize) &&
           IsVec3(rescue.rescueZoneCenter) && IsPositiveVec3(rescue.rescueZoneSize);
}

// A wrong length gives the origin, which looks just like an authored {0, 0, 0}; call Usable first
// where the difference matters.
engine::Vec3 MapLayout::ToVec3(const std::vector<float>& v) {
    return IsVec3(v) ? engine::Vec3(v[0], v[1], v[2]) : engine::Vec3::Zero();
}

// Never returns null: content that is not an object gives a layout of defaults. The name is read
// before the checks because their warnings begin with it.
std::shared_ptr<MapLayout> MapLayout::FromJson(const nlohmann::json& content) {
    auto map = std::make_shared<MapLayout>();
    LenientJsonFields f(content, "MapLayout");
    f.Read("name", map->name);
    f.Read("groundTag", map->groundTag);
    f.Read("spawnMode", map->spawnMode);
    f.Read("blocks", map->blocks);
    f.Read("bases", map->bases);
    f.Read("spawnPoints", map->spawnPoints);
    f.Read("coverPoints", map->coverPoints);
    f.Read("hostageRescue", map->hostageRescue);
    // The areas have no default, so a section that sets only "hostages": 5 is reset too. Null is
    // what tells the mode to use its own values.
    if (map->hostageRescue && !Usable(*map->hostageRescue)) {
        engine::Log::Warning(engine::Str(map->name, kBadMapHostageRescueLog));
        map->hostageRescue.reset();
    }
    // Read by hand because a failed read has its own map warning; a map without the key keeps the
    // default settings silently.
    if (content.is_object()) {
        if (auto it = content.find("navigation"); it != content.end()) {
            if (auto settings = engine::NavBakeSettings::FromJson(*it)) {
                map->navigation = *settings;
            } else {
                engine::Log::Warning(engine::Str(map->name, kBadMapNavigationLog));
            }
        }
    }
    // The generic lambda picks the Usable overload that fits the entry type. Entries that stay
    // keep their order.
    const auto dropUnusable = [&](auto& entries, std::string_view why) {
        std::erase_if(entries, [&](const auto& entry) {
            if (Usable(entry)) return false;
            engine::Log::Warning(engine::Str(map->name, why));
            return true;
        });
    };
    dropUnusable(map->blocks, kBadMapBlockLog);
    dropUnusable(map->bases, kBadMapBaseLog);
    dropUnusable(map->spawnPoints, kBadMapSpawnPointLog);
    // Neighbours are indices into the list as authored, so unusable cover points are kept here and
    // skipped when the scene is built.
    const int covers = static_cast<int>(map->coverPoints.size());
    // The loop must not add or remove cover points: the indices, the count in covers and the
    // pointer subtraction below all rely on a fixed list.
    for (CoverPoint& point : map->coverPoints) {
        if (!Usable(point)) engine::Log::Warning(engine::Str(map->name, kBadMapCoverPointLog));
        std::erase_if(point.neighbours,
                      [&, self = static_cast<int>(&point - map->coverPoints.data())](int n) {
                          // The range tests come before the lookup, so a bad index is never used.
                          // With three usable points, point 1 listing [1, 2, 5, -1] keeps only 2:
                          // 1 is itself, and 5 and -1 are out of range.
                          const bool bad = n < 0 || n >= covers || n == self ||
                                           !Usable(map->coverPoints[static_cast<std::size_t>(n)]);
                          if (bad) engine::Log::Warning(engine::Str(map->name, kBadMapCoverNeighbourLog));
                          return bad;
                      });
    }
    return map;
}
