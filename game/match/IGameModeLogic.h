// IGameModeLogic: the contract every game mode's logic implements for the match manager to forward to.
#pragma once

#include "game/core/GameEnums.h"
#include "net/RoomRecords.h"
#include "net/Value.h"

// A mode is a scene behaviour that registers itself with the match manager (kx_GameManager::IsGameMode)
// when it starts; at most one is registered per match.
class IGameModeLogic {
public:
    virtual ~IGameModeLogic() = default;

    virtual void OnFinishTime(bool gameOver) = 0;
    virtual void OnLocalPoint(int points, Team team) = 0;
    virtual void OnLocalPlayerKill() = 0;
    virtual void OnLocalPlayerDeath() = 0;
    virtual void OnOtherPlayerEnter(const net::Player& player) = 0;
    virtual void OnOtherPlayerLeave(const net::Player& player) = 0;
    virtual void OnRoomPropertiesUpdate(const net::Table& changed) = 0;
    virtual bool isLocalPlayerWinner() const = 0;
};
