// LobbyScene: the recipe of the lobby scene: the lobby controller and the waiting room.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace Zarn::Content {

inline constexpr std::string_view kLobbySceneName = "Lobby";
inline constexpr std::string_view kLobbyObjectName = "Lobby";

// The lobby controller (it starts up, connects and reaches rooms) and the waiting room with its
// panel, where a room's players gather when the configuration sends them there. Called from the
// scene recipe, before anything has woken.
void BuildLobbyScene(engine::World& world);

}  // namespace Zarn::Content
