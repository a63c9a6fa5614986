// GameInput: the gated gameplay input queries by action name, the press types and the input focus.
#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "game/match/kx_RoomMenuBase.h"

enum class PressType { Down = 0, Up = 1, Hold = 2 };

// Who receives the player's input: the character, an interface (the chat) or something else (the key
// binding window while it captures a key). The character controller turns the view only for Player.
enum class InputFocus { Player = 0, Interface = 1, Other = 2 };

// Every gated query answers false (buttons) or 0 (axes) unless the gate is open: the focus is Player
// (no chat input open, no other control focus) and the room menu, when there is one, reports the
// view locked. A query with force set skips the gate.
class GameInput {
public:
    // Down: went down this frame; Hold: held; any other type: released this frame.
    static bool GetButton(std::string_view actionName, PressType type, bool force = false);
    static bool GetKey(engine::KeyCode key, PressType type, bool force = false);

    static bool Fire(PressType type) { return GetButton("Fire", type); }
    static bool Aim(PressType type) { return GetButton("Aim", type); }
    static bool Reload(PressType type) { return GetButton("Reload", type); }
    static bool Jump(PressType type) { return GetButton("Jump", type); }
    static bool Stealth(PressType type) { return GetButton("Stealth", type); }
    static bool Interact(PressType type) { return GetButton("Interact", type); }
    static bool FireType(PressType type) { return GetButton("FireType", type); }
    static bool QuickNade(PressType type) { return GetButton("QuickNade", type); }
    static bool FastKnife(PressType type) { return GetButton("FastKnife", type); }
    static bool ThrowItem(PressType type) { return GetButton("ThrowItem", type); }
    static bool Scoreboard(PressType type) { return GetButton("Scoreboard", type); }
    static bool GeneralChat(PressType type) { return GetButton("GeneralChat", type); }
    static bool TeamChat(PressType type) { return GetButton("TeamChat", type); }
    // The action "Weapon{0}" with the slot number: Weapon1 for slot 1.
    static bool Weapon(int slot, PressType type);

    // With runWithButton the (gated) action "Run"; otherwise pushing fully forward on the engine's
    // "Vertical" axis, which is not gated.
    static bool Run(PressType type);
    // Never gated, so Escape can close what is open: with a game pad the menu button went down this
    // frame, otherwise Escape.
    static bool Pause(PressType type);

    static float MouseX();
    static float MouseY();
    static float Horizontal();
    static float Vertical();

    static bool IsGateOpen();

    // Derived from the chat flag (isChating of the configuration) and the room menu's control focus.
    static InputFocus Focus();
    // The room chat's switch: sets the configuration's isChating, which moves the focus to the
    // interface while it is set.
    static void SetChating(bool chatting);
    // The room menu passes every change of its CurrentControlFocus here: Chat moves the focus to
    // the interface, InputBinding to Other, None gives it back. The value holds while the room menu
    // of the scene exists (None without one, as there is no room menu focus then).
    static void SetControlFocus(ControlFocus focus);
    static ControlFocus CurrentControlFocus();
};
