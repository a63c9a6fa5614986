// kx_RoomChatBase: the contract of the in-match text chat that other subsystems post lines to.
#pragma once

#include <string>

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_RoomChatBase : public Zarn::Internal::kx_Behaviour {
public:
    // The room chat of the current world's scene (inactive included), kept until it is destroyed.
    static kx_RoomChatBase* Instance() { return Zarn::Internal::SceneInstance<kx_RoomChatBase>(); }

    // Adds a line to this peer's chat only (nothing is sent).
    virtual void SetChatLocally(const std::string& text) = 0;
};
