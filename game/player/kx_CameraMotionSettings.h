// kx_CameraMotionSettings: the numbers of the camera's wiggle, breathing and landing dip, and the
// motion curves weapons play on the head and arms.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Curve.h"
#include "engine/Resources.h"

class kx_CameraMotionSettings : public engine::Asset {
public:
    float smooth = 4.0f;
    float tiltAngle = 6.0f;  // degrees
    float sideMoveEffector = 3.0f;
    float aimMultiplier = 0.5f;
    float breatheAmplitude = 0.5f;
    float breathePeriod = 1.0f;
    float downMotionDuration = 1.0f;  // seconds
    float DownAmount = 8.0f;          // degrees
    // Share of DownAmount over the dip's normalised time: full, eased to nothing at half time, full.
    engine::AnimationCurve downPitchMovement{{{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}};

    static std::shared_ptr<kx_CameraMotionSettings> FromJson(const nlohmann::json& content);
};

namespace Zarn::Core::Motion {

struct MotionCurves {
    engine::AnimationCurve X{{{0.0f, 0.0f}, {1.0f, 0.0f}}};
    engine::AnimationCurve Y{{{0.0f, 0.0f}, {1.0f, 0.0f}}};
    engine::AnimationCurve Z{{{0.0f, 0.0f}, {1.0f, 0.0f}}};
};

// A short motion a weapon animation plays on the head and the arms.
class FirstPersonMotionData : public engine::Asset {
public:
    std::string Name = "Motion Name";
    MotionCurves HeadAnimation;
    MotionCurves ArmsAnimation;
    float Duration = 2.0f;

    static std::shared_ptr<FirstPersonMotionData> FromJson(const nlohmann::json& content);
};

// Reads a curve authored as [[time, value], ...] or [[time, value, inTangent, outTangent], ...];
// anything else keeps `curve` as it is, with one warning naming the owner.
void ReadCurve(const nlohmann::json& content, std::string_view key, std::string_view owner,
               engine::AnimationCurve& curve);

}  // namespace Zarn::Core::Motion
