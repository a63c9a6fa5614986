// kx_AISoldierSettings: a bot template's movement speeds and distance bands.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"

namespace Zarn::Runtime::AI {

// A settings asset several bot templates may share. The defaults are the authored ones; note that
// farRange (the wander radius when not engaged) is below mediumRange.
class kx_AISoldierSettings : public engine::Asset {
public:
    float walkSpeed = 4.0f;
    float runSpeed = 8.0f;
    float crounchSpeed = 2.0f;
    float rotationSmoothing = 6.0f;  // factor of the body's turn toward its look direction
    float closeRange = 10.0f;        // at or below: chase band
    float mediumRange = 25.0f;       // below: medium band; also the radius of target searches
    float farRange = 20.0f;          // wander radius when not engaged
    float limitRange = 50.0f;        // at or beyond: the target is out of range

    static std::shared_ptr<kx_AISoldierSettings> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Runtime::AI
