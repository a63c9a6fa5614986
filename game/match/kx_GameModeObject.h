// kx_GameModeObject: keeps a scene object only in rooms that play one game mode.
#pragma once

#include "game/core/GameEnums.h"
#include "game/core/kx_NetHelper.h"

// The check runs once, when the object wakes: the room's mode does not change during a match scene.
class kx_GameModeObject : public kx_NetHelper {
public:
    GameMode m_GameMode = GameMode::FFA;

    void Awake() override;
};
