// ButtonData: the held, went-down and released tests of one binding, and its JSON form.
#include "game/settings/ButtonData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;

bool ButtonData::AxisAtValue(std::string_view axisName) const {
    if (axisName.empty()) return false;
    return Input::GetAxis(axisName) == AxisValue;
}

bool ButtonData::IsHeld() const {
    return AxisAtValue(PrimaryAxis) || Input::GetKey(PrimaryKey) || AxisAtValue(AlternativeAxis) ||
           Input::GetKey(AlternativeKey);
}

bool ButtonData::IsDown() {
    const long long frame = engine::Time::frameCount();
    const bool primary = PrimaryIsAxis ? AxisAtValue(PrimaryAxis) : Input::GetKeyDown(PrimaryKey);
    if (primary) {
        // The engine's went-down of a key holds for exactly one frame, so a key that went down is a new
        // press even when the latch was left set: it is only cleared by a query in a frame where the
        // key is not down, and a caller that stops asking for a while (a gated query, a closed
        // menu) would otherwise lose the next press. An axis has no such edge and keeps the latch,
        // which turns "stands at the value" into one press per push.
        if (!wasPressed || !PrimaryIsAxis) {
            wasPressed = true;
            lastDownFrame = frame;
            return true;
        }
        if (lastDownFrame == frame) return true;
    } else {
        wasPressed = false;
    }
    return AlternativeIsAxis ? AxisAtValue(AlternativeAxis) : Input::GetKeyDown(AlternativeKey);
}

bool ButtonData::IsUp() {
    const bool primary = PrimaryIsAxis ? AxisAtValue(PrimaryAxis) : Input::GetKeyUp(PrimaryKey);
    if (primary) {
        wasPressed = false;
        return true;
    }
    return AlternativeIsAxis ? AxisAtValue(AlternativeAxis) : Input::GetKeyUp(AlternativeKey);
}

std::string ButtonData::PrimaryKeyName() const {
    return PrimaryIsAxis ? PrimaryAxis : engine::KeyCodeName(PrimaryKey);
}

nlohmann::ordered_json ButtonData::ToJson() const {
    nlohmann::ordered_json j;
    j["KeyName"] = KeyName;
    j["Description"] = Description;
    j["PrimaryKey"] = static_cast<int>(PrimaryKey);
    j["AlternativeKey"] = static_cast<int>(AlternativeKey);
    j["PrimaryAxis"] = PrimaryAxis;
    j["AlternativeAxis"] = AlternativeAxis;
    j["PrimaryIsAxis"] = PrimaryIsAxis;
    j["AlternativeIsAxis"] = AlternativeIsAxis;
    j["AxisValue"] = AxisValue;
    return j;
}

namespace {

bool ReadKey(const nlohmann::json& v, KeyCode& out) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < 0 || n >= engine::kKeyCodeCount || !engine::IsValidKeyCode(static_cast<int>(n))) return false;
        out = static_cast<KeyCode>(n);
        return true;
    }
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        const KeyCode k = engine::KeyCodeFromName(name);
        if (k == KeyCode::None && name != "None") return false;
        out = k;
        return true;
    }
    return false;
}

// Each reader leaves the field alone when the key is absent and answers false for a wrong type.
bool Field(const nlohmann::json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
bool Field(const nlohmann::json& doc, const char* key, bool& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
bool Field(const nlohmann::json& doc, const char* key, float& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}
bool Field(const nlohmann::json& doc, const char* key, KeyCode& out) {
    auto it = doc.find(key);
    return it == doc.end() || ReadKey(*it, out);
}

}  // namespace

std::optional<ButtonData> ButtonData::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) return std::nullopt;
    ButtonData b;
    const bool ok =
        Field(doc, "KeyName", b.KeyName) && Field(doc, "Description", b.Description) &&
        Field(doc, "PrimaryKey", b.PrimaryKey) && Field(doc, "AlternativeKey", b.AlternativeKey) &&
        Field(doc, "PrimaryAxis", b.PrimaryAxis) && Field(doc, "AlternativeAxis", b.AlternativeAxis) &&
        Field(doc, "PrimaryIsAxis", b.PrimaryIsAxis) &&
        Field(doc, "AlternativeIsAxis", b.AlternativeIsAxis) && Field(doc, "AxisValue", b.AxisValue);
    if (!ok) return std::nullopt;
    return b;
}
