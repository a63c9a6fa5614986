// NavBakeSettings: reading the bake settings from content, with bounds and type checks.
#include "engine/nav/NavBakeSettings.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

// Fills a local copy that starts from the defaults, so a rejected object never yields half-read
// settings. `problem` keeps the first fault found and the later checks then do nothing, which
// limits the output to one warning.
std::optional<NavBakeSettings> NavBakeSettings::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        Log::Warning("Navigation bake settings must be a JSON object.");
        return std::nullopt;
    }
    NavBakeSettings s;
    std::string problem;
    auto number = [&](const char* key, float& out, float lo, float hi, bool loInclusive) {
        if (!problem.empty() || !json.contains(key)) return;
        const nlohmann::json& v = json.at(key);
        if (!v.is_number()) {
            problem = Str("'", key, "' must be a number");
            return;
        }
        // Checked as a double, before narrowing, against float limits. 0.01f lies slightly below
        // 0.01 and 89.9f slightly above 89.9, so both written limits are accepted.
        const double d = v.get<double>();
        if (!std::isfinite(d) || (loInclusive ? d < lo : d <= lo) || d > hi) {
            problem = Str("'", key, "' is out of range (", d, ")");
            return;
        }
        out = static_cast<float>(d);
    };
    number("agentRadius", s.agentRadius, 0.0f, 10.0f, false);
    number("agentHeight", s.agentHeight, 0.0f, 50.0f, false);
    number("agentClimb", s.agentClimb, 0.0f, 50.0f, true);
    number("agentMaxSlope", s.agentMaxSlope, 0.0f, 89.9f, true);
    number("cellSize", s.cellSize, 0.01f, 5.0f, true);
    number("cellHeight", s.cellHeight, 0.01f, 5.0f, true);
    // Runs after both values are read and also covers defaults: an object with only "agentHeight":
    // 0.3 is rejected, because the default climb of 0.4 exceeds it.
    if (problem.empty() && s.agentClimb > s.agentHeight) problem = "'agentClimb' is above 'agentHeight'";
    if (problem.empty() && json.contains("layerMask")) {
        const nlohmann::json& v = json.at("layerMask");
        // The type test comes first so that the value is read only from an integer; 1.0 is
        // refused.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 0xFFFFFFFFll) {
            problem = "'layerMask' must be an integer from 0 to 4294967295";
        } else {
            s.layerMask = static_cast<std::uint32_t>(v.get<long long>());
        }
    }
    if (!problem.empty()) {
        Log::Warning(Str("Navigation bake settings rejected: ", problem, "."));
        return std::nullopt;
    }
    return s;
}

}  // namespace engine
