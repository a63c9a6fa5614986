// ButtonMapped: one binding set (its input type and the ordered list of bindings) and its list record Mapped.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"
#include "game/settings/ButtonData.h"

// The ordered list of bindings; its JSON form is what the preference store keeps.
struct Mapped {
    std::vector<ButtonData> ButtonMap;

    // {"ButtonMap": [binding, ...]}
    nlohmann::ordered_json ToJson() const;
    // Strict: an object with a "ButtonMap" array whose every entry reads as a binding; nullopt
    // otherwise, so a damaged list is never taken in part.
    static std::optional<Mapped> FromJson(const nlohmann::json& doc);
};

// One selectable default set, authored in the "InputManager" content; the working copy is a plain
// copy of one of these.
class ButtonMapped : public engine::Asset {
public:
    InputType inputType = InputType::Keyboard;
    ::Mapped mapped;

    std::vector<ButtonData>& ButtonMap() { return mapped.ButtonMap; }
    const std::vector<ButtonData>& ButtonMap() const { return mapped.ButtonMap; }

    // {"inputType": "Keyboard", "mapped": {"ButtonMap": [...]}}; fields that do not fit keep their
    // defaults with a warning.
    static std::shared_ptr<ButtonMapped> FromJson(const nlohmann::json& doc);
};

// A game pad set: Xbox or Playstation.
constexpr bool IsGamePadInputType(InputType type) {
    return type == InputType::Xbox || type == InputType::Playstation;
}
