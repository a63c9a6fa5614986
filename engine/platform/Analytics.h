// Analytics stand-in: named events with a key-value table, sent to a per-world sink; JSON via nlohmann-json.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace engine::platform {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;

// A key-value table in insertion order. Setting a key that exists replaces its value in place.
class AnalyticsParameters {
public:
    AnalyticsParameters& Set(std::string key, bool value) {
        return Put(std::move(key), AnalyticsValue(value));
    }
    AnalyticsParameters& Set(std::string key, int value) {
        return Put(std::move(key), AnalyticsValue(static_cast<std::int64_t>(value)));
    }
    AnalyticsParameters& Set(std::string key, long value) {
        return Put(std::move(key), AnalyticsValue(static_cast<std::int64_t>(value)));
    }
    AnalyticsParameters& Set(std::string key, long long value) {
        return Put(std::move(key), AnalyticsValue(static_cast<std::int64_t>(value)));
    }
    AnalyticsParameters& Set(std::string key, double value) {
        return Put(std::move(key), AnalyticsValue(value));
    }
    AnalyticsParameters& Set(std::string key, float value) {
        return Put(std::move(key), AnalyticsValue(static_cast<double>(value)));
    }
    AnalyticsParameters& Set(std::string key, std::string value) {
        return Put(std::move(key), AnalyticsValue(std::move(value)));
    }
    AnalyticsParameters& Set(std::string key, const char* value) {
        return Put(std::move(key), AnalyticsValue(std::string(value ? value : "")));
    }
    bool Remove(std::string_view key);
    void Clear() { entries_.clear(); }

    const AnalyticsValue* Get(std::string_view key) const;
    bool Has(std::string_view key) const { return Get(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, AnalyticsValue>>& entries() const { return entries_; }

    // {"key": value, ...} in insertion order; integers stay integers, a non-finite double is null.
    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;

private:
    AnalyticsParameters& Put(std::string key, AnalyticsValue value);
    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
    double time = 0.0;  // the world's unscaled time when it was reported
};

// The per-world event sink, standing in for the analytics SDK's report call. It keeps what it was sent
// (the latest kLogLimit events) and hands every event to its listeners (a file writer, a test probe).
class AnalyticsSink {
public:
    static constexpr std::size_t kLogLimit = 4096;
    using Listener = std::function<void(const AnalyticsEvent&)>;

    explicit AnalyticsSink(World& world) : world_(world) {}

    // An empty name is refused with a warning. Nothing is kept or sent while disabled.
    void ReportEvent(std::string name, const AnalyticsParameters& parameters = {});
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    const AnalyticsEvent* Last(std::string_view name) const;
    void Clear() { events_.clear(); }

    int AddListener(Listener fn);
    void RemoveListener(int id);

    // The sink of the current world.
    static AnalyticsSink& Current();

private:
    World& world_;
    bool enabled_ = true;
    std::vector<AnalyticsEvent> events_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine::platform
