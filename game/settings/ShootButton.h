// ShootButton: the on-screen fire button: held from pointer down to pointer up.
#pragma once

#include "engine/ui/EventSystem.h"
#include "game/settings/kx_TouchHelper.h"

class ShootButton : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData&) override {
        if (auto* hub = kx_TouchHelper::RequireInstance()) hub->OnFireButton(true);
    }
    void OnPointerUp(engine::ui::PointerEventData&) override {
        if (auto* hub = kx_TouchHelper::RequireInstance()) hub->OnFireButton(false);
    }
};
