// Clip event handler table: registration, dispatch to an object's behaviours, upkeep of dead entries.
#include "engine/anim/AnimationEvents.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

// Keeps handlers in one row per game object, keyed by instance id, and runs those whose name
// matches when a clip event reaches that object. Adding a handler and logging a missing one both
// create rows and advance a shared counter, and the 256th such change sweeps out rows whose object
// is gone. Entries of a destroyed behaviour on a living object stay in the row until the next
// dispatch to that object.
void AnimationEventHandlers::AddHandler(Behaviour* owner, std::string functionName, Handler handler) {
    if (!owner || !owner->gameObject() || !handler) {
        Log::Warning("AnimationEventHandlers: a handler needs a live behaviour and a function.");
        return;
    }
    if (functionName.empty()) {
        Log::Warning("AnimationEventHandlers: a handler needs a function name.");
        return;
    }
    PerObject& per = objects_[owner->gameObject()->InstanceId()];
    per.object = owner->gameObject();
    per.entries.push_back({std::move(functionName), Ref<Behaviour>(owner), std::move(handler)});
    if (++changesSinceSweep_ >= 256) Sweep();
}

void AnimationEventHandlers::Remove(const Behaviour* owner, std::string_view functionName) {
    if (!owner || !owner->gameObject()) return;
    auto it = objects_.find(owner->gameObject()->InstanceId());
    if (it == objects_.end()) return;
    auto& entries = it->second.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) {
                                     return e.owner.Get() == owner &&
                                            (functionName.empty() || e.name == functionName);
                                 }),
                  entries.end());
}

int AnimationEventHandlers::Dispatch(GameObject* target, const AnimationEvent& e) {
    if (!target) return 0;
    auto it = objects_.find(target->InstanceId());
    // The calls are fixed before the first one runs, so a handler added by another handler first
    // runs at the next event.
    std::vector<Handler> calls;
    if (it != objects_.end()) {
        auto& entries = it->second.entries;
        // Entries whose behaviour has been destroyed are pruned here, before names are compared.
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& en) { return !en.owner; }),
            entries.end());
        for (const Entry& en : entries) {
            if (en.name == e.functionName) calls.push_back(en.fn);
        }
    }
    if (calls.empty()) {
        // This creates a row even for an object without handlers, because the row holds the names
        // already warned about. Setting its object keeps the row through the Sweep below.
        PerObject& per = objects_[target->InstanceId()];
        per.object = target;
        if (std::find(per.warned.begin(), per.warned.end(), e.functionName) == per.warned.end()) {
            per.warned.push_back(e.functionName);
            if (++changesSinceSweep_ >= 256) Sweep();
            Log::Warning(Str("Clip event '", e.functionName, "' on '", target->name(), "' has no handler."));
        }
        return 0;
    }
    // Copies: a handler may register or remove handlers while we call.
    for (auto& fn : calls) fn(e);
    return static_cast<int>(calls.size());
}

bool AnimationEventHandlers::HasHandler(const GameObject* target, std::string_view functionName) const {
    if (!target) return false;
    auto it = objects_.find(target->InstanceId());
    if (it == objects_.end()) return false;
    // A const lookup cannot prune, so dead owners are skipped instead.
    return std::any_of(it->second.entries.begin(), it->second.entries.end(),
                       [&](const Entry& en) { return en.owner && en.name == functionName; });
}

// Instance ids are never reused, so the entries of a destroyed object can only be dropped, never met again.
void AnimationEventHandlers::Sweep() {
    changesSinceSweep_ = 0;
    for (auto it = objects_.begin(); it != objects_.end();) {
        it = it->second.object ? std::next(it) : objects_.erase(it);
    }
}

}  // namespace engine
