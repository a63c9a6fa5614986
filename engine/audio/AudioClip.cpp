// Audio clips: construction checks and content decoding.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

// Builds clips as plain timing data, from code or from JSON, without any sample data. The
// constructor repairs bad values, whereas FromJson rejects the whole clip. Load goes through the
// current world's resources.
AudioClip::AudioClip(std::string name, float length, int channels, int frequency)
    : name_(std::move(name)),
      channels_(channels > 0 ? channels : 1),
      frequency_(frequency > 0 ? frequency : 44100) {
    // The negated comparison also catches NaN, which fails every ordered comparison; infinity
    // needs the second test.
    if (!(length >= 0.0f) || !std::isfinite(length)) {
        Log::Warning(Str("Audio clip '", name_, "': length ", length, " refused; using 0."));
        length = 0.0f;
    }
    length_ = length;
}

// Samples per channel, rounded to the nearest: 0.8 s at 44100 Hz gives 35280.
int AudioClip::samples() const {
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Audio clip");
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = f.String("name");
    // Testing ok() first keeps an earlier error from being followed by a second one.
    if (f.ok() && !f.Has("length")) f.Fail("has no length");
    clip->length_ = f.NonNegative("length", 0.0f);
    clip->channels_ = f.Int("channels", 1);
    clip->frequency_ = f.Int("frequency", 44100);
    if (f.ok() && (clip->channels_ <= 0 || clip->frequency_ <= 0))
        f.Fail("channels and frequency must be positive");
    if (!f.Report()) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Audio clip '", name, "' asked for with no current world."));
        return nullptr;
    }
    auto clip = world->resources().Load<AudioClip>(name);
    // Only an empty name is filled in, so a name given by the content wins.
    if (clip && clip->name_.empty()) clip->name_ = std::string(name);
    return clip;
}

}  // namespace engine
