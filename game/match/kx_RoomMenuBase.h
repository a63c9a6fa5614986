// kx_RoomMenuBase: the contract of the in-match room menu that other subsystems call, and its control focus.
#pragma once

#include <functional>

#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"

// Who holds the keyboard in a match besides the character: the room chat or the key binding window.
enum class ControlFocus { None = 0, Chat = 1, InputBinding = 2 };

class kx_RoomMenuBase : public Zarn::Internal::kx_Behaviour {
public:
    // The room menu of the current world's scene (inactive included), kept until it is destroyed.
    static kx_RoomMenuBase* Instance() { return Zarn::Internal::SceneInstance<kx_RoomMenuBase>(); }

    // Called with the chosen team when that team must wait for the next round to spawn.
    std::function<void(Team)> onWaitUntilRoundFinish;

    // Whether the view is locked to the character (refreshed every frame).
    virtual bool isCursorLocked() const = 0;
    // Set once the application quits: characters torn down then leave their models as they are.
    virtual bool isApplicationQuitting() const { return false; }
    // The local player was placed in a team without choosing one; does nothing until the menu
    // implements it.
    virtual void OnAutoTeam() {}
    // Joins the team chosen on the HUD: spawns, or waits for the round's end where the mode says so.
    virtual void JoinTeam(Team team) { kx_RoomSettings::JoinOrWait(team); }
    // Leaves the match room; the menu adds its own clean-up before it goes.
    virtual void LeaveRoom(bool becomeInactive) { kx_NetSession::LeaveRoom(becomeInactive); }
};
