// Particle systems: play state, emission over time, particle lifetimes and counts (nothing is drawn).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Simulates in FramePhase::Animation with the frame's scaled delta time while its object is active.
//
// A playing system emits `emissionRate` particles per second (while emission is enabled) and each lives
// `startLifetime` seconds, at most maxParticles at once. A looping system plays until stopped; a
// non-looping one stops emitting after `duration` seconds and stops playing once its last particle has
// died. Stop makes it not playing at once; with StopEmitting its particles live out their lifetime
// (IsAlive stays true until they have), with StopEmittingAndClear they go at once. Clear removes the
// particles and leaves the play state.
//
// Play on wake: with playOnAwake the system starts at its first simulation step after the object is
// enabled (every time it is re-enabled, as a pooled effect expects), unless Play or Stop was called
// first. Disabling the object stops and clears it. Play, Stop and Clear also reach every particle system
// in the object's children unless withChildren is false.
class ParticleSystem final : public Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Adds particles now (also while stopped), up to maxParticles.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds since Play, wrapped into the duration for a looping system and held at it otherwise.
    float time() const { return static_cast<float>(loop_ ? time_ : std::min<double>(time_, duration_)); }

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.05f ? seconds : 0.05f; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0.0f ? seconds : 0.0f; }
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int n) { maxParticles_ = n > 0 ? n : 0; }
    // Particles per second over time.
    float emissionRate() const { return emissionRate_; }
    void SetEmissionRate(float perSecond) { emissionRate_ = perSecond > 0.0f ? perSecond : 0.0f; }
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }

    // Called by the render system once per frame.
    void Simulate(float deltaTime);

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);

    std::vector<double> particles_;  // death times on this system's clock
    double clock_ = 0.0;
    double time_ = 0.0;
    double emitCarry_ = 0.0;
    bool playing_ = false;
    bool pendingAutoPlay_ = false;
    bool registered_ = false;
    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5.0f;
    int maxParticles_ = 1000;
    float emissionRate_ = 10.0f;
    bool emissionEnabled_ = true;
};

}  // namespace engine
