// The per-world audio system: steps sources, holds the listener settings and the play log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class World;
class AudioSource;
class AudioClip;

// One sound that started.
struct AudioPlayRecord {
    std::string clip;
    std::string source;  // the source's object name; empty for PlayClipAtPoint
    bool atPoint = false;
    Vec3 position;        // the point, or the source's position when it started
    float volume = 1.0f;  // the source volume (times the one-shot scale); the listener volume is not in it
    float pitch = 1.0f;
    double time = 0.0;  // the world's game time when it started (after any delay)
    bool oneShot = false;
    bool loop = false;
};

class AudioSystem {
public:
    // The log keeps the latest this many records.
    static constexpr std::size_t kLogLimit = 8192;

    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Register(AudioSource* source);
    std::vector<AudioSource*> Sources() const;

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

    const std::vector<AudioPlayRecord>& PlayLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }
    int CountPlays(std::string_view clipName) const;
    void Record(AudioPlayRecord record);

private:
    void Step();

    World& world_;
    int phaseId_ = 0;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<AudioPlayRecord> log_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace engine
