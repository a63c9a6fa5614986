// Particle systems: play state, emission and particle lifetimes.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Runs each system as a list of particle death times on its own clock. Enabling only marks an
// automatic start, which the next Simulate carries out before it advances the clock, drops dead
// particles and emits by rate. Stopping ends emission, while particles that were not cleared go on
// ageing in Simulate.
void ParticleSystem::Awake() {
    if (registered_) return;
    registered_ = true;
    world().Service<RenderSystem>().Register(this);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) pendingAutoPlay_ = true;
}

void ParticleSystem::OnDisable() {
    pendingAutoPlay_ = false;
    playing_ = false;
    particles_.clear();
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.pendingAutoPlay_ = false;
        // A system already playing keeps its time and carry; only a stopped one starts from zero.
        if (p.playing_) return;
        p.playing_ = true;
        p.time_ = 0.0;
        p.emitCarry_ = 0.0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p.pendingAutoPlay_ = false;
        p.playing_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        particles_.push_back(clock_ + startLifetime_);
    }
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emissionEnabled_ && emissionRate_ > 0.0f && (loop_ || time_ < duration_);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (pendingAutoPlay_) {
        pendingAutoPlay_ = false;
        if (playOnAwake_) Play(false);
    }
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    clock_ += deltaTime;
    std::erase_if(particles_, [this](double death) { return death <= clock_; });
    if (!playing_) return;
    // Read before time_ moves on, so the step that crosses the end of the duration still emits.
    const bool emitting = isEmitting();
    double active = deltaTime;
    // Only the part of the step inside the duration counts: at time 4.9 of 5, a step of 0.3 emits
    // for 0.1 seconds.
    if (!loop_) active = std::max(0.0, std::min(static_cast<double>(deltaTime), duration_ - time_));
    time_ += deltaTime;
    if (loop_) time_ = std::fmod(time_, static_cast<double>(duration_));
    if (emitting) {
        emitCarry_ += active * emissionRate_;
        const int n = static_cast<int>(std::floor(emitCarry_));
        // The fraction waits for the next step: rate 10 with steps of 0.25 emits 2, then 3.
        emitCarry_ -= n;
        Emit(n);
    }
    if (!loop_ && time_ >= duration_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
