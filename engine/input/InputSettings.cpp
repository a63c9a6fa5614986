// Input settings: decoding of the content asset and the built-in default set.
#include "engine/input/InputSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// Builds input settings either from JSON or from a fixed default table. FromJson hands each array
// element to ReadEntry, which calls the field readers and checks ranges. The readers share one
// contract: a missing field keeps the value already in the output and succeeds, while a bad one
// fills the error text and returns false. A failed entry is logged and dropped without affecting
// the others.
bool ReadButton(const nlohmann::json& entry, const char* field, KeyCode& out, std::string& error) {
    auto it = entry.find(field);
    // An explicit null counts as absent here, whereas the float, bool and type readers reject it.
    if (it == entry.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        // The range is tested on the long long before narrowing to int, so a huge number cannot
        // wrap round into a valid code.
        if (v < 0 || v >= kKeyCodeCount || !IsValidKeyCode(static_cast<int>(v))) {
            error = Str(field, " is not a key code");
            return false;
        }
        out = static_cast<KeyCode>(v);
        return true;
    }
    if (!it->is_string()) {
        error = Str(field, " must be a key name");
        return false;
    }
    const std::string name = it->get<std::string>();
    if (name.empty()) return true;
    KeyCode k = KeyCodeFromInputName(name);
    // The second naming scheme is consulted only when the input name is unknown, so input names
    // take precedence.
    if (k == KeyCode::None) k = KeyCodeFromName(name);
    if (k == KeyCode::None) {
        error = Str(field, " '", name, "' is not a key");
        return false;
    }
    out = k;
    return true;
}

bool ReadFloat(const nlohmann::json& entry, const char* field, float& out, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    // is_number accepts integers too, so 3 and 3.0 both work.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = Str(field, " must be a finite number");
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const nlohmann::json& entry, const char* field, bool& out, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_boolean()) {
        error = Str(field, " must be true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadType(const nlohmann::json& entry, AxisType& out, std::string& error) {
    auto it = entry.find("type");
    if (it == entry.end()) return true;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        // Checked before the cast, because Latch switches over the three axis types and has no
        // default case.
        if (v < 0 || v > 2) {
            error = "type must be 0, 1 or 2";
            return false;
        }
        out = static_cast<AxisType>(v);
        return true;
    }
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        if (s == "KeyOrMouseButton")
            out = AxisType::KeyOrMouseButton;
        else if (s == "MouseMovement")
            out = AxisType::MouseMovement;
        else if (s == "JoystickAxis")
            out = AxisType::JoystickAxis;
        else {
            error = Str("type '", s, "' is unknown");
            return false;
        }
        return true;
    }
    error = "type must be a name or a number";
    return false;
}

// Fills d field by field, so after a failure it may be partly written and the caller must discard
// it.
bool ReadEntry(const nlohmann::json& entry, AxisDefinition& d, std::string& error) {
    if (!entry.is_object()) {
        error = "entry is not an object";
        return false;
    }
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "entry has no name";
        return false;
    }
    d.name = name->get<std::string>();
    if (auto it = entry.find("descriptiveName"); it != entry.end()) {
        if (!it->is_string()) {
            error = "descriptiveName must be a string";
            return false;
        }
        d.descriptiveName = it->get<std::string>();
    }
    // The chain stops at the first failure, so error describes the first bad field in this order.
    if (!ReadButton(entry, "negativeButton", d.negativeButton, error) ||
        !ReadButton(entry, "positiveButton", d.positiveButton, error) ||
        !ReadButton(entry, "altNegativeButton", d.altNegativeButton, error) ||
        !ReadButton(entry, "altPositiveButton", d.altPositiveButton, error) ||
        !ReadFloat(entry, "gravity", d.gravity, error) || !ReadFloat(entry, "dead", d.dead, error) ||
        !ReadFloat(entry, "sensitivity", d.sensitivity, error) || !ReadBool(entry, "snap", d.snap, error) ||
        !ReadBool(entry, "invert", d.invert, error) || !ReadType(entry, d.type, error)) {
        return false;
    }
    // Tested after reading, so the values left at their defaults are covered as well.
    if (d.gravity < 0 || d.dead < 0 || d.dead >= 1 || d.sensitivity < 0) {
        error = "gravity and sensitivity must not be negative and dead must lie in [0, 1)";
        return false;
    }
    if (auto it = entry.find("axis"); it != entry.end()) {
        if (!it->is_number_integer()) {
            error = "axis must be an integer";
            return false;
        }
        const auto v = it->get<long long>();
        // The limit depends on d.type, so the type must be read before the axis. Mouse entries
        // allow 0 to 2, matching the x, y and scroll choices in Latch; the other types share the
        // game pad limit.
        const long long limit = d.type == AxisType::MouseMovement ? 3 : kGamePadAxisCount;
        if (v < 0 || v >= limit) {
            error = Str("axis ", v, " is out of range");
            return false;
        }
        d.axis = static_cast<int>(v);
    }
    return true;
}

