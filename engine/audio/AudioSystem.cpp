// Audio system: source registry, the frame step, listener settings and the play log.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// Holds the world's audio sources, drives them from a frame phase handler and logs what starts.
// Step passes unscaled time to active sources and destroys the object of a temporary source that
// reports itself finished. The source list holds references that can turn null, so readers test
// them before use.
AudioSystem::AudioSystem(World& world) : world_(world) {
    // After the animators (order 0), so sounds started by clip events count as started this frame.
    phaseId_ = world_.AddPhaseHandler(
        FramePhase::Animation, [this] { Step(); }, 50);
}

AudioSystem::~AudioSystem() {
    world_.RemovePhaseHandler(phaseId_);
}

void AudioSystem::Register(AudioSource* source) {
    if (source) sources_.emplace_back(source);
}

std::vector<AudioSource*> AudioSystem::Sources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : sources_)
        if (s) out.push_back(s.Get());
    return out;
}

void AudioSystem::SetListenerVolume(float v) {
    if (!std::isfinite(v)) return;
    listenerVolume_ = Mathf::Clamp01(v);
}

int AudioSystem::CountPlays(std::string_view clipName) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [&](const AudioPlayRecord& r) { return r.clip == clipName; }));
}

void AudioSystem::Record(AudioPlayRecord record) {
    // Trims in bulk: at 8192 records the oldest 4096 go, so the front erase runs once per 4096
    // additions.
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + static_cast<long>(kLogLimit / 2));
    record.time = world_.time().time;
    log_.push_back(std::move(record));
}

void AudioSystem::Step() {
    // A paused listener still steps sources, with zero time.
    const float dt = listenerPaused_ ? 0.0f : world_.time().unscaledDeltaTime;
    const long long frame = world_.time().frameCount;
    // Indexing up to a fixed count tolerates sources registered during the loop; iterators could
    // be invalidated. New ones wait for the next frame.
    const std::size_t count = sources_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AudioSource* s = sources_[i].Get();
        if (!s || !s->isActiveAndEnabled()) continue;
        s->AudioStep(dt, frame);
        if (s->FinishedAndDisposable()) world_.Destroy(s->gameObject());
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace engine
