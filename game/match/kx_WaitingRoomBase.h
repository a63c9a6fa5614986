// kx_WaitingRoomBase: the contract of the pre-match waiting room that the panel and its rows call.
#pragma once

#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"
#include "net/RoomRecords.h"

// The room property "WaitingState": Started makes every peer load the room's map.
enum class WaitingState { Waiting = 0, Started = 1 };

class kx_WaitingRoomBase : public kx_NetHelper {
public:
    static kx_WaitingRoomBase* Instance() { return Zarn::Internal::SceneInstance<kx_WaitingRoomBase>(); }

    // Master only.
    virtual void StartGame() = 0;
    virtual void JoinToTeam(Team team) = 0;
    // Toggles the local ready flag and tells every peer.
    virtual void SetLocalPlayerReady() = 0;
    virtual bool IsPlayerReady(const net::Player* player) const = 0;
    virtual bool IsLocalReady() const = 0;
};
