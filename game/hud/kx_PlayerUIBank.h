// kx_PlayerUIBank: the local player's HUD groups shown by the hub's layer mask, and the health display.
#pragma once

#include "game/core/GameEnums.h"
#include "game/hud/kx_PlayerUIBankBase.h"

class kx_PlayerUIBank : public kx_PlayerUIBankBase {
public:
    void Awake() override;

    // Applies the hub's current mask (every layer without a hub).
    void UpdateUIDisplay() override;
    // Shows the time, weapon and health groups of the layers in the mask. Raises nothing: the hub
    // tells listeners once per mask change.
    void ApplyMask(RoomUILayers mask);
    void ShowHealth(const HealthDisplay& health) override;
};
