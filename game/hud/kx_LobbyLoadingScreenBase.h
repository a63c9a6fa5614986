// kx_LobbyLoadingScreenBase: the contract of the lobby's full-screen loading panel and its status line.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

// Operations return the screen so that calls chain.
class kx_LobbyLoadingScreenBase : public engine::Behaviour {
public:
    static kx_LobbyLoadingScreenBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_LobbyLoadingScreenBase>();
    }

    virtual kx_LobbyLoadingScreenBase* SetActive(bool show) = 0;
    virtual kx_LobbyLoadingScreenBase* SetText(const std::string& text) = 0;
    // Hides after `delay` seconds, with a short fade when `faded`; a later call replaces a pending one.
    virtual kx_LobbyLoadingScreenBase* HideIn(float delay, bool faded) = 0;
};
