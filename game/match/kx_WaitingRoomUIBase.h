// kx_WaitingRoomUIBase: the contract of the waiting room's panel that the waiting room drives.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_WaitingRoomUIBase : public kx_NetHelper {
public:
    static kx_WaitingRoomUIBase* Instance() { return Zarn::Internal::SceneInstance<kx_WaitingRoomUIBase>(); }

    // Every row shows its player's ready flag again.
    virtual void UpdateAllPlayersStates() = 0;
    virtual void ShowLoadingScreen(bool show) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void UpdatePlayerCount() = 0;
    // Rebuilds the player list.
    virtual void InstancePlayerList() = 0;
    virtual void UpdateRoomInfoUI() = 0;
};
