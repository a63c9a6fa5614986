// kx_NetCallbacks: the relay that republishes the service's room callbacks as per-world handler lists.
#pragma once

#include "game/core/Multicast.h"
#include "net/NetworkBehaviour.h"

// Sits on the session's persistent object and is the service's callback target while enabled, so
// that plain behaviours can follow the room by adding a handler here (when enabled, removing it when
// disabled) instead of becoming callback targets themselves.
class kx_NetCallbacks : public net::CallbackBehaviour {
public:
    static Multicast<void(const net::Player& player, const net::Table& changed)>& PlayerPropertiesUpdate();
    static Multicast<void(const net::Player& player)>& PlayerLeftRoom();
    static Multicast<void(const net::Player& player)>& PlayerEnteredRoom();
    static Multicast<void(const net::Table& changed)>& RoomPropertiesUpdate();
    static Multicast<void()>& LeftRoom();
    static Multicast<void()>& JoinRoom();
    static Multicast<void(const net::Player& newMaster)>& MasterClientSwitched();

    void OnPlayerPropertiesUpdate(const net::Player& player, const net::Table& changed) override;
    void OnPlayerLeftRoom(const net::Player& player) override;
    void OnPlayerEnteredRoom(const net::Player& player) override;
    void OnRoomPropertiesUpdate(const net::Table& changed) override;
    void OnLeftRoom() override;
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(const net::Player& newMaster) override;
};
