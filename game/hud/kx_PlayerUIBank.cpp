// kx_PlayerUIBank: the layer groups and the health text, bar and damage flash of the local player.
#include "game/hud/kx_PlayerUIBank.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/kx_UIReferencesBase.h"

namespace {

// Turns the hub's layer mask into visible HUD groups and writes health values into whichever
// widgets the scene provides. The mask is pulled from the hub on Awake and on UpdateUIDisplay, or
// handed straight to ApplyMask.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void kx_PlayerUIBank::Awake() {
    kx_PlayerUIBankBase::Awake();
    UpdateUIDisplay();
}

void kx_PlayerUIBank::UpdateUIDisplay() {
    const kx_UIReferencesBase* hub = kx_UIReferencesBase::Instance();
    // 0xFF sets the low eight bits, so a scene without a hub shows all three groups.
    ApplyMask(hub ? hub->UIMask() : static_cast<RoomUILayers>(0xFFu));
}

void kx_PlayerUIBank::ApplyMask(RoomUILayers mask) {
    // Each group is set both ways, so a layer missing from the mask is hidden, not left as it was.
    SetActive(TimeUIRoot, HasLayer(mask, RoomUILayers::Time));
    SetActive(WeaponStatsUI, HasLayer(mask, RoomUILayers::WeaponData));
    SetActive(playerStatsUI, HasLayer(mask, RoomUILayers::PlayerStats));
}

void kx_PlayerUIBank::ShowHealth(const HealthDisplay& health) {
    if (HealthText) HealthText->SetText(health.text);
    if (HealthBar) {
        HealthBar->SetFillAmount(health.barFill);
        HealthBar->SetColor(health.barColor);
    }
    if (DamageAlpha) DamageAlpha->SetAlpha(health.damageAlpha);
}
