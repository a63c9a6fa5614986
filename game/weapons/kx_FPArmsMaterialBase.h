// kx_FPArmsMaterialBase: the contract of the settings asset that dresses the first-person arms for a team.
#pragma once

#include "engine/Resources.h"
#include "game/core/GameEnums.h"

class kx_FPArmsMaterialBase : public engine::Asset {
public:
    // Gives the arms materials the look of that side (Team2 and anything but Team1 share one look).
    virtual void ApplyTeam(Team team) = 0;
};
