// Audio sources and the listener: playback state and settings of sounds, kept and timed, never heard.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// A sound emitter on an object.
//
// Time: sources advance in FramePhase::Animation (after the animators, so clip events can start sounds)
// by the frame's unscaled delta time times |pitch|: sound keeps its pace when game time is scaled or
// stopped. A sound started during a frame first advances in the next frame, so a clip of length L at
// pitch p plays for exactly L / p seconds of frames. A pitch of 0 never ends.
//
// isPlaying: true from Play (or PlayDelayed, including its delay) until the clip's length has elapsed at
// the pitch, for ever when looping, and while any one-shot still sounds. A paused source is not playing
// (isPlaying false) but keeps its place; UnPause carries on from there. Pausing the listener freezes
// every source's time without changing isPlaying. Stop ends the clip and every one-shot and rewinds.
// Disabling the source (or deactivating its object) stops it.
//
// Play-on-wake: a source with playOnAwake and a clip starts at the first audio step after it is
// enabled, so a source configured right after AddComponent starts with its final settings (or not at
// all when playOnAwake was turned off meanwhile). Play, PlayDelayed or Stop called before then wins.
class AudioSource final : public Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what is playing from the old one (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = Clamped(v, 0.0f, 1.0f, volume_); }
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = Clamped(p, -3.0f, 3.0f, pitch_); }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    // 0 is fully 2-D, 1 fully 3-D.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b) { spatialBlend_ = Clamped(b, 0.0f, 1.0f, spatialBlend_); }
    bool spatialize() const { return spatialize_; }
    void SetSpatialize(bool on) { spatialize_ = on; }
    // Degrees, 0..360.
    float spread() const { return spread_; }
    void SetSpread(float degrees) { spread_ = Clamped(degrees, 0.0f, 360.0f, spread_); }
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float pan) { panStereo_ = Clamped(pan, -1.0f, 1.0f, panStereo_); }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = Clamped(d, 0.0f, Mathf::Infinity, minDistance_); }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = Clamped(d, 0.0f, Mathf::Infinity, maxDistance_); }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
    // 0 (most important) .. 256.
    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p < 0 ? 0 : (p > 256 ? 256 : p); }

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (0 while stopped or delayed).
    float time() const { return static_cast<float>(time_); }
    // Clamped into the clip; ignored without a clip.
    void SetTime(float seconds);

    // Starts the clip from its beginning (restarting it when it plays). Without a clip: a warning.
    void Play();
    // Starts the clip after `delay` seconds; it is playing (and its time 0) during the delay.
    void PlayDelayed(float delay);
    // Plays a clip over whatever plays, at volume x volumeScale; it does not change clip or time.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Plays a clip at a world point from a temporary 3-D source ("One shot audio") that destroys itself
    // once the clip has played. Uses the current world.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume = 1.0f);

    // Called by the audio system once per frame.
    void AudioStep(float unscaledDeltaTime, long long frame);
    bool FinishedAndDisposable() const { return destroyWhenDone_ && !isPlaying() && !paused_ && started_; }

private:
    enum class Voice { Stopped, Delayed, Playing };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double elapsed = 0.0;
        long long startFrame = 0;
    };

    static float Clamped(float v, float lo, float hi, float keep);
    long long FrameNow() const;
    void Begin();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    bool spatialize_ = false;
    float spread_ = 0.0f;
    float panStereo_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    int priority_ = 128;

    Voice voice_ = Voice::Stopped;
    bool paused_ = false;
    double time_ = 0.0;
    double delayLeft_ = 0.0;
    long long startFrame_ = -1;
    std::vector<OneShot> oneShots_;
    bool pendingAutoPlay_ = false;
    bool registered_ = false;
    bool atPoint_ = false;
    bool destroyWhenDone_ = false;
    bool started_ = false;
};

// Marks the object that hears. Volume and pause belong to the world, not to the component.
class AudioListener final : public Behaviour {
public:
    // 0..1, a master volume over every source.
    static float volume();
    static void SetVolume(float v);
    // While paused no source's time moves.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
