// kx_LobbyRoomCreatorBase: the contract of the room creator whose choices become a room setup.
#pragma once

#include "engine/Component.h"
#include "game/core/RoomSetup.h"
#include "game/core/SceneInstance.h"

class kx_LobbyRoomCreatorBase : public engine::Behaviour {
public:
    // Inactive creators count: the creator usually sits in a hidden window of the lobby UI.
    static kx_LobbyRoomCreatorBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_LobbyRoomCreatorBase>();
    }

    // Refills every selector from the configuration; called each time the lobby is entered.
    virtual void SetupSelectors() = 0;
    // The room the current choices describe.
    virtual RoomSetup BuildRoomInfo() = 0;
};
