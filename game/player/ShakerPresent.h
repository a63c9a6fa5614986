// ShakerPresent: one camera shake preset with the run-time state of the shake it is playing.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"

namespace Zarn::Core::Motion {

// The shipped presets: hits on the local player, explosions near it, and its own shots.
inline constexpr std::string_view kHitShakePreset = "CameraShakes/Hit";
inline constexpr std::string_view kExplosionShakePreset = "CameraShakes/Explosion";
inline constexpr std::string_view kFireShakePreset = "CameraShakes/Fire";

enum class ShakeMethod { PerlinNoise = 0, RandomSet = 1 };

}  // namespace Zarn::Core::Motion

ZARN_ENUM_NAMES(Zarn::Core::Motion::ShakeMethod,
                {Zarn::Core::Motion::ShakeMethod::PerlinNoise, "PerlinNoise"},
                {Zarn::Core::Motion::ShakeMethod::RandomSet, "RandomSet"});

namespace Zarn::Core::Motion {

// The run-time values (currentTime, influence, starting) live on the preset itself: two callers that
// raise the same preset play one shake, and the latest call restarts it.
class ShakerPresent : public engine::Asset {
public:
    ShakeMethod shakeMethod = ShakeMethod::PerlinNoise;
    float Duration = 0.4f;   // seconds
    float amplitude = 1.0f;  // degrees
    float frequency = 0.98f;
    int octaves = 2;
    float persistance = 0.2f;
    float lacunarity = 20.0f;
    float burstFrequency = 0.5f;
    float burstContrast = 2.0f;
    float fadeInTime = 0.2f;  // share of Duration
    bool Loop = false;

    float currentTime = 1.0f;
    float influence = 1.0f;
    bool starting = false;

    static std::shared_ptr<ShakerPresent> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Core::Motion
