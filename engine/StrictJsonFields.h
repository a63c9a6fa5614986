// StrictJsonFields: checked reads of JSON content fields; the first misfit rejects the whole record.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"

namespace engine::detail {

// Reads fields of one JSON object, all or nothing: a missing field gives the default; a field of the
// wrong type (or out of range) records an error and gives the default, and the caller drops the record.
// Report() writes the first error as the one warning of the decode, so a caller rejects bad content with a
// single line.
class StrictJsonFields {
public:
    StrictJsonFields(const nlohmann::json& object, std::string what)
        : object_(object), what_(std::move(what)) {
        if (!object_.is_object()) Fail("is not a JSON object");
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const nlohmann::json& object() const { return object_; }
    bool Has(const char* key) const { return object_.is_object() && object_.contains(key); }

    void Fail(std::string_view why) {
        if (error_.empty()) error_ = std::string(why);
    }
    // Takes over the first error of a nested reader.
    void Absorb(const StrictJsonFields& inner) {
        if (!inner.ok()) Fail(inner.what_ + " " + inner.error_);
    }
    // Writes the first error, if any, as a warning and returns ok().
    bool Report() const {
        if (!ok()) Log::Warning(Str(what_, " ", error_, "; it is rejected."));
        return ok();
    }

    const nlohmann::json* Field(const char* key) {
        if (!object_.is_object()) return nullptr;
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    float Float(const char* key, float def) {
        const nlohmann::json* v = Field(key);
        if (!v) return def;
        if (!v->is_number()) {
            Fail(Str("field '", key, "' is not a number"));
            return def;
        }
        const double d = v->get<double>();
        if (!std::isfinite(d)) {
            Fail(Str("field '", key, "' is not finite"));
            return def;
        }
        return static_cast<float>(d);
    }
    // A number that must not be negative.
    float NonNegative(const char* key, float def) {
        const float f = Float(key, def);
        if (f < 0.0f) {
            Fail(Str("field '", key, "' is negative"));
            return def;
        }
        return f;
    }
    int Int(const char* key, int def) {
        const nlohmann::json* v = Field(key);
        if (!v) return def;
        if (!v->is_number_integer()) {
            Fail(Str("field '", key, "' is not an integer"));
            return def;
        }
        const auto i = v->get<long long>();
        if (i < -2147483647LL || i > 2147483647LL) {
            Fail(Str("field '", key, "' is out of range"));
            return def;
        }
        return static_cast<int>(i);
    }
    bool Bool(const char* key, bool def) {
        const nlohmann::json* v = Field(key);
        if (!v) return def;
        if (!v->is_boolean()) {
            Fail(Str("field '", key, "' is not true or false"));
            return def;
        }
        return v->get<bool>();
    }
    std::string String(const char* key, std::string def = {}) {
        const nlohmann::json* v = Field(key);
        if (!v) return def;
        if (!v->is_string()) {
            Fail(Str("field '", key, "' is not a string"));
            return def;
        }
        return v->get<std::string>();
    }
    // An array field, or null when it is missing (an error when present but not an array).
    const nlohmann::json* Array(const char* key) {
        const nlohmann::json* v = Field(key);
        if (!v) return nullptr;
        if (!v->is_array()) {
            Fail(Str("field '", key, "' is not an array"));
            return nullptr;
        }
        return v;
    }
    const nlohmann::json* Object(const char* key) {
        const nlohmann::json* v = Field(key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Fail(Str("field '", key, "' is not an object"));
            return nullptr;
        }
        return v;
    }
    // [x, y, z]
    Vec3 Vector3(const char* key, Vec3 def) {
        float out[3] = {def.x, def.y, def.z};
        if (!Numbers(key, out, 3, 3)) return def;
        return {out[0], out[1], out[2]};
    }
    // [x, y]
    Vec2 Vector2(const char* key, Vec2 def) {
        float out[2] = {def.x, def.y};
        if (!Numbers(key, out, 2, 2)) return def;
        return {out[0], out[1]};
    }
    // [r, g, b] or [r, g, b, a]
    engine::Color Color(const char* key, engine::Color def) {
        float out[4] = {def.r, def.g, def.b, 1.0f};
        if (!Numbers(key, out, 3, 4)) return def;
        return {out[0], out[1], out[2], out[3]};
    }
    // [a, b, c, d]
    Vec4 Vector4(const char* key, Vec4 def) {
        float out[4] = {def.x, def.y, def.z, def.w};
        if (!Numbers(key, out, 4, 4)) return def;
        return {out[0], out[1], out[2], out[3]};
    }

private:
    bool Numbers(const char* key, float* out, std::size_t minCount, std::size_t maxCount) {
        const nlohmann::json* v = Field(key);
        if (!v) return false;
        if (!v->is_array() || v->size() < minCount || v->size() > maxCount) {
            Fail(Str("field '", key, "' is not an array of ", minCount,
                     minCount == maxCount ? "" : " or more", " numbers"));
            return false;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            const nlohmann::json& e = (*v)[i];
            if (!e.is_number() || !std::isfinite(e.get<double>())) {
                Fail(Str("field '", key, "' holds something other than a finite number"));
                return false;
            }
            out[i] = static_cast<float>(e.get<double>());
        }
        return true;
    }

    const nlohmann::json& object_;
    std::string what_;
    std::string error_;
};

}  // namespace engine::detail
