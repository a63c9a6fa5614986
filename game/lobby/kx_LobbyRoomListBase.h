// kx_LobbyRoomListBase: the contract of the lobby's room list that the lobby controller feeds.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"
#include "net/Types.h"

class kx_LobbyRoomListBase : public engine::Behaviour {
public:
    static kx_LobbyRoomListBase* Instance() { return Zarn::Internal::SceneInstance<kx_LobbyRoomListBase>(); }

    // The rooms that changed since the last update (the whole list right after joining the lobby).
    virtual void SetRoomList(const std::vector<net::RoomInfo>& rooms) = 0;
    virtual void ClearList() = 0;
};
