// LobbyScene: the lobby scene's objects.
#include "game/content/LobbyScene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/kx_NetSession.h"
#include "game/lobby/kx_Lobby.h"
#include "game/match/WaitingRoomContent.h"

namespace Zarn::Content {

void BuildLobbyScene(engine::World& world) {
    engine::World::Scope scope(world);
    // The waiting room follows the room through the session's callback relay.
    kx_NetSession::EnsureSession();
    BuildWaitingRoom(world);
    world.CreateGameObject(std::string(kLobbyObjectName))->AddComponent<kx_Lobby>();
}

}  // namespace Zarn::Content
