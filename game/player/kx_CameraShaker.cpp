// kx_CameraShaker: the shake sequence over Perlin and random presets, fade-in and fade-out, loops.
#include "game/player/kx_CameraShaker.h"

#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/EventHub.h"

using Zarn::Core::Motion::ShakeMethod;
using Zarn::Core::Motion::ShakerPresent;

// The pivot's rotation at wake-up becomes the rest pose that the shake offsets are added to and
// that Stop returns to.
void kx_CameraShaker::Awake() {
    SetCurrentAsOriginPosition();
}

void kx_CameraShaker::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        EventHub::CameraShakeRequested().Add(this, &kx_CameraShaker::OnShakeRequested);
    }
}

void kx_CameraShaker::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        EventHub::CameraShakeRequested().Remove(this, &kx_CameraShaker::OnShakeRequested);
    }
    // The engine ends the sequence with the behaviour; the presets it played end with it.
    running_ = false;
    // Emptying the map also lets the first AddShake after re-enabling see it empty and start a new
    // sequence.
    presets_.clear();
}

void kx_CameraShaker::OnShakeRequested(const Preset& preset, const std::string& key, float influence) {
    AddShake(preset, key, influence);
}

void kx_CameraShaker::AddShake(const Preset& preset, const std::string& key, float influence) {
    // A NaN or infinite influence would spread through the summed offset into the pivot's angles.
    if (!preset || !std::isfinite(influence)) return;
    // Read before the insertion, since afterwards the map is never empty and no sequence would
    // start.
    const bool wasEmpty = presets_.empty();
    // With starting off the shake skips its fade-in and begins at full strength: a 0.4 s preset
    // with a 0.2 fade-in share fades out over 0.32 s.
    preset->starting = false;
    preset->currentTime = 1.0f;
    preset->influence = influence;
    // Reusing a key replaces its preset, so repeated requests under one key do not stack.
    presets_[key] = preset;
    if (wasEmpty && isActiveAndEnabled()) {
        running_ = true;
        ++sequencesStarted_;
        sequence_ = StartCoroutine(Shake());
    }
}

void kx_CameraShaker::RemoveShake(const std::string& key) {
    presets_.erase(key);
}

void kx_CameraShaker::Stop() {
    if (sequence_.IsRunning()) StopCoroutine(sequence_);
    running_ = false;
    presets_.clear();
    transform()->SetLocalEulerAngles(origin_);
}

void kx_CameraShaker::SetCurrentAsOriginPosition() {
    origin_ = transform()->localEulerAngles();
}

engine::Vec3 kx_CameraShaker::Perlin(const ShakerPresent& p, float t) const {
    // A frequency of exactly 1 would divide by zero; such a preset stays still.
    if (p.burstFrequency == 1.0f) return engine::Vec3::Zero();
    float burst = engine::PerlinNoise(t / (1.0f - p.burstFrequency), t / (1.0f - p.burstFrequency));
    engine::Vec2 sum;
    float weight = 1.0f;
    float total = 0.0f;
    float f = p.frequency;
    for (int i = 0; i < p.octaves; ++i) {
        if (f == 1.0f) break;
        // The divisor turns frequency into noise speed: 0.98 samples at 5t, and the next octave
        // with lacunarity 20 has 19.6 and samples at about -0.0054t.
        const float c = t / (1.0f - f) / 10.0f;
        const engine::Vec2 n(engine::PerlinNoise(c, 0.5f), engine::PerlinNoise(0.5f, c));
        sum = sum + ((n + engine::Vec2(0.0352f, 0.0345f)) * 2.0f - engine::Vec2(1.0f, 1.0f)) * weight;
        total += weight;
        weight *= p.persistance;
        f *= p.lacunarity;
    }
    // No octave ran, because the count is zero or the first frequency is 1, and the division by
    // total below would be by zero.
    if (total <= 0.0f) return engine::Vec3::Zero();
    burst = std::pow(burst, p.burstContrast);
    const float a = p.amplitude * p.currentTime;
    const engine::Vec2 s = sum * burst / total * (a * 10.0f * p.influence);
    return {s.x, s.x, 0.0f};
}

engine::Vec3 kx_CameraShaker::Step(ShakerPresent& p, float dt, float now) {
    const float fadeIn = p.Duration * p.fadeInTime;
    const float fadeOut = p.Duration - fadeIn;
    if (p.starting) {
        // A preset without fade-in time jumps to full strength, which also avoids dividing by
        // zero.
        p.currentTime = fadeIn > 0.0f ? p.currentTime + dt / fadeIn : 1.0f;
        if (p.currentTime >= 1.0f) {
            p.currentTime = 1.0f;
            p.starting = false;
        }
    } else if (!p.Loop) {
        // Looping presets skip this and hold their strength until removed or stopped; without
        // fade-out time the shake ends in this step.
        p.currentTime = fadeOut > 0.0f ? p.currentTime - dt / fadeOut : 0.0f;
    }
    if (p.shakeMethod == ShakeMethod::RandomSet) {
        const float a = p.amplitude * p.currentTime;
        engine::Random& random = world().random();
        // Amplitude 1 at full strength gives up to half a degree either way on each axis.
        return {random.Range(-a, a) * 0.5f, random.Range(-a, a) * 0.5f, random.Range(-a, a) * 0.5f};
    }
    return Perlin(p, now);
}

engine::Coroutine kx_CameraShaker::Shake() {
    while (!presets_.empty()) {
        const float dt = engine::Time::deltaTime();
        const float now = engine::Time::time();
        engine::Vec3 offset;
        // Finished keys are erased after the loop, since erasing the current entry would
        // invalidate the iterator that the loop still uses.
        std::vector<std::string> finished;
        for (auto& [key, preset] : presets_) {
            offset = offset + Step(*preset, dt, now);
            if (!preset->starting && preset->currentTime <= 0.0f) finished.push_back(key);
        }
        for (const std::string& key : finished) presets_.erase(key);
        // Offsets go onto the fixed rest pose, not the current angles, so they do not accumulate
        // from frame to frame.
        transform()->SetLocalEulerAngles(origin_ + offset);
        co_await engine::NextFrame();
    }
    running_ = false;
}
