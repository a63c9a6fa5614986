// MatchScene: builds a match scene from a map layout: the map itself and the objects every match needs.
#pragma once

#include <string_view>

namespace engine {
class World;
}
class MapLayout;

namespace Zarn::Content {

// The object names the match scene gives its own objects.
inline constexpr std::string_view kMapRootName = "Map";
inline constexpr std::string_view kSpawnPointsObjectName = "Spawn Points";
inline constexpr std::string_view kCoverPointsObjectName = "Cover Points";
inline constexpr std::string_view kBotManagerObjectName = "Bot Manager";
inline constexpr std::string_view kGameManagerObjectName = "Game Manager";
inline constexpr std::string_view kRoomSettingsObjectName = "Room Settings";
inline constexpr std::string_view kMatchTimeObjectName = "Match Time";
inline constexpr std::string_view kKillFeedObjectName = "Kill Feed";
inline constexpr std::string_view kRoomMenuObjectName = "Room Menu";
inline constexpr std::string_view kTeamDeathMatchObjectName = "Team Deathmatch";
inline constexpr std::string_view kFreeForAllObjectName = "Free For All";
inline constexpr std::string_view kScorePanelObjectName = "Score Panel";
inline constexpr std::string_view kBaseNameSuffix = " Base";  // after the team name: "Team1 Base"
inline constexpr std::string_view kMapNotBakedLog =
    ": the navigation mesh could not be baked; bots will not move.";

// Builds the map's static geometry (on the environment layer), its team bases, spawn and cover
// points, the spawn point manager, the match manager, the bot manager, the mode logics, the kill feed
// and room menu, the kick vote, the kill camera, spectator mode and AFK detector, the touch controls
// and the match HUD, makes sure the network session exists and bakes the navigation mesh from the
// geometry. Called from a scene recipe, before anything has woken.
void BuildMatchScene(engine::World& world, const MapLayout& map);

// Loads the layout "maps/<name>" and builds it; a missing layout leaves an empty scene (the
// resources log why).
void BuildMatchScene(engine::World& world, std::string_view mapName);

}  // namespace Zarn::Content
