// kx_PlayerUIBankBase: the holder of the local player's HUD elements that other subsystems write to.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

// What the local character's health shows on the HUD.
struct HealthDisplay {
    std::string text;
    float barFill = 1.0f;  // 0..1
    engine::Color barColor = engine::Color::White();
    float damageAlpha = 0.0f;  // opacity of the damage flash
};

class kx_PlayerUIBankBase : public Zarn::Internal::kx_Behaviour {
public:
    // The bank of the current world's scene (inactive included), kept until it is destroyed.
    static kx_PlayerUIBankBase* Instance() { return Zarn::Internal::SceneInstance<kx_PlayerUIBankBase>(); }

    // Scene data; every reference is optional.
    engine::Ref<engine::ui::Canvas> PlayerUICanvas;
    engine::Ref<engine::GameObject> KillZoneUI;
    engine::Ref<engine::GameObject> WeaponStatsUI;  // follows the WeaponData layer
    engine::Ref<engine::GameObject> playerStatsUI;  // follows the PlayerStats layer
    engine::Ref<engine::GameObject> MaxKillsUI;
    // The voice activity icon.
    engine::Ref<engine::GameObject> SpeakerIcon;
    engine::Ref<engine::GameObject> TimeUIRoot;  // follows the Time layer
    engine::Ref<engine::ui::Image> PlayerStateIcon;
    engine::Ref<engine::ui::Image> HealthBar;
    engine::Ref<engine::ui::CanvasGroup> DamageAlpha;
    engine::Ref<engine::ui::Text> TimeText;
    engine::Ref<engine::ui::Text> HealthText;

    // Shows the groups of the layers in the hub's mask.
    virtual void UpdateUIDisplay() {}
    // Called by the local character each frame it is alive.
    virtual void ShowHealth(const HealthDisplay& /*health*/) {}

    // Switches the player HUD canvas on (a character is alive) or off; does nothing until the bank
    // implements it.
    virtual void SetPlayerUIEnabled(bool /*enabled*/) {}
};
