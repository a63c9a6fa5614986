// LenientJsonFields: reads authored content fields into records that already hold their defaults.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"
#include "game/core/GameEnums.h"

namespace Zarn::Internal {

// Fills a record from JSON one field at a time, so one bad field costs only that field. A record's
// FromJson builds a reader over its content and calls Read for each field; Read finds the key,
// lets Convert work on a copy and stores the copy only on success. Convert picks its branch from
// the field's C++ type at compile time, calls itself for list elements and hands nested records to
// their own FromJson. The reader holds a reference to the JSON, so it must not outlive it.
inline constexpr std::string_view kJsonWrongField = "' has the wrong type or value; the default is kept.";
inline constexpr std::string_view kJsonNotObject = ": the content is not an object; the defaults are kept.";

// Field by field (unlike the engine's all-or-nothing engine::detail::StrictJsonFields): a missing
// field keeps its default silently; a field of the wrong type (or an enumeration name that
// does not exist) logs one warning and keeps its default. Records nested in content provide
// `static std::shared_ptr<T> FromJson(const nlohmann::json&)`, which never fails: it returns a
// record with defaults where the content is wrong, so list positions (weapon identifiers) hold.
class LenientJsonFields {
public:
    LenientJsonFields(const nlohmann::json& content, std::string owner)
        : content_(content), owner_(std::move(owner)) {
        // This one warning stands for the whole record: Read then returns silently for each field.
        // It uses owner_, since the parameter has been moved from by now.
        if (!content_.is_object()) engine::Log::Warning(engine::Str(owner_, kJsonNotObject));
    }

    template <class T>
    void Read(std::string_view key, T& field) const {
        if (!content_.is_object()) return;
        auto it = content_.find(key);
        if (it == content_.end()) return;
        // Converting into a copy keeps the default whole even if the conversion fails after
        // writing part of its output.
        T value = field;
        if (Convert(*it, value)) {
            field = std::move(value);
        } else {
            engine::Log::Warning(engine::Str(owner_, ": '", key, kJsonWrongField));
        }
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T>
    struct IsVector<std::vector<T>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    // Returns false for a wrong type or value and leaves the logging to Read. Types match exactly,
    // so a bool field refuses 1 and an int field refuses true.
    template <class T>
    static bool Convert(const nlohmann::json& v, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        } else if constexpr (std::is_same_v<T, int>) {
            // A number written as 3.0 is a float to the JSON library and is refused here. The
            // 64-bit read lets the range be tested before narrowing: 3000000000 fails instead of
            // wrapping.
            if (!v.is_number_integer()) return false;
            const auto n = v.get<std::int64_t>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(n);
            return true;
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            if (!v.is_number_integer()) return false;
            // The parser stores non-negative integers as unsigned, while JSON built in code may
            // hold them as signed. Both forms are range-checked, and -1 ends in the signed path
            // and is refused.
            if (v.is_number_unsigned()) {
                const auto n = v.get<std::uint64_t>();
                if (n > std::numeric_limits<std::uint32_t>::max()) return false;
                out = static_cast<std::uint32_t>(n);
                return true;
            }
            const auto n = v.get<std::int64_t>();
            if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) return false;
            out = static_cast<std::uint32_t>(n);
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            // Whole numbers are accepted too, so 3 and 3.0 both fill a float field.
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            if (!std::isfinite(d)) return false;
            out = static_cast<float>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return false;
            out = v.get<std::string>();
            return true;
        } else if constexpr (std::is_same_v<T, engine::Color>) {
            // Colours are authored as "#RRGGBB" or "#RRGGBBAA".
            return v.is_string() && engine::TryParseHtml(v.get_ref<const std::string&>(), out);
        } else if constexpr (NamedEnum<T>) {
            return v.is_string() && TryParseEnum(v.get_ref<const std::string&>(), out);
        } else if constexpr (IsVector<T>::value) {
            if (!v.is_array()) return false;
            T items;
            items.reserve(v.size());
            // One bad element refuses the whole list: [1, 2, "x"] for a list of int keeps the
            // default. An empty array is valid and replaces the default with an empty list.
            for (const auto& element : v) {
                typename T::value_type item{};
                if (!Convert(element, item)) return false;
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (IsSharedPtr<T>::value) {
            // A key that is present but null still goes to FromJson, which gives a record with
            // defaults; only a missing key leaves the pointer as it was.
            out = T::element_type::FromJson(v);
            return out != nullptr;
        } else {
            // An unsupported field type stops the build here instead of failing at run time.
            static_assert(
                requires { T::FromJson(v); }, "no content conversion for this field type");
            auto made = T::FromJson(v);
            if (!made) return false;
            out = std::move(*made);
            return true;
        }
    }

    const nlohmann::json& content_;
    std::string owner_;
};

}  // namespace Zarn::Internal
