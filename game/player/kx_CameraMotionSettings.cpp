// kx_CameraMotionSettings: reading the camera motion settings and motion curves from content.
#include "game/player/kx_CameraMotionSettings.h"

#include <cmath>
#include <vector>

#include "game/core/LenientJsonFields.h"

namespace Zarn::Core::Motion {

namespace {
// Builds camera motion settings and first-person motion data from JSON, starting from objects that
// hold their member defaults. LenientJsonFields reads the plain values, while ReadCurve validates
// a whole list of keys before it replaces a curve. ReadCurves applies that to the three axes of
// one body part.
constexpr std::string_view kSettingsOwner = "kx_CameraMotionSettings";
constexpr std::string_view kMotionOwner = "FirstPersonMotionData";

// The type is tested first because converting a JSON string or null to double throws.
bool FiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Each axis stands alone: a missing or malformed X keeps its flat curve and Y and Z are still
// read.
void ReadCurves(const nlohmann::json& content, std::string_view key, MotionCurves& curves) {
    if (!content.is_object()) return;
    auto it = content.find(key);
    if (it == content.end()) return;
    ReadCurve(*it, "X", kMotionOwner, curves.X);
    ReadCurve(*it, "Y", kMotionOwner, curves.Y);
    ReadCurve(*it, "Z", kMotionOwner, curves.Z);
}
}  // namespace

void ReadCurve(const nlohmann::json& content, std::string_view key, std::string_view owner,
               engine::AnimationCurve& curve) {
    if (!content.is_object()) return;
    auto it = content.find(key);
    // An absent curve is normal and stays silent; the warning below is for one that is present but
    // malformed.
    if (it == content.end()) return;
    // Keys are gathered aside, so a bad key late in the list leaves the caller's curve untouched.
    std::vector<engine::Keyframe> keys;
    // An empty list counts as malformed, so a curve is not replaced by one without keys.
    bool ok = it->is_array() && !it->empty();
    if (ok) {
        for (const nlohmann::json& k : *it) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
                ok = false;
                break;
            }
            for (const nlohmann::json& n : k) ok = ok && FiniteNumber(n);
            if (!ok) break;
            // Two-number keys get flat tangents: [0.5, 1] becomes time 0.5, value 1, tangents 0
            // and 0, while [0.5, 1, 0, 2] leaves the key with slope 2.
            const float in = k.size() == 4 ? k[2].get<float>() : 0.0f;
            const float out = k.size() == 4 ? k[3].get<float>() : 0.0f;
            keys.emplace_back(k[0].get<float>(), k[1].get<float>(), in, out);
        }
    }
    if (!ok) {
        engine::Log::Warning(engine::Str(owner, ": '", key, Zarn::Internal::kJsonWrongField));
        return;
    }
    curve.SetKeys(std::move(keys));
}

std::shared_ptr<FirstPersonMotionData> FirstPersonMotionData::FromJson(const nlohmann::json& content) {
    auto data = std::make_shared<FirstPersonMotionData>();
    Zarn::Internal::LenientJsonFields f(content, std::string(kMotionOwner));
    f.Read("Name", data->Name);
    f.Read("Duration", data->Duration);
    ReadCurves(content, "HeadAnimation", data->HeadAnimation);
    ReadCurves(content, "ArmsAnimation", data->ArmsAnimation);
    return data;
}

}  // namespace Zarn::Core::Motion

std::shared_ptr<kx_CameraMotionSettings> kx_CameraMotionSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<kx_CameraMotionSettings>();
    Zarn::Internal::LenientJsonFields f(content, std::string(Zarn::Core::Motion::kSettingsOwner));
    f.Read("smooth", s->smooth);
    f.Read("tiltAngle", s->tiltAngle);
    f.Read("sideMoveEffector", s->sideMoveEffector);
    f.Read("aimMultiplier", s->aimMultiplier);
    f.Read("breatheAmplitude", s->breatheAmplitude);
    f.Read("breathePeriod", s->breathePeriod);
    f.Read("downMotionDuration", s->downMotionDuration);
    f.Read("DownAmount", s->DownAmount);
    Zarn::Core::Motion::ReadCurve(content, "downPitchMovement", Zarn::Core::Motion::kSettingsOwner,
                                  s->downPitchMovement);
    return s;
}
