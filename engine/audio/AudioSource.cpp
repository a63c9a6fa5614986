// Audio sources: play, delay, one-shots, pause, timing against the clip length, and the listener settings.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

// Keeps time for one main voice and any number of overlapping one-shots per source, without
// producing sound. Play, PlayDelayed and PlayOneShot set up the state, and AudioStep advances it
// by the frame's delta scaled by pitch. Each actual start is reported to the world's AudioSystem
// as a play record. The main voice moves between stopped, delayed and playing, while a single
// pause flag freezes it together with the one-shots.
float AudioSource::Clamped(float v, float lo, float hi, float keep) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(v)) return keep;
    return std::clamp(v, lo, hi);
}

// The flag keeps the source from being registered twice.
void AudioSource::Awake() {
    if (registered_) return;
    registered_ = true;
    world().Service<AudioSystem>().Register(this);
}

// Play is only requested here and happens in the next AudioStep, so a clip assigned after enabling
// is still picked up.
void AudioSource::OnEnable() {
    if (playOnAwake_) pendingAutoPlay_ = true;
}

void AudioSource::OnDisable() {
    pendingAutoPlay_ = false;
    Stop();
}

// Setting the same clip again leaves playback untouched. A new one stops the main voice or its
// pending delay, but running one-shots go on because they hold their own clips.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    voice_ = Voice::Stopped;
    time_ = 0.0;
}

// A delayed start already counts as playing; a paused source does not.
bool AudioSource::isPlaying() const {
    return !paused_ && (voice_ != Voice::Stopped || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = std::clamp<double>(seconds, 0.0, clip_->length());
}

long long AudioSource::FrameNow() const {
    return gameObject() ? world().time().frameCount : 0;
}

// Needs a clip and a game object. Both Play and an expired delay come through here, so a delayed
// sound is recorded when it starts, not when it is requested.
void AudioSource::Begin() {
    voice_ = Voice::Playing;
    time_ = 0.0;
    started_ = true;
    AudioPlayRecord r;
    r.clip = clip_->name();
    r.source = atPoint_ ? std::string() : gameObject()->name();
    r.atPoint = atPoint_;
    r.position = transform()->position();
    r.volume = volume_;
    r.pitch = pitch_;
    r.loop = loop_;
    world().Service<AudioSystem>().Record(std::move(r));
}

void AudioSource::Play() {
    pendingAutoPlay_ = false;
    if (!clip_) {
        Log::Warning(Str("AudioSource on '", gameObject()->name(), "': Play without a clip."));
        return;
    }
    paused_ = false;
    startFrame_ = FrameNow();
    Begin();
}

void AudioSource::PlayDelayed(float delay) {
    pendingAutoPlay_ = false;
    if (!clip_) {
        Log::Warning(Str("AudioSource on '", gameObject()->name(), "': PlayDelayed without a clip."));
        return;
    }
    // A zero, negative, NaN or infinite delay plays at once.
    if (!(delay > 0.0f) || !std::isfinite(delay)) {
        Play();
        return;
    }
    paused_ = false;
    voice_ = Voice::Delayed;
    time_ = 0.0;
    delayLeft_ = delay;
    startFrame_ = FrameNow();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning(Str("AudioSource on '", gameObject()->name(), "': PlayOneShot without a clip."));
        return;
    }
    const long long frame = FrameNow();
    AudioPlayRecord r;
    r.clip = clip->name();
    r.source = gameObject()->name();
    r.position = transform()->position();
    // A negative scale mutes the shot and a non-finite one counts as 1; volume 0.5 with scale 0.4
    // records 0.2.
    r.volume = volume_ * (std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f);
    r.pitch = pitch_;
    r.oneShot = true;
    // The clip is moved away here, so its name has to be read before this. paused_ is left alone,
    // so a shot added to a paused source waits with the rest.
    oneShots_.push_back({std::move(clip), 0.0, frame});
    started_ = true;
    world().Service<AudioSystem>().Record(std::move(r));
}

void AudioSource::Stop() {
    pendingAutoPlay_ = false;
    voice_ = Voice::Stopped;
    paused_ = false;
    time_ = 0.0;
    delayLeft_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // With nothing active the flag stays clear; otherwise it would hold back a later one-shot.
    if (voice_ != Voice::Stopped || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::AudioStep(float dt, long long frame) {
    if (pendingAutoPlay_) {
        pendingAutoPlay_ = false;
        // playOnAwake_ is tested again because it may have been switched off since OnEnable.
        if (playOnAwake_ && clip_) Play();
    }
    if (paused_) return;
    // The absolute value makes a negative pitch run forward at the same rate; pitch 0 holds the
    // position.
    const double rate = std::fabs(pitch_);
    // A sound started in this same frame does not advance until the next one.
    if (voice_ != Voice::Stopped && startFrame_ != frame && clip_) {
        if (voice_ == Voice::Delayed) {
            // The delay counts down in unscaled dt; pitch affects only the clip position.
            delayLeft_ -= dt;
            if (delayLeft_ <= 0.0) {
                // The overshoot is carried into the clip: with 0.05 s left, dt 0.08 and pitch 2,
                // playback begins at 0.06. It is set after Begin, which resets time_ to 0.
                const double over = -delayLeft_;
                Begin();
                time_ = over * rate;
            }
        } else {
            time_ += dt * rate;
        }
        const double len = clip_->length();
        if (voice_ == Voice::Playing && time_ >= len) {
            if (loop_ && len > 0.0) {
                // Keeps the remainder so loops do not drift: 1.2 s into a 0.5 s clip becomes 0.2.
                // The len > 0 test guards fmod against a zero divisor.
                time_ = std::fmod(time_, len);
            } else {
                voice_ = Voice::Stopped;
                time_ = 0.0;
            }
        }
    }
    for (OneShot& o : oneShots_) {
        if (o.startFrame != frame) o.elapsed += dt * rate;
    }
    // A zero-length shot is removed at the first unpaused step, even in its start frame.
    std::erase_if(oneShots_, [](const OneShot& o) { return o.elapsed >= o.clip->length(); });
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume) {
    World* world = World::Current();
    if (!world || !clip) {
        Log::Warning("AudioSource::PlayClipAtPoint needs a current world and a clip.");
        return;
    }
    GameObject* go = world->CreateGameObject("One shot audio");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(std::move(clip));
    s->SetVolume(volume);
    s->SetSpatialBlend(1.0f);
    // Must be set before Play, since Begin reads it to mark the record and leave its source name
    // empty.
    s->atPoint_ = true;
    s->destroyWhenDone_ = true;
    s->Play();
}

// Without a current world this answers full volume, whereas SetVolume goes through World::Require.
float AudioListener::volume() {
    World* w = World::Current();
    return w ? w->Service<AudioSystem>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
    World::Require().Service<AudioSystem>().SetListenerVolume(v);
}

bool AudioListener::pause() {
    World* w = World::Current();
    return w && w->Service<AudioSystem>().listenerPaused();
}

void AudioListener::SetPause(bool paused) {
    World::Require().Service<AudioSystem>().SetListenerPaused(paused);
}

}  // namespace engine
