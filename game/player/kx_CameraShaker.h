// kx_CameraShaker: shakes the local camera pivot with any number of keyed presets that fade out.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "game/player/ShakerPresent.h"
#include "game/player/kx_CameraShakerBase.h"

// Shakes its transform by adding the offsets of keyed presets to a stored rest rotation. Hub
// requests and SetShake both end in AddShake, which stores the preset and starts one coroutine if
// none was stored. Each frame that coroutine calls Step for every preset, erases the faded ones
// and writes the sum, ending when the map is empty.
class kx_CameraShaker : public kx_CameraShakerBase {
public:
    using Preset = std::shared_ptr<Zarn::Core::Motion::ShakerPresent>;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetShake(const Preset& preset, const std::string& key) override { AddShake(preset, key, 1.0f); }
    void AddShake(const Preset& preset, const std::string& key, float influence);
    void RemoveShake(const std::string& key) override;
    void Stop() override;
    void SetCurrentAsOriginPosition() override;

    bool IsShaking() const { return sequence_.IsRunning() && running_; }
    std::size_t ActiveCount() const { return presets_.size(); }
    bool Has(const std::string& key) const { return presets_.count(key) > 0; }
    const engine::Vec3& origin() const { return origin_; }
    // Counts coroutine starts, not presets: one added while another is playing joins the running
    // sequence.
    int sequencesStarted() const { return sequencesStarted_; }

    // One preset's offset (pitch, yaw, roll) this frame after its time has moved on by dt.
    engine::Vec3 Step(Zarn::Core::Motion::ShakerPresent& preset, float dt, float now);

private:
    engine::Coroutine Shake();
    engine::Vec3 Perlin(const Zarn::Core::Motion::ShakerPresent& preset, float t) const;
    void OnShakeRequested(const Preset& preset, const std::string& key, float influence);

    std::map<std::string, Preset> presets_;
    // Rest rotation as local Euler angles in degrees.
    engine::Vec3 origin_;
    engine::CoroutineHandle sequence_;
    bool running_ = false;
    bool subscribed_ = false;
    int sequencesStarted_ = 0;
};
