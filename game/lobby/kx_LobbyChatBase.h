// kx_LobbyChatBase: the contract of the lobby's text chat that the lobby controller connects and drops.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class kx_LobbyChatBase : public engine::Behaviour {
public:
    static kx_LobbyChatBase* Instance() { return Zarn::Internal::SceneInstance<kx_LobbyChatBase>(); }

    // Connects under the network nickname with this application version; nothing when already connected.
    virtual void Connect(const std::string& appVersion) = 0;
    virtual void Disconnect() = 0;
    virtual bool isConnected() const = 0;
};
