// Animation clips (length, wrap mode, authored events) and the rule for which events a time step crosses.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"

namespace engine {

// How a clip continues past its end. Clamp is another name for Once.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

const char* WrapModeName(WrapMode mode);
// Reads "Default", "Once", "Clamp", "Loop", "PingPong" or "ClampForever"; false for anything else.
bool ParseWrapMode(std::string_view text, WrapMode& out);

// One authored event of a clip: at `time` seconds into the clip, the handler registered under
// `functionName` on the clip's object is called with the argument (see AnimationEventHandlers).
struct AnimationEvent {
    enum class Argument { None = 0, Int = 1, String = 2 };

    float time = 0.0f;
    std::string functionName;
    Argument argument = Argument::None;
    int intParameter = 0;
    std::string stringParameter;

    static AnimationEvent Void(float time, std::string function) {
        return {time, std::move(function), Argument::None, 0, {}};
    }
    static AnimationEvent WithInt(float time, std::string function, int value) {
        return {time, std::move(function), Argument::Int, value, {}};
    }
    static AnimationEvent WithString(float time, std::string function, std::string value) {
        return {time, std::move(function), Argument::String, 0, std::move(value)};
    }
};

class AnimationClip final : public Asset {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

    // Content form: {"name": "Fire", "length": 0.4, "wrapMode": "Loop" (or "loop": true),
    //  "events": [{"time": 0.1, "function": "FireAudio"}, {"time": 0.2, "function": "ReloadSound", "int": 1},
    //             {"time": 0.3, "function": "PlayHeadAnimation", "string": "shake-small"}]}.
    // Anything that does not fit (negative length, an event outside the clip, a wrong type) rejects the
    // whole clip with one warning.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json);
    // FromJson without the warning: null with the reason in `error`.
    static std::shared_ptr<AnimationClip> Decode(const nlohmann::json& json, std::string& error);
    // The clip of that name from the current world's resources; the resource name becomes the clip's
    // name when the content did not give one. Null with a warning when there is none.
    static std::shared_ptr<AnimationClip> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float length() const { return length_; }
    void SetLength(float seconds);  // negative or non-finite values are refused with a warning
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool isLooping() const { return wrapMode_ == WrapMode::Loop; }

    // Events stay sorted by time (events at equal times keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }
    // The time is clamped into [0, length]; an empty function name is refused with a warning.
    void AddEvent(AnimationEvent event);
    void ClearEvents() { events_.clear(); }

private:
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationEvent> events_;
};

enum class ClipTimeMode { Once, Loop, PingPong };

// Which events a play time step crosses, in the order the step crosses them.
//
// Times are unwrapped clip seconds (a looping clip's time keeps growing past its length). A forward step
// from `from` to `to` crosses an event when one of its occurrences lies in [from, to): an event at the
// time a state starts fires on the first step, and an event at the exact end of one step fires on the
// next, never twice. A backward step (to < from) crosses occurrences in (to, from]. Loop repeats the
// events every `length` seconds; PingPong plays them forward then backward over 2 x length. Once keeps
// them where they are, so a clip held past its end crosses nothing more.
//
// However large the step, each event is reported at most once (at its first occurrence in the step), so
// advancing a looping clip by many lengths in one call fires every event once, not once per loop.
void CrossedEvents(const std::vector<AnimationEvent>& events, float length, ClipTimeMode mode, double from,
                   double to, std::vector<int>& out);

}  // namespace engine
