// kx_Input: the static input facade of gameplay code: button queries by key name, movement axes, game pad.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kGamePadPauseKey = "joystick button 7";
inline constexpr std::string_view kNoPointerParent =
    "Game pad navigation: there is neither a HUD hub nor a UI raycaster to place the pointer under.";
inline constexpr std::string_view kTemplateLacksModule =
    "Game pad navigation: the input module template has no game pad pointer module.";

// Every call forwards to the current world's input data (Zarn::InputManager::kx_InputData) and
// answers false, 0 or "None" when the world has none.
class kx_Input {
public:
    static bool IsButtonHeld(std::string_view keyName);
    static bool IsButtonDown(std::string_view keyName);
    static bool IsButtonUp(std::string_view keyName);
    static std::string GetKeyName(std::string_view keyName);
    static void RefreshBindings();

    // The working set's input type is Xbox or Playstation.
    static bool IsGamePad();

    // In [-1, 1]. The on-screen joystick drives them while a finger holds it (the game always takes
    // its touch paths). Otherwise, with a game pad, the engine axes "Horizontal" and "Vertical";
    // without one, the buttons "Right"/"Left" and "Forward"/"Backward": 1 for the first alone, -1
    // for the second alone, 0.5 for both, 0 for neither.
    static float Horizontal();
    static float Vertical();

    // The game pad's menu button went down this frame.
    static bool IsGamePadPauseDown();

    // With game pad navigation on and a game pad set in use, creates the pointer input module and
    // the pointer when the scene lacks them.
    static void SetupGamePadNavigation();
};
