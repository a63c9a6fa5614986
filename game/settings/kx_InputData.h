// kx_InputData: the input binding asset "InputManager": default sets, the working set, its cache and storage.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"
#include "game/settings/ButtonMapped.h"

namespace Zarn::InputManager {

inline constexpr std::string_view kInputDataAssetName = "InputManager";
inline constexpr std::string_view kKeyNotMappedPrefix = "Key <color=yellow>";
inline constexpr std::string_view kKeyNotMappedSuffix = "</color> has not been mapped in the InputManager.";
inline constexpr std::string_view kStoredBindingsUnreadable =
    "The stored key bindings could not be read; the default bindings are used. Key: ";
inline constexpr std::string_view kSelectedSetMissing =
    "InputManager: 'Mapped' names no entry of mappedOptions; no set is selected.";
inline constexpr std::string_view kNoSuchBindingSet = "There is no binding set with the index ";

// One per world, loaded from the resources on first use. Every query works on the working copy
// `mappedInstance`, built lazily from the selected default set `Mapped` and the player's stored
// rebinding; the binding window edits its entries in place, so an edit counts at once and is kept
// only when SaveMapped writes it to the preference store.
class kx_InputData final : public engine::Asset {
public:
    // Part of every storage key; see MappedBindingKey.
    static constexpr std::string_view KEYS = "zarn.input.bindings";

    // The selected default set: one of mappedOptions, or null when none is selected.
    std::shared_ptr<ButtonMapped> Mapped;
    // Part of the storage key, so that a new default layout leaves old stored bindings behind.
    std::string inputVersion = "1.0.0";
    bool useGamePadNavigation = false;
    bool runWithButton = false;
    // Template names of the game-pad pointer input module and of the pointer.
    std::string GamePadInputModule;
    std::string GamePadPointerPrefab;
    std::vector<std::shared_ptr<ButtonMapped>> mappedOptions;

    // The current world's asset, or null (with the resources' warning, once) when it is missing or
    // of another type.
    static kx_InputData* Instance();

    // Mapped's input type, Keyboard when none is selected.
    InputType inputType() const;
    ButtonMapped* DefaultMapped() const { return Mapped.get(); }
    // "zarn.input.bindings" without a selected set, else "zarn.input.bindings.<type>.<version>"
    // (zarn.input.bindings.0.1.0.0 for the keyboard set of version 1.0.0).
    std::string MappedBindingKey() const;

    // The working set, null until the first query or RefreshBindings.
    ButtonMapped* mappedInstance() { return mappedInstance_ ? &*mappedInstance_ : nullptr; }

    bool EnsureCached(std::string_view keyName);
    bool IsButtonHeld(std::string_view keyName);
    bool IsButtonDown(std::string_view keyName);
    bool IsButtonUp(std::string_view keyName);
    // The primary input's name, "None" for a key name that the set lacks.
    std::string GetKeyName(std::string_view keyName);

    void LoadMapped();
    void RevertMapped() { LoadMapped(); }
    void RefreshBindings();
    void ChangeMapped(int index);
    void SaveMapped();

    // {"Mapped": <index in mappedOptions, -1 for none>, "inputVersion": "1.0.0",
    //  "useGamePadNavigation": true, "runWithButton": false, "GamePadInputModule": "<template>",
    //  "GamePadPointerPrefab": "<template>", "mappedOptions": [<ButtonMapped>, ...]}
    static std::shared_ptr<kx_InputData> FromJson(const nlohmann::json& doc);

private:
    ButtonData* Cached(std::string_view keyName);

    std::optional<ButtonMapped> mappedInstance_;
    // Positions in mappedInstance_'s list; an entry is checked against its key name on use, so a list
    // that the binding window reorders or shortens never leaves a stale reference.
    std::map<std::string, std::size_t, std::less<>> cachedKeys;
};

}  // namespace Zarn::InputManager
