// kx_AudioControllerBase: the hearing distances of 3-D sources that weapons, explosions and footsteps read.
#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "game/core/SceneInstance.h"

namespace Zarn::Audio {

// The audio hub's sound bank, player pool and music join this contract with the hub itself.
class kx_AudioControllerBase : public engine::Behaviour {
public:
    // Editor data: maximum hearing distances in metres; sources use a share of them as their minimum.
    static constexpr float kDefaultMaxFootstepDistance = 30.0f;
    static constexpr engine::AudioRolloffMode kDefaultRolloffMode = engine::AudioRolloffMode::Logarithmic;

    float maxWeaponDistance = 75.0f;
    float maxExplosionDistance = 100.0f;
    float maxFootstepDistance = kDefaultMaxFootstepDistance;
    engine::AudioRolloffMode audioRolloffMode = kDefaultRolloffMode;

    // The lobby's background music: starts with a fade-in, stops with a fade-out. Nothing until the
    // hub implements them.
    virtual void PlayBackground() {}
    virtual void StopBackground() {}

    // The hub of the current world's scene (inactive included), kept until it is destroyed; null without one.
    static kx_AudioControllerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_AudioControllerBase>();
    }
};

}  // namespace Zarn::Audio
