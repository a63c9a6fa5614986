// MouseLookSettings: the look's smoothing and aim-sensitivity settings, read from content.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"

namespace Zarn::Internal::Scriptables {

enum class AimSensitivityAdjust { Relative = 0, Fixed = 1 };

}  // namespace Zarn::Internal::Scriptables

ZARN_ENUM_NAMES(Zarn::Internal::Scriptables::AimSensitivityAdjust,
                {Zarn::Internal::Scriptables::AimSensitivityAdjust::Relative, "Relative"},
                {Zarn::Internal::Scriptables::AimSensitivityAdjust::Fixed, "Fixed"});

namespace Zarn::Internal::Scriptables {

class MouseLookSettings : public engine::Asset {
public:
    bool useSmoothing = true;
    // How many frames the smoothing window spans; the window keeps one sample fewer than this.
    float framesOfSmoothing = 5.0f;
    bool lerpMovement = false;
    float smoothTime = 5.0f;
    AimSensitivityAdjust aimSensitivityAdjust = AimSensitivityAdjust::Relative;

    static std::shared_ptr<MouseLookSettings> FromJson(const nlohmann::json& content);
    // The configuration's look settings, or the defaults when it names none that loads.
    static std::shared_ptr<MouseLookSettings> Configured();
};

}  // namespace Zarn::Internal::Scriptables
