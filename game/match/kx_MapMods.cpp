// kx_MapMods: map modifiers applied to the local player each time it spawns.
#include "game/match/kx_MapMods.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameManager.h"
#include "game/weapons/kx_GunManagerBase.h"

namespace {
constexpr std::string_view kNoGunManagerLog =
    "Map mods: the local player has no weapon-slot manager; infinite ammunition was not applied.";
}

void kx_MapMods::OnEnable() {
    EventHub::LocalPlayerSpawned().Add(this, &kx_MapMods::OnLocalPlayerSpawned);
}

void kx_MapMods::OnDisable() {
    EventHub::LocalPlayerSpawned().Remove(this, &kx_MapMods::OnLocalPlayerSpawned);
}

void kx_MapMods::OnLocalPlayerSpawned() {
    if (!infinityAmmo) return;
    // The local character's own manager: remote characters may carry one too.
    const kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* player = manager ? manager->LocalPlayer() : nullptr;
    kx_GunManagerBase* guns = player ? player->GetComponentInChildren<kx_GunManagerBase>(true) : nullptr;
    if (!guns) {
        engine::Log::Warning(kNoGunManagerLog);
        return;
    }
    guns->SetInfinityAmmoToAllEquippeds(true);
}
