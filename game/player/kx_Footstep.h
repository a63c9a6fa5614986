// kx_Footstep: a character's footstep sounds: the surface ray, the group choice and the pace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Physics.h"
#include "game/player/kx_FootStepsLibrary.h"

namespace engine {
class AudioSource;
}

class kx_Footstep : public engine::Behaviour {
public:
    // The surface ray's length below the object, metres.
    static constexpr float kSurfaceRayLength = 5.0f;
    // Minimum hearing distance as a share of the audio hub's maximum footstep distance.
    static constexpr float kMinDistanceShare = 0.05f;

    // Editor data.
    std::shared_ptr<kx_FootStepsLibrary> footStepsLibrary;
    std::uint32_t surfaceLayers = engine::Physics::DefaultRaycastLayers;
    float stepsVolume = 0.7f;
    float stealthModeVolumeMultiplier = 0.1f;
    float walkSpeed = 4.0f;
    // Seconds between steps.
    float walkStepRate = 0.44f;
    float runStepRate = 0.34f;
    float crouchStepRate = 0.54f;

    // Takes the object's audio source (or adds one) and sets it up as a 3-D source.
    void Awake() override;

    // Plays a step once the current interval has passed since the last one, then picks the next
    // interval from the speed.
    void UpdateStep(float speed);
    // Casts below the feet; the hit object's tag picks the group. No hit plays nothing.
    void DetectAndPlaySurface();
    void PlayStepForTag(std::string_view tag);
    // A random clip of the group with this tag, of the first group when none matches; null without a
    // library or when that group has no clips.
    std::shared_ptr<engine::AudioClip> GetStepSoundFor(std::string_view tag);
    // Random pitch in the library's range, volume = multiplier x stepsVolume.
    void PlayStepSound(const std::shared_ptr<engine::AudioClip>& clip);
    // Callers set it before each step (the controller: quieter while sneaking or crouching).
    void SetVolumeMuliplier(float multiplier) { volumeMultiplier_ = multiplier; }

    float VolumeMultiplier() const { return volumeMultiplier_; }
    float StepInterval() const { return stepInterval_; }
    const std::string& LastSurfaceTag() const { return lastSurfaceTag_; }
    engine::AudioSource* Source() const { return source_.Get(); }

    // runStepRate above walkSpeed + 1, crouchStepRate below walkSpeed - 1, else walkStepRate.
    static float StepIntervalFor(float speed, float walkSpeed, float walkStepRate, float runStepRate,
                                 float crouchStepRate);

private:
    engine::Ref<engine::AudioSource> source_;
    std::string lastSurfaceTag_;
    float stepInterval_ = 0.0f;  // the first step plays at once
    float lastStepTime_ = 0.0f;
    float volumeMultiplier_ = 1.0f;
};
