// kx_PlayerUIBankBase: the holder of the local player's HUD elements that other subsystems write to.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_PlayerUIBankBase : public Zarn::Internal::kx_Behaviour {
public:
    // The bank of the current world's scene (inactive included), kept until it is destroyed.
    static kx_PlayerUIBankBase* Instance() { return Zarn::Internal::SceneInstance<kx_PlayerUIBankBase>(); }

    // Scene data: the voice activity icon.
    engine::Ref<engine::GameObject> SpeakerIcon;

    // Switches the player HUD canvas on (a character is alive) or off; does nothing until the bank
    // implements it.
    virtual void SetPlayerUIEnabled(bool /*enabled*/) {}
};
