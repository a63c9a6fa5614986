// kx_UIReferencesBase: the contract of the in-match HUD reference hub that other subsystems reach.
#pragma once

#include <string>

#include "engine/Coroutine.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_UIReferencesBase : public kx_NetHelper {
public:
    // The hub of the current world's scene (inactive included), kept until it is destroyed.
    static kx_UIReferencesBase* Instance() { return Zarn::Internal::SceneInstance<kx_UIReferencesBase>(); }

    // Operations the match flow calls; they do nothing until the hub implements them.
    // Sets the line that reports the wait for players and shows or hides it.
    virtual void SetWaitingPlayersText(const std::string& /*text*/, bool /*show*/) {}
    // The black full-screen fade, run as a sequence of the caller.
    virtual engine::Coroutine FinalFade(bool /*fadeIn*/, bool /*goToLobby*/, float /*delay*/) { co_return; }
};
