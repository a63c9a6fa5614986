// AimButton: the on-screen aim toggle.
#pragma once

#include "engine/Component.h"
#include "game/settings/kx_TouchHelper.h"

// ButtonClick is bound to the button's click event in the UI content.
class AimButton : public engine::Behaviour {
public:
    void ButtonClick() {
        if (auto* hub = kx_TouchHelper::RequireInstance()) hub->OnAimButton(!hub->isAim());
    }
};
