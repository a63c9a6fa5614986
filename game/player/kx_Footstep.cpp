// kx_Footstep: the 3-D source set-up, the surface ray, the tag-to-group choice and the step pacing.
#include "game/player/kx_Footstep.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "game/settings/kx_AudioControllerBase.h"

// Paces a character's steps and turns the surface below into a sound. UpdateStep waits out the
// interval, DetectAndPlaySurface finds the surface tag, GetStepSoundFor picks a clip for it and
// PlayStepSound plays that clip on the source stored by Awake. Awake has to run first, since
// PlayStepSound returns silently without a source. PlayStepForTag joins the same path after the
// ray, for a tag that is already known.
void kx_Footstep::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source_.Reset(source);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetSpatialize(true);
    // Without an audio hub the hub's own defaults hold.
    using Zarn::Audio::kx_AudioControllerBase;
    const kx_AudioControllerBase* hub = kx_AudioControllerBase::Instance();
    const float maxDistance =
        hub ? hub->maxFootstepDistance : kx_AudioControllerBase::kDefaultMaxFootstepDistance;
    source->SetMaxDistance(maxDistance);
    source->SetMinDistance(maxDistance * kMinDistanceShare);
    source->SetRolloffMode(hub ? hub->audioRolloffMode : kx_AudioControllerBase::kDefaultRolloffMode);
}

float kx_Footstep::StepIntervalFor(float speed, float walkSpeed, float walkStepRate, float runStepRate,
                                   float crouchStepRate) {
    // With a walkSpeed of 4, speeds from 3 to 5 inclusive use the walking rate.
    if (speed > walkSpeed + 1.0f) return runStepRate;
    if (speed < walkSpeed - 1.0f) return crouchStepRate;
    return walkStepRate;
}

void kx_Footstep::UpdateStep(float speed) {
    const float now = engine::Time::time();
    if (now - lastStepTime_ < stepInterval_) return;
    DetectAndPlaySurface();
    // The interval changes only after a step, so a new speed first affects the wait that follows
    // it. The time is also stored when the ray hit nothing, which delays the next try by a full
    // interval.
    stepInterval_ = StepIntervalFor(speed, walkSpeed, walkStepRate, runStepRate, crouchStepRate);
    lastStepTime_ = now;
}

void kx_Footstep::DetectAndPlaySurface() {
    engine::RaycastHit hit;
    // Triggers are ignored so that a trigger volume around the feet cannot stand in for the
    // ground.
    if (!engine::Physics::Raycast(transform()->position(), engine::Vec3::Down(), hit, kSurfaceRayLength,
                                  surfaceLayers, engine::QueryTriggerInteraction::Ignore)) {
        return;
    }
    engine::GameObject* surface = hit.gameObject();
    if (!surface) return;
    lastSurfaceTag_ = surface->tag();
    PlayStepForTag(lastSurfaceTag_);
}

void kx_Footstep::PlayStepForTag(std::string_view tag) {
    PlayStepSound(GetStepSoundFor(tag));
}

std::shared_ptr<engine::AudioClip> kx_Footstep::GetStepSoundFor(std::string_view tag) {
    if (!footStepsLibrary || footStepsLibrary->Groups.empty()) return nullptr;
    // The first group is the fallback, so the order of Groups matters; among groups with equal
    // tags the first one wins.
    const AudioGroup* group = &footStepsLibrary->Groups.front();
    for (const AudioGroup& g : footStepsLibrary->Groups) {
        if (g.Tag == tag) {
            group = &g;
            break;
        }
    }
    // An empty matching group gives silence and does not fall back to the first group.
    if (group->StepSounds.empty()) return nullptr;
    const int count = static_cast<int>(group->StepSounds.size());
    return group->StepSounds[static_cast<std::size_t>(world().random().Range(0, count))];
}

void kx_Footstep::PlayStepSound(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = source_.Get();
    if (!clip || !source) return;
    if (footStepsLibrary) {
        source->SetPitch(
            world().random().Range(footStepsLibrary->pitchRange.x, footStepsLibrary->pitchRange.y));
    }
    // With stepsVolume at 0.7, a multiplier of 0.1 gives a volume of 0.07.
    source->SetVolume(volumeMultiplier_ * stepsVolume);
    source->PlayOneShot(clip);
}
