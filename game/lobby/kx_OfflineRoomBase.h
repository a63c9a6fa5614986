// kx_OfflineRoomBase: the offline room's settings that the match flow, bots and spawn creator read.
#pragma once

#include "engine/Component.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"

// The offline room itself (offline switch, local room creation) derives from this.
class kx_OfflineRoomBase : public engine::Behaviour {
public:
    static kx_OfflineRoomBase* Instance() { return Zarn::Internal::SceneInstance<kx_OfflineRoomBase>(); }

    // Editor data.
    GameMode gameMode = GameMode::FFA;
    bool forceOffline = false;
    int maxPlayers = 1;
};
