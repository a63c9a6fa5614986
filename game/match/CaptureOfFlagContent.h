// CaptureOfFlagContent: the capture of flag objects of the match scene: the mode, its panel and the
// two flags.
#pragma once

#include <string_view>

class MapLayout;
namespace engine {
class World;
}

namespace Zarn::Content {

inline constexpr std::string_view kCaptureOfFlagObjectName = "Capture Of Flag";
inline constexpr std::string_view kFlagNameSuffix = " Flag";  // after the team name: "Team1 Flag"
inline constexpr std::string_view kMapWithoutFlagLog =
    ": the map has neither a capture of flag section nor a base for a flag of ";

// The mode object (kept only in capture of flag rooms) with its score panel and both flags, which
// stand where the map's capture of flag section puts them, or on the ground at the middle of each
// team's base when the map has none.
void BuildCaptureOfFlag(engine::World& world, const MapLayout& map);

}  // namespace Zarn::Content
