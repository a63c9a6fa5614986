// HostageRescueContent: the hostage template and the hostage rescue objects of the match scene.
#pragma once

#include <string_view>

class MapLayout;
namespace engine {
class World;
}

namespace Zarn::Content {

inline constexpr std::string_view kHostageRescueObjectName = "Hostage Rescue";
inline constexpr std::string_view kHostagesCounterObjectName = "Hostages Counter";
inline constexpr float kHostageTouchRadius = 0.8f;

// Registers the "Hostage" template: a kx_HostagePoint with a touch trigger that no ray hits.
void RegisterHostageTemplate(engine::World& world);

// The mode object (kept only in hostage rescue rooms), its counter panel, and the placement and
// rescue areas of the map, when it has them.
void BuildHostageRescue(engine::World& world, const MapLayout& map);

}  // namespace Zarn::Content