// Keyboard axis that eases: at 3 units per second a held key reaches 1 after a third of a second,
// and release takes as long to return to 0. Snap makes a reversal start from 0.
AxisDefinition Keys(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    AxisDefinition d;
    d.name = std::move(name);
    d.negativeButton = neg;
    d.positiveButton = pos;
    d.altNegativeButton = altNeg;
    d.altPositiveButton = altPos;
    d.gravity = 3;
    d.dead = 0.001f;
    d.sensitivity = 3;
    d.snap = true;
    return d;
}

// Practically unsmoothed: at 1000 units per second a 0.016 s frame allows a step of 16, and
// MoveTowards stops at the target, so the axis reaches 1 or 0 within one frame.
AxisDefinition Button(std::string name, KeyCode pos, KeyCode altPos) {
    AxisDefinition d;
    d.name = std::move(name);
    d.positiveButton = pos;
    d.altPositiveButton = altPos;
    d.gravity = 1000;
    d.dead = 0.001f;
    d.sensitivity = 1000;
    return d;
}

// Latch multiplies the frame's delta by the sensitivity, so a movement of 20 gives 2.0; mouse axes
// are not limited to 1.
AxisDefinition Mouse(std::string name, int axis) {
    AxisDefinition d;
    d.name = std::move(name);
    d.type = AxisType::MouseMovement;
    d.axis = axis;
    d.sensitivity = 0.1f;
    return d;
}

// Inversion is applied when the axis is queried, not when it is latched.
AxisDefinition Stick(std::string name, int axis, bool invert = false) {
    AxisDefinition d;
    d.name = std::move(name);
    d.type = AxisType::JoystickAxis;
    d.axis = axis;
    d.dead = 0.19f;
    d.sensitivity = 1;
    d.invert = invert;
    return d;
}

}  // namespace

std::shared_ptr<InputSettings> InputSettings::FromJson(const nlohmann::json& doc) {
    // The key is confirmed before indexing, since operator[] on a const JSON object requires it to
    // exist. A malformed document gives null, while an empty array gives valid settings without
    // axes.
    if (!doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array()) {
        Log::Warning("Input settings need an object with an \"axes\" array.");
        return nullptr;
    }
    auto settings = std::make_shared<InputSettings>();
    const auto& axes = doc["axes"];
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // A fresh definition and error per entry keep values of a dropped entry out of the next
        // one.
        AxisDefinition d;
        std::string error;
        if (!ReadEntry(axes[i], d, error)) {
            Log::Warning(Str("Input settings: axis entry ", i, " dropped: ", error, "."));
            continue;
        }
        settings->axes.push_back(std::move(d));
    }
    return settings;
}

// Names repeat on purpose, since lookups combine entries of the same name: "Horizontal" answers to
// keys and stick alike. "Submit" needs two entries because one holds only two positive buttons and
// it accepts four. The vertical stick is inverted, so a device value of 0.5 is queried as -0.5.
std::shared_ptr<InputSettings> InputSettings::Defaults() {
    auto s = std::make_shared<InputSettings>();
    s->axes = {
        Keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D),
        Keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W),
        Button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0),
        Button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1),
        Button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2),
        Button("Jump", KeyCode::Space, KeyCode::None),
        Mouse("Mouse X", 0),
        Mouse("Mouse Y", 1),
        Mouse("Mouse ScrollWheel", 2),
        Stick("Horizontal", 0),
        Stick("Vertical", 1, true),
        Button("Fire1", KeyCode::JoystickButton0, KeyCode::None),
        Button("Fire2", KeyCode::JoystickButton1, KeyCode::None),
        Button("Fire3", KeyCode::JoystickButton2, KeyCode::None),
        Button("Jump", KeyCode::JoystickButton3, KeyCode::None),
        Button("Submit", KeyCode::Return, KeyCode::JoystickButton0),
        Button("Submit", KeyCode::KeypadEnter, KeyCode::Space),
        Button("Cancel", KeyCode::Escape, KeyCode::JoystickButton1),
        Stick("Right Stick X", 4),
        Stick("Right Stick Y", 5, true),
        Stick("DPH", 6),
        Stick("DPV", 7),
        Stick("LT", 8),
        Stick("RT", 9),
    };
    return s;
}

}  // namespace engine
