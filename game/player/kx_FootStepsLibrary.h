// kx_FootStepsLibrary: the settings asset of footstep sound groups by surface tag.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"

// The group tag used on ladders, and the one every library is expected to carry.
inline constexpr std::string_view kGenericStepTag = "Generic";

struct AudioGroup {
    std::string Tag;
    std::vector<std::shared_ptr<engine::AudioClip>> StepSounds;

    static std::shared_ptr<AudioGroup> FromJson(const nlohmann::json& content);
};

// Content form: {"Groups": [{"Tag": "Generic", "StepSounds": [{"name": "...", "length": 0.3}]}],
// "pitchRange": [0.95, 1.05]}. The tags must match the scene's surface tags.
class kx_FootStepsLibrary : public engine::Asset {
public:
    std::vector<AudioGroup> Groups;
    engine::Vec2 pitchRange{0.95f, 1.05f};

    static std::shared_ptr<kx_FootStepsLibrary> FromJson(const nlohmann::json& content);
};
