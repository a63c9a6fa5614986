// Ai_Shooter_SoundsManager: playing a bot's sounds.
#include "game/bots/Ai_Shooter_SoundsManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

namespace Zarn::Runtime::AI {

namespace {
// Stops a bot's looping sound and plays its death or hit clip through a second source reference.
// Both references are resolved again on each call, so a missing source is handled there and not at
// setup.
constexpr std::string_view kNoSourceLog = "': no single-sound audio source to play on.";
constexpr std::string_view kNoClipLog = "': no clip for the bot sound ";
}  // namespace

void Ai_Shooter_SoundsManager::StopLifeSound() {
    if (engine::AudioSource* source = _lifeLoopSound_audioSource.Get()) source->Stop();
}

void Ai_Shooter_SoundsManager::PlaySound(SoundType sound) {
    engine::AudioSource* source = _onetime_audioSource.Get();
    if (!source) {
        engine::Log::Warning(engine::Str("Bot sounds of '", gameObject()->name(), kNoSourceLog));
        return;
    }
    // Any value other than Death selects the hit clip, so a new SoundType would play as Hit until
    // it gets its own case here.
    const std::shared_ptr<engine::AudioClip>& clip = sound == SoundType::Death ? _death_sound : _hit_sound;
    if (!clip) {
        engine::Log::Warning(engine::Str("Bot sounds of '", gameObject()->name(), kNoClipLog,
                                         sound == SoundType::Death ? "Death" : "Hit", "."));
        return;
    }
    source->SetClip(clip);
    source->Play();
}

}  // namespace Zarn::Runtime::AI
