// MatchHud: the recipe of the match HUD canvas with the hub, the player UI bank, the scoreboard's join
// buttons, the black screen and the leave question, and the paths of its elements.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Zarn::Content {

// Paths from the canvas root, as the UI driver takes them.
namespace HudPaths {
inline constexpr std::string_view Root = "HUD";
inline constexpr std::string_view PlayerUI = "HUD/PlayerUI";
inline constexpr std::string_view TimeText = "HUD/PlayerUI/Time/TimeText";
inline constexpr std::string_view MaxKillsText = "HUD/PlayerUI/MaxKills/MaxKillsText";
inline constexpr std::string_view Weapon = "HUD/PlayerUI/Weapon";
inline constexpr std::string_view PlayerStats = "HUD/PlayerUI/PlayerStats";
inline constexpr std::string_view Time = "HUD/PlayerUI/Time";
inline constexpr std::string_view HealthBar = "HUD/PlayerUI/PlayerStats/HealthBar";
inline constexpr std::string_view HealthText = "HUD/PlayerUI/PlayerStats/HealthText";
inline constexpr std::string_view Crosshair = "HUD/PlayerUI/Crosshair";
inline constexpr std::string_view DamageAlpha = "HUD/PlayerUI/DamageAlpha";
inline constexpr std::string_view Scoreboard = "HUD/Menus/Scoreboard";
inline constexpr std::string_view Team1Table = "HUD/Menus/Scoreboard/Team1";
inline constexpr std::string_view Team2Table = "HUD/Menus/Scoreboard/Team2";
inline constexpr std::string_view OneTeamTable = "HUD/Menus/Scoreboard/Players";
inline constexpr std::string_view Team1Join = "HUD/Menus/Scoreboard/Team1/Join";
inline constexpr std::string_view Team2Join = "HUD/Menus/Scoreboard/Team2/Join";
inline constexpr std::string_view OneTeamJoin = "HUD/Menus/Scoreboard/Players/Join";
inline constexpr std::string_view Team1Header = "HUD/Menus/Scoreboard/Team1/Header";
inline constexpr std::string_view Team1Name = "HUD/Menus/Scoreboard/Team1/Name";
inline constexpr std::string_view AutoTeam = "HUD/Menus/AutoTeam";
inline constexpr std::string_view AutoTeamText = "HUD/Menus/AutoTeam/Text";
inline constexpr std::string_view SuicideButton = "HUD/Menus/Suicide";
inline constexpr std::string_view SpectatorButton = "HUD/Menus/Spectate";
inline constexpr std::string_view ChangeTeamButton = "HUD/Menus/ChangeTeam";
inline constexpr std::string_view LeaveButton = "HUD/Menus/Leave";
inline constexpr std::string_view LeaveConfirmation = "HUD/Menus/LeaveConfirmation";
inline constexpr std::string_view LeaveContent = "HUD/Menus/LeaveConfirmation/Content";
inline constexpr std::string_view LeaveDescription = "HUD/Menus/LeaveConfirmation/Content/Description";
inline constexpr std::string_view LeaveYes = "HUD/Menus/LeaveConfirmation/Content/Yes";
inline constexpr std::string_view LeaveNo = "HUD/Menus/LeaveConfirmation/Content/No";
inline constexpr std::string_view RoomName = "HUD/RoomInfo/RoomName";
inline constexpr std::string_view GameMode = "HUD/RoomInfo/GameMode";
inline constexpr std::string_view MaxPlayers = "HUD/RoomInfo/MaxPlayers";
inline constexpr std::string_view Waiting = "HUD/Waiting";
inline constexpr std::string_view WaitingText = "HUD/Waiting/Text";
inline constexpr std::string_view SpawnProtection = "HUD/SpawnProtection";
inline constexpr std::string_view BlackScreen = "HUD/BlackScreen";
}  // namespace HudPaths

// Builds the canvas in the current scene; the hub on its root wakes after every element is wired.
engine::GameObject* BuildMatchHud(engine::World& world);

}  // namespace Zarn::Content
