// kx_UCrosshairInfo: one crosshair graphic of the HUD with its sizes for rest, shot and aim.
#pragma once

#include "engine/Component.h"

namespace Zarn::Internal::Structures {

class kx_UCrosshairInfo : public engine::Component {
public:
    // A static crosshair never changes size (shots, aiming and crouching leave it alone).
    bool isStatic = false;
    float NormalScaleAmount = 50.0f;
    float OnFireScaleAmount = 75.0f;
    float OnAimScaleAmount = 35.0f;

    void SetActive(bool active);
};

}  // namespace Zarn::Internal::Structures
