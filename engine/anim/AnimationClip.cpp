// Animation clips: content decoding, event bookkeeping and the event-crossing rule.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

namespace {
// Converts wrap modes to and from text, builds clips from JSON or the current world's resources,
// and works out which events a time step crosses. Decode reads the length before the events,
// because each event is checked against it and then passes through AddEvent, which keeps the list
// sorted. CrossedEvents works on that list without changing it and answers with indices into it,
// so they hold only until the list is next modified.
struct WrapName {
    WrapMode mode;
    const char* name;
};
// Order matters: Once and Clamp share one value, and a lookup by mode returns the first match, so
// both are written as "Once". Both names still parse.
constexpr WrapName kWrapNames[] = {
    {WrapMode::Default, "Default"},   {WrapMode::Once, "Once"},
    {WrapMode::Clamp, "Clamp"},       {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"}};
}  // namespace

const char* WrapModeName(WrapMode mode) {
    for (const WrapName& w : kWrapNames) {
        if (w.mode == mode) return w.name;
    }
    return "Default";
}

// The match is case-sensitive, and `out` is left untouched on failure.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (const WrapName& w : kWrapNames) {
        if (text == w.name) {
            out = w.mode;
            return true;
        }
    }
    return false;
}

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {
    // A refused length leaves the clip at its initial 0.
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Warning(Str("Animation clip '", name_, "': length ", seconds, " refused."));
        return;
    }
    length_ = seconds;
    // Shortening pulls later events back to the new end: 0.2, 0.8 and 1.0 cut to 0.5 become 0.2,
    // 0.5 and 0.5. Clamping cannot reorder them, so no new sort is needed. Lengthening again does
    // not restore the old times.
    for (AnimationEvent& e : events_) e.time = Mathf::Clamp(e.time, 0.0f, length_);
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (event.functionName.empty()) {
        Log::Warning(Str("Animation clip '", name_, "': an event without a function name is refused."));
        return;
    }
    event.time = std::isfinite(event.time) ? Mathf::Clamp(event.time, 0.0f, length_) : 0.0f;
    // upper_bound finds the place after events of equal time, which keeps the order of adding;
    // lower_bound would reverse it.
    auto pos = std::upper_bound(events_.begin(), events_.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, std::move(event));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    std::string why;
    auto clip = Decode(json, why);
    if (!clip) Log::Warning(Str("Animation clip ", why, "; it is rejected."));
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Decode(const nlohmann::json& json, std::string& error) {
    detail::StrictJsonFields f(json, "Animation clip");
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = f.String("name");
    clip->length_ = f.NonNegative("length", 0.0f);
    // An explicit wrapMode wins; "loop" is read only when that field is absent.
    if (f.Has("wrapMode")) {
        const std::string mode = f.String("wrapMode");
        // Testing ok() first keeps a field that failed to read from also being reported as an
        // unknown mode.
        if (f.ok() && !ParseWrapMode(mode, clip->wrapMode_)) f.Fail(Str("wrap mode '", mode, "' is unknown"));
    } else if (f.Bool("loop", false)) {
        clip->wrapMode_ = WrapMode::Loop;
    }
    if (const nlohmann::json* events = f.Array("events")) {
        for (const nlohmann::json& e : *events) {
            detail::StrictJsonFields ef(e, "event");
            AnimationEvent ev;
            ev.time = ef.NonNegative("time", 0.0f);
            ev.functionName = ef.String("function");
            if (ef.ok() && ev.functionName.empty()) ef.Fail("has no function name");
            if (ef.Has("int") && ef.Has("string")) ef.Fail("has both an int and a string argument");
            if (ef.Has("int")) {
                ev.argument = AnimationEvent::Argument::Int;
                ev.intParameter = ef.Int("int", 0);
            } else if (ef.Has("string")) {
                ev.argument = AnimationEvent::Argument::String;
                ev.stringParameter = ef.String("string");
            }
            // Checked here because AddEvent would quietly clamp the time: an event at 0.5 s in a
            // 0.4 s clip would move to the end instead of rejecting the clip.
            if (ef.ok() && ev.time > clip->length_)
                ef.Fail(Str("at ", ev.time, " s lies beyond the clip's end"));
            // Carries the event's error into the clip's reader, so the test below stops before a
            // bad event is added.
            f.Absorb(ef);
            if (!f.ok()) break;
            clip->AddEvent(std::move(ev));
        }
    }
    if (!f.ok()) {
        error = f.error();
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Animation clip '", name, "' asked for with no current world."));
        return nullptr;
    }
    auto clip = world->resources().Load<AnimationClip>(name);
    // Gives the clip a usable name, as a player names a state after its clip when no other name is
    // passed.
    if (clip && clip->name_.empty()) clip->name_ = std::string(name);
    return clip;
}

void CrossedEvents(const std::vector<AnimationEvent>& events, float length, ClipTimeMode mode, double from,
                   double to, std::vector<int>& out) {
    out.clear();
    if (events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const bool forward = to > from;
    struct Hit {
        double at;
        int index;
    };
    std::vector<Hit> hits;  // allocates only when the step crosses something

    // The first occurrence of a periodic position p (p + k * period) the step crosses, if any.
    auto first = [&](double p, double period, double& at) {
        if (forward) {
            // With p = 0.2, period 1 and a step from 2.5 to 3.3, ceil(2.3) is 3, giving 3.2, which
            // is a hit.
            at = p + std::ceil((from - p) / period) * period;  // smallest occurrence >= from
            // Rounding in the division and product can land just below `from`; the next occurrence
            // is then the right one.
            if (at < from) at += period;
            return at < to;
        }
        at = p + std::floor((from - p) / period) * period;  // largest occurrence <= from
        if (at > from) at -= period;
        return at > to;
    };

    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const double e = events[i].time;
        double at = 0.0;
        bool hit = false;
        // A clip of zero length has no period to divide by, so its events are treated as fixed
        // times in each mode.
        if (mode == ClipTimeMode::Once || length <= 0.0f) {
            at = e;
            hit = forward ? (e >= from && e < to) : (e <= from && e > to);
        } else if (mode == ClipTimeMode::Loop) {
            hit = first(e, length, at);
        } else {
            // Each event occurs twice per period, at e and mirrored at period - e: in a 2 s clip,
            // 0.5 recurs at 3.5.
            const double period = 2.0 * length;
            double a = 0.0;
            double b = 0.0;
            const bool ha = first(e, period, a);
            // At either end of the clip the mirrored position falls on the same moments as the
            // first one, so it is skipped.
            const bool hb = (e != 0.0 && e != length) && first(period - e, period, b);
            if (ha && hb) {
                // Takes whichever the step meets first: from 0 to 4 that is 0.5, from 4 to 0 it is
                // 3.5.
                at = forward ? std::min(a, b) : std::max(a, b);
            } else {
                at = ha ? a : b;
            }
            hit = ha || hb;
        }
        if (hit) hits.push_back({at, i});
    }
    // At equal times the occurrence of the later event belongs to the earlier loop (the end of one loop
    // comes before the start of the next), so it goes first when playing forward.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& x, const Hit& y) {
        if (x.at != y.at) return forward ? x.at < y.at : x.at > y.at;
        // In a 1 s loop stepped from 0.9 to 1.1, events authored at 0 and 1 both occur at 1.0, and
        // the one at 1 is reported first. Events with the same authored time keep their list order
        // through the stable sort.
        const float ex = events[x.index].time;
        const float ey = events[y.index].time;
        return forward ? ex > ey : ex < ey;
    });
    for (const Hit& h : hits) out.push_back(h.index);
}

}  // namespace engine
