// Scene render settings (fog, ambient light, sky) and the graphics device's capabilities, per world.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// World services: RenderSettings::Current() and SystemInfo::Current() are the current world's.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    std::shared_ptr<Material> skybox;

    static RenderSettings& Current();
};

// What the (headless) device can do. Tests turn features off to see the game's fallbacks.
struct SystemInfo {
    bool supportsImageEffects = true;
    bool supportsRenderTextures = true;
    std::string graphicsDeviceName = "Headless";
    int graphicsMemorySize = 2048;  // MB

    static SystemInfo& Current();
};

}  // namespace engine
