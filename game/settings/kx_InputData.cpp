// kx_InputData: loading the asset, the working set and its cache, and the stored rebinding.
#include "game/settings/kx_InputData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/LenientJsonFields.h"

namespace Zarn::InputManager {

namespace {
struct InputDataStatics {
    std::shared_ptr<kx_InputData> instance;
    bool loaded = false;
};
}  // namespace

kx_InputData* kx_InputData::Instance() {
    auto& s = engine::PerWorld<InputDataStatics>::Get();
    if (!s.loaded) {
        // One attempt per world: a missing asset would otherwise warn on every query of every frame.
        s.loaded = true;
        s.instance = engine::World::Require().resources().Load<kx_InputData>(kInputDataAssetName);
    }
    return s.instance.get();
}

InputType kx_InputData::inputType() const {
    return Mapped ? Mapped->inputType : InputType::Keyboard;
}

std::string kx_InputData::MappedBindingKey() const {
    if (!Mapped) return std::string(KEYS);
    return engine::Str(KEYS, '.', static_cast<int>(Mapped->inputType), '.', inputVersion);
}

ButtonData* kx_InputData::Cached(std::string_view keyName) {
    if (!EnsureCached(keyName)) return nullptr;
    return &mappedInstance_->ButtonMap()[cachedKeys.find(keyName)->second];
}

bool kx_InputData::EnsureCached(std::string_view keyName) {
    if (!mappedInstance_) RefreshBindings();
    auto& list = mappedInstance_->ButtonMap();
    if (auto it = cachedKeys.find(keyName); it != cachedKeys.end()) {
        if (it->second < list.size() && list[it->second].KeyName == keyName) return true;
        cachedKeys.erase(it);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].KeyName == keyName) {
            cachedKeys.emplace(std::string(keyName), i);
            return true;
        }
    }
    engine::Log::Info(engine::Str(kKeyNotMappedPrefix, keyName, kKeyNotMappedSuffix));
    return false;
}

bool kx_InputData::IsButtonHeld(std::string_view keyName) {
    ButtonData* b = Cached(keyName);
    return b && b->IsHeld();
}

bool kx_InputData::IsButtonDown(std::string_view keyName) {
    ButtonData* b = Cached(keyName);
    return b && b->IsDown();
}

bool kx_InputData::IsButtonUp(std::string_view keyName) {
    ButtonData* b = Cached(keyName);
    return b && b->IsUp();
}

std::string kx_InputData::GetKeyName(std::string_view keyName) {
    ButtonData* b = Cached(keyName);
    return b ? b->PrimaryKeyName() : std::string("None");
}

void kx_InputData::LoadMapped() {
    // Without a selected set the working set starts empty; it can still be stored and read back
    // under the bare key.
    ButtonMapped working = Mapped ? *Mapped : ButtonMapped{};
    const std::string key = MappedBindingKey();
    engine::Preferences& prefs = engine::World::Require().prefs();
    if (prefs.HasKey(key)) {
        // Whatever sits in the store came from outside this process: a document that does not read
        // as a whole binding list is dropped in favour of the defaults rather than half applied.
        const auto doc = nlohmann::json::parse(prefs.GetString(key), nullptr, false);
        std::optional<::Mapped> stored;
        if (!doc.is_discarded()) stored = ::Mapped::FromJson(doc);
        if (stored) {
            working.mapped = std::move(*stored);
        } else {
            engine::Log::Warning(engine::Str(kStoredBindingsUnreadable, key));
        }
    }
    mappedInstance_ = std::move(working);
}

void kx_InputData::RefreshBindings() {
    cachedKeys.clear();
    mappedInstance_.reset();
    LoadMapped();
}

void kx_InputData::ChangeMapped(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mappedOptions.size()) {
        engine::Log::Warning(engine::Str(kNoSuchBindingSet, index, '.'));
        return;
    }
    Mapped = mappedOptions[static_cast<std::size_t>(index)];
    RefreshBindings();
    // A game pad set would reset the cursor image here; the software cursor is never applied on the
    // touch platform, so there is no image to reset.
}

void kx_InputData::SaveMapped() {
    if (!mappedInstance_) return;
    engine::World::Require().prefs().SetString(MappedBindingKey(), mappedInstance_->mapped.ToJson().dump());
}

std::shared_ptr<kx_InputData> kx_InputData::FromJson(const nlohmann::json& doc) {
    auto data = std::make_shared<kx_InputData>();
    Zarn::Internal::LenientJsonFields fields(doc, "InputManager");
    fields.Read("inputVersion", data->inputVersion);
    fields.Read("useGamePadNavigation", data->useGamePadNavigation);
    fields.Read("runWithButton", data->runWithButton);
    fields.Read("GamePadInputModule", data->GamePadInputModule);
    fields.Read("GamePadPointerPrefab", data->GamePadPointerPrefab);
    fields.Read("mappedOptions", data->mappedOptions);
    int selected = -1;
    fields.Read("Mapped", selected);
    if (selected >= 0 && static_cast<std::size_t>(selected) < data->mappedOptions.size()) {
        data->Mapped = data->mappedOptions[static_cast<std::size_t>(selected)];
    } else if (selected != -1) {
        engine::Log::Warning(kSelectedSetMissing);
    }
    return data;
}

}  // namespace Zarn::InputManager
