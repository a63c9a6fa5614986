// ButtonData: one action's binding (a primary and an alternative key or axis) with its press tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/KeyCode.h"

// A plain record: the binding window edits these fields in place, and the input data stores them as
// JSON. `wasPressed` and `lastDownFrame` are the went-down latch; they are runtime state only and are
// neither written nor read back.
struct ButtonData {
    std::string KeyName;
    std::string Description;
    engine::KeyCode PrimaryKey = engine::KeyCode::None;
    engine::KeyCode AlternativeKey = engine::KeyCode::None;
    std::string PrimaryAxis;
    std::string AlternativeAxis;
    bool PrimaryIsAxis = false;
    bool AlternativeIsAxis = false;
    float AxisValue = 1.0f;
    bool wasPressed = false;
    long long lastDownFrame = -1;

    bool IsHeld() const;
    // Went down this frame; every query of one frame gets the same answer.
    bool IsDown();
    bool IsUp();
    bool AxisAtValue(std::string_view axisName) const;
    std::string PrimaryKeyName() const;

    // The stored form: the fields above by name (latch excluded), key codes as numbers.
    nlohmann::ordered_json ToJson() const;
    // Strict: an object whose fields, where present, have their types (key codes as valid numbers
    // or key-code names); nullopt for anything else. A missing field keeps its default.
    static std::optional<ButtonData> FromJson(const nlohmann::json& doc);
};
