// kx_SpectatorMode: watching the match without playing: the room camera flies for the player, the
// menus step aside and an overlay shows; leaving returns to team choice or asks to leave the match.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/match/kx_SpectatorModeBase.h"

class kx_SpectatorMode : public kx_SpectatorModeBase {
public:
    bool leaveSpectatorWithEscape = true;
    engine::Ref<engine::GameObject> content;  // the overlay

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetActiveSpectatorMode(bool active) override;
    void SetActiveUI(bool active) override;

private:
    void OnLocalPlayerSpawned();
};
