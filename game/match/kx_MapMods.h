// kx_MapMods: map modifiers applied to the local player each time it spawns.
#pragma once

#include "engine/Component.h"

class kx_MapMods : public engine::Behaviour {
public:
    bool infinityAmmo = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLocalPlayerSpawned();
};
