// TouchControls: builds the on-screen touch controls of a match scene: the joystick, the look pad,
// the button hub and the fire, aim, reload, jump and crouch buttons.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Zarn::Content {

inline constexpr std::string_view kTouchControlsName = "Touch Controls";
inline constexpr std::string_view kTouchHubName = "kx_TouchHelper";
inline constexpr std::string_view kJoystickName = "Joystick";
inline constexpr std::string_view kFireButtonName = "Fire";
inline constexpr std::string_view kAimButtonName = "Aim";
inline constexpr std::string_view kReloadButtonName = "Reload";
inline constexpr std::string_view kJumpButtonName = "Jump";
inline constexpr std::string_view kCrouchButtonName = "Crouch";

// A screen canvas with the controls, and the touch hub (kept across scene loads; a later scene's
// hub gives way to the first). The look pad covers the right half of the screen under the buttons.
// Adds an input module only when the world has none. Returns the canvas.
engine::GameObject* BuildTouchControls(engine::World& world);

}  // namespace Zarn::Content
