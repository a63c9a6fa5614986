// MatchResultsContent: the match scene's results screen and local kill notifier.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace Zarn::Content {

inline constexpr std::string_view kMatchResultsObjectName = "Match Results";
inline constexpr std::string_view kLocalKillNotifierObjectName = "Local Kill Notifier";

// The results screen starts hidden; the round clock finds it when a round ends.
void BuildMatchResults(engine::World& world);

}  // namespace Zarn::Content
