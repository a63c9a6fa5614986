// Input settings asset: the named buttons and axes ("Horizontal", "Fire1", "Mouse X", game-pad axes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisType { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

// One entry of the settings. Several entries may share a name ("Horizontal" from the keys and from
// the stick): the entry with the largest absolute value answers for the name, and a button of any
// of them presses the named button.
struct AxisDefinition {
    std::string name;
    std::string descriptiveName;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    // Key axes: units per second the value falls back to 0 (gravity) and moves to its target
    // (sensitivity); snap jumps to 0 first when the direction reverses. Mouse axes: sensitivity
    // scales the pixel delta. Stick axes: values with a magnitude below dead read 0 (the rest is
    // not rescaled, so a fully pushed trigger reads exactly 1), then sensitivity scales them.
    float gravity = 0;
    float dead = 0;
    float sensitivity = 1;
    bool snap = false;
    bool invert = false;
    AxisType type = AxisType::KeyOrMouseButton;
    // Mouse: 0 = x, 1 = y, 2 = scroll wheel. Stick: the game-pad axis index 0..27.
    int axis = 0;
};

inline constexpr int kGamePadAxisCount = 28;

class InputSettings final : public Asset {
public:
    std::vector<AxisDefinition> axes;

    // The content name the input system loads when the world has such an asset.
    static constexpr const char* kContentName = "InputSettings";

    // {"axes": [{"name": "Horizontal", "negativeButton": "left", "positiveButton": "right",
    //            "gravity": 3, "dead": 0.001, "sensitivity": 3, "snap": true, "type": "KeyOrMouseButton",
    //            "axis": 0, "invert": false}, ...]}
    // Buttons are input names ("left shift", "mouse 0", "joystick button 0") or key code names
    // ("LeftShift"); the type is a name or its number. A document without an "axes" array is refused
    // (null); an entry that does not fit is dropped with one warning.
    static std::shared_ptr<InputSettings> FromJson(const nlohmann::json& doc);

    // The built-in set used when the content has none: Horizontal, Vertical (keys and stick),
    // Fire1, Fire2, Fire3, Jump, Submit, Cancel, Mouse X, Mouse Y, Mouse ScrollWheel, and the game-pad
    // axes "Right Stick X" (4), "Right Stick Y" (5), "DPH" (6), "DPV" (7), "LT" (8), "RT" (9).
    static std::shared_ptr<InputSettings> Defaults();
};

}  // namespace engine
