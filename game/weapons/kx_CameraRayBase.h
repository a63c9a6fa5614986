// kx_CameraRayBase: the contract of the camera ray that finds what the local player looks at.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/core/kx_Behaviour.h"

class kx_CameraRayBase : public Zarn::Internal::kx_Behaviour {
public:
    struct RayTriggerInfo {
        std::string Name;  // the scene object that fires the callback
        std::uint8_t Id = 0;
        std::function<void(bool)> Callback;
    };

    // Added to the check distance.
    float ExtraRayDistance() const { return extraRayDistance_; }
    void SetExtraRayDistance(float distance) { extraRayDistance_ = distance; }

    virtual bool IsCurrentlyDetecting() = 0;
    virtual void SetIsCurrentlyDetecting(bool detecting) = 0;
    virtual std::uint8_t AddTrigger(const RayTriggerInfo& info) = 0;
    virtual void RemoveTrigger(const RayTriggerInfo& info) = 0;
    virtual std::uint8_t SetActiver(bool active, std::uint8_t id) = 0;

private:
    float extraRayDistance_ = 0.0f;
};
