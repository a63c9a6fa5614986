// kx_GunPickUpManager: weapon pick-ups and throws on every peer over event 113.
#pragma once

#include "game/weapons/kx_GunPickUpManagerBase.h"
#include "net/Value.h"

inline constexpr std::string_view kGunDoesNotExistWarning = "This Gun does not exist in this scene";
inline constexpr std::string_view kNoPickUpPrefabError =
    "The weapon: '{0}' not have a pick up prefab in Gun info";
inline constexpr std::string_view kBadGunPickUpEventWarning =
    "Ignored a malformed weapon pick-up event from actor ";
inline constexpr std::string_view kForeignGunPickUpEventWarning =
    "Ignored a weapon pick-up event that actor {0} sent for another player.";

// Every peer applies what arrives, the sender included. A pick-up names its picker, which must be
// the event's sender; a throw names the thrower's view, which the sender must own. Ammunition is
// clamped to what a weapon can hold, and vectors must be finite.
class kx_GunPickUpManager : public kx_GunPickUpManagerBase {
public:
    float ForceImpulse = 350.0f;

    void OnEnable() override;
    void OnDisable() override;

    void ThrowGun(const ThrowGunRequest& request) override;
    void SendPickUp(const PickUpRequest& request) override;

    void OnEvent(const net::Table& data, int senderActor);

private:
    void ApplyPickUp(const net::Table& data, int senderActor);
    void SpawnThrown(const net::Table& data, int senderActor);
    bool registered_ = false;
};
