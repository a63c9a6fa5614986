// SpectatingContent: the match scene's kill camera, spectator mode with its overlay, and AFK detector.
#pragma once

#include <string_view>

namespace engine {
class World;
}
class kx_SpawnPointManager;

namespace Zarn::Content {

inline constexpr std::string_view kKillCameraObjectName = "Kill Camera";
inline constexpr std::string_view kSpectatorModeObjectName = "Spectator Mode";
inline constexpr std::string_view kSpectatorOverlayName = "Overlay";
inline constexpr std::string_view kSpectatorPreviousName = "Previous";
inline constexpr std::string_view kSpectatorNextName = "Next";
inline constexpr std::string_view kSpectatorLeaveName = "Leave";
inline constexpr std::string_view kAFKObjectName = "AFK";
inline constexpr std::string_view kAFKWarningObjectName = "AFK Warning";

// The kill camera starts off and is handed to the spawn point manager; the overlay's buttons switch
// the watched player and leave the spectator mode. The AFK detector switches itself off unless the
// configuration asks for it. Called after the HUD is built.
void BuildSpectating(engine::World& world, kx_SpawnPointManager& spawns);

}  // namespace Zarn::Content
