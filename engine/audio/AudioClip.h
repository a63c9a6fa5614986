// Audio clips: a named sound of known length (nothing is decoded; the engine only keeps time).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"

namespace engine {

class AudioClip final : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length, int channels = 1, int frequency = 44100);

    // Content form: {"name": "Fire", "length": 0.8, "channels": 2, "frequency": 44100}. A negative or
    // missing length, or channels / frequency that are not positive, reject the clip with one warning.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& json);
    // From the current world's resources; the resource name becomes the clip's name when the content
    // gave none. Null with a warning when there is none.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const;

private:
    std::string name_;
    float length_ = 0.0f;
    int channels_ = 1;
    int frequency_ = 44100;
};

}  // namespace engine
