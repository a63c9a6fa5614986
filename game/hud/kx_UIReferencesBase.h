// kx_UIReferencesBase: the contract of the in-match HUD reference hub that other subsystems reach.
#pragma once

#include <string>

#include "engine/Coroutine.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

namespace engine::ui {
class Text;
}

class kx_UIReferencesBase : public kx_NetHelper {
public:
    // The hub of the current world's scene (inactive included), kept until it is destroyed.
    static kx_UIReferencesBase* Instance() { return Zarn::Internal::SceneInstance<kx_UIReferencesBase>(); }

    // Operations the match flow calls; they do nothing until the hub implements them.
    // Sets the line that reports the wait for players and shows or hides it.
    virtual void SetWaitingPlayersText(const std::string& /*text*/, bool /*show*/) {}
    // The black full-screen fade, run as a sequence of the caller.
    virtual engine::Coroutine FinalFade(bool /*fadeIn*/, bool /*goToLobby*/, float /*delay*/) { co_return; }
    // The HUD layers shown; every layer until the hub says otherwise.
    virtual RoomUILayers UIMask() const { return static_cast<RoomUILayers>(0xFFu); }
    // The text the round clock prints into when the scene names no other; null when there is none.
    virtual engine::ui::Text* RoundTimeText() const { return nullptr; }
    // Puts the HUD back for a new round: team choice open again, round finish screen hidden.
    virtual void ResetRound() {}
    // Shows (true) or hides (false) the panel of the automatic team placement.
    virtual void AutoTeam(bool /*show*/) {}
    virtual void ShowMenu(bool /*show*/) {}
    virtual void SetUpUI() {}
    virtual void SetUpJoinButtons(bool /*force*/) {}
    virtual void SetActiveChangeTeamButton(bool /*active*/) {}
    virtual void ShowScoreboard(bool /*show*/) {}
    // Leaves the match at once, or first asks the player (the leave-match question).
    virtual void LeftRoom(bool /*immediate*/) {}
    // The spawn-protection countdown of the local character, in whole seconds; 0 hides it.
    virtual void OnSpawnCount(int /*seconds*/) {}
};
