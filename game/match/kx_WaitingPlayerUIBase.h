// kx_WaitingPlayerUIBase: the contract of one row of the waiting room's player list.
#pragma once

#include "engine/Component.h"
#include "net/RoomRecords.h"

class kx_WaitingPlayerUIBase : public engine::Behaviour {
public:
    // The row's player as the current room has it now; null once that player has left.
    virtual const net::Player* GetPlayer() const = 0;
    virtual void SetInfo(const net::Player& player) = 0;
    virtual void UpdateState() = 0;
};
