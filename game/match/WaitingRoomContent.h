// WaitingRoomContent: the recipe of the waiting room (its logic and its panel) and the panel's paths.
#pragma once

#include <string>
#include <string_view>

#include "game/match/kx_WaitingRoomUI.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Zarn::Content {

inline constexpr std::string_view kWaitingRoomObjectName = "Waiting Room";

// Paths from the panel's canvas root, as the UI driver takes them.
namespace WaitingRoomPaths {
inline constexpr std::string_view Root = "WaitingRoom";
inline constexpr std::string_view Content = "WaitingRoom/Content";
inline constexpr std::string_view RoomName = "WaitingRoom/Content/Info/RoomName";
inline constexpr std::string_view MapName = "WaitingRoom/Content/Info/MapName";
inline constexpr std::string_view GameMode = "WaitingRoom/Content/Info/GameMode";
inline constexpr std::string_view Time = "WaitingRoom/Content/Info/Time";
inline constexpr std::string_view Goal = "WaitingRoom/Content/Info/Goal";
inline constexpr std::string_view Bots = "WaitingRoom/Content/Info/Bots";
inline constexpr std::string_view FriendlyFire = "WaitingRoom/Content/Info/FriendlyFire";
inline constexpr std::string_view PlayerCount = "WaitingRoom/Content/Info/PlayerCount";
inline constexpr std::string_view RequiredPlayers = "WaitingRoom/Content/RequiredPlayers";
inline constexpr std::string_view Players = "WaitingRoom/Content/Players";
inline constexpr std::string_view Team1Header = "WaitingRoom/Content/Players/Team1Header";
inline constexpr std::string_view Team2Header = "WaitingRoom/Content/Players/Team2Header";
inline constexpr std::string_view Start = "WaitingRoom/Content/Start";
inline constexpr std::string_view Ready = "WaitingRoom/Content/Ready";
inline constexpr std::string_view ReadyLabel = "WaitingRoom/Content/Ready/Text";
inline constexpr std::string_view Spectate = "WaitingRoom/Content/Spectate";
inline constexpr std::string_view Leave = "WaitingRoom/Content/Leave";
inline constexpr std::string_view StartScreen = "WaitingRoom/StartScreen";
inline constexpr std::string_view LoadingMap = "WaitingRoom/LoadingMap";
inline constexpr std::string_view ConfirmYes = "WaitingRoom/Confirmation/Content/Yes";
inline constexpr std::string_view ConfirmNo = "WaitingRoom/Confirmation/Content/No";
// A row is "Player <actor number>" under Players, with these children.
inline constexpr std::string_view RowPrefix = kWaitingRowNamePrefix;
inline constexpr std::string_view RowName = "Name";
inline constexpr std::string_view RowReady = "Ready";
inline constexpr std::string_view RowKick = "Kick";
inline constexpr std::string_view RowMaster = "Master";

// The path of a row's element ("" for the row itself).
std::string Row(int actorNumber, std::string_view element = {});
}  // namespace WaitingRoomPaths

// Builds the waiting room's logic object and its panel (hidden until a room is entered) in the
// current scene.
engine::GameObject* BuildWaitingRoom(engine::World& world);

}  // namespace Zarn::Content
