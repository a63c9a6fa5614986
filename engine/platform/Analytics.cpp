// Analytics stand-in: parameter tables, their JSON form, and the per-world sink.
#include "engine/platform/Analytics.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine::platform {

// Stores event parameters as an ordered list of key-value pairs, turns them into JSON, and logs
// reported events per world. Setters go through Put, which keeps keys unique, so a lookup can stop
// at its first match. A report must pass the name and enabled checks; it then enters a bounded
// log, stamped with unscaled time, and goes to the listeners. Pointers returned by Get and Last
// point into vectors and go stale once those change.
AnalyticsParameters& AnalyticsParameters::Put(std::string key, AnalyticsValue value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

bool AnalyticsParameters::Remove(std::string_view key) {
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
    return entries_.size() != before;
}

const AnalyticsValue* AnalyticsParameters::Get(std::string_view key) const {
    for (const auto& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

std::string AnalyticsParameters::ToJson() const {
    return ToJsonObject().dump();
}

nlohmann::ordered_json AnalyticsParameters::ToJsonObject() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& entry : entries_) {
        // Not a structured binding: clang 14 does not let a lambda capture one.
        const auto& key = entry.first;
        // Dispatches on the stored type, so a bool stays a JSON bool and an integer stays an
        // integer. Doubles need their own branch because JSON has no NaN or infinity.
        std::visit(
            [&out, &key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, double>) {
                    out[key] = std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
                } else {
                    out[key] = v;
                }
            },
            entry.second);
    }
    return out;
}

void AnalyticsSink::ReportEvent(std::string name, const AnalyticsParameters& parameters) {
    if (name.empty()) {
        Log::Warning("AnalyticsSink: an event needs a name.");
        return;
    }
    if (!enabled_) return;
    // A full log drops its oldest half at once: at 4096 entries, 2048 go and this event becomes
    // number 2049. The costly shift of the vector thus happens once per 2048 further events, not
    // on each report.
    if (events_.size() >= kLogLimit)
        events_.erase(events_.begin(), events_.begin() + static_cast<long>(kLogLimit / 2));
    events_.push_back({std::move(name), parameters, world_.time().unscaledTime});
    const AnalyticsEvent event = events_.back();  // a listener may report again and move the log
    // Looping over a copy lets a callback add or remove listeners without invalidating the loop. A
    // listener removed meanwhile still gets this event; one added meanwhile does not.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) {
        if (fn) fn(event);
    }
}

int AnalyticsSink::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AnalyticsEvent& e) { return e.name == name; }));
}

const AnalyticsEvent* AnalyticsSink::Last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

int AnalyticsSink::AddListener(Listener fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void AnalyticsSink::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

AnalyticsSink& AnalyticsSink::Current() {
    return World::Require().Service<AnalyticsSink>();
}

}  // namespace engine::platform
