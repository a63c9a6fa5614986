// ButtonMapped: reading and writing binding sets and their lists.
#include "game/settings/ButtonMapped.h"

#include <nlohmann/json.hpp>

#include "game/core/LenientJsonFields.h"

// Converts binding sets to JSON and back. The list keeps its order both ways, which matters
// because kx_InputData uses the first entry that carries a given name. The list reader gives up at
// the first bad entry, while the reader of the whole set always returns an object.
nlohmann::ordered_json Mapped::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ButtonData& b : ButtonMap) list.push_back(b.ToJson());
    nlohmann::ordered_json doc;
    doc["ButtonMap"] = std::move(list);
    return doc;
}

std::optional<Mapped> Mapped::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find("ButtonMap");
    if (it == doc.end() || !it->is_array()) return std::nullopt;
    Mapped m;
    m.ButtonMap.reserve(it->size());
    for (const auto& entry : *it) {
        auto b = ButtonData::FromJson(entry);
        if (!b) return std::nullopt;
        m.ButtonMap.push_back(std::move(*b));
    }
    return m;
}

std::shared_ptr<ButtonMapped> ButtonMapped::FromJson(const nlohmann::json& doc) {
    // The set exists before any field is read, so a field that does not fit leaves Keyboard or an
    // empty list in place.
    auto set = std::make_shared<ButtonMapped>();
    Zarn::Internal::LenientJsonFields fields(doc, "ButtonMapped");
    fields.Read("inputType", set->inputType);
    fields.Read("mapped", set->mapped);
    return set;
}
