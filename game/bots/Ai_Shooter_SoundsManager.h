// Ai_Shooter_SoundsManager: a bot's looping life sound and its single death and hit sounds.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Zarn::Runtime::AI {

class Ai_Shooter_SoundsManager : public engine::Behaviour {
public:
    enum class SoundType { Death = 0, Hit = 1 };

    // Editor data.
    engine::Ref<engine::AudioSource> _lifeLoopSound_audioSource;
    engine::Ref<engine::AudioSource> _onetime_audioSource;
    std::shared_ptr<engine::AudioClip> _death_sound;
    std::shared_ptr<engine::AudioClip> _hit_sound;

    void StopLifeSound();
    // A missing source or clip is reported and nothing plays.
    void PlaySound(SoundType sound);
};

}  // namespace Zarn::Runtime::AI
