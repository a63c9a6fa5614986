// kx_NamePlateBase: the contract of a character's name plate and the switch that hides every plate.
#pragma once

#include <string>

#include "engine/World.h"
#include "game/core/kx_Behaviour.h"

class kx_NamePlateBase : public Zarn::Internal::kx_Behaviour {
public:
    // While set no plate of the current world draws anything (during respawn fades, for example).
    static bool BlockDraw() { return engine::PerWorld<Statics>::Get().blockDraw; }
    static void SetBlockDraw(bool block) { engine::PerWorld<Statics>::Get().blockDraw = block; }

    virtual void SetName(const std::string& name) = 0;
    virtual void SetActive(bool active) = 0;

private:
    struct Statics {
        bool blockDraw = false;
    };
};
