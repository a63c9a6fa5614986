// kx_OverridePlayerPrefab: a map's replacement of the character template used for each team.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/core/GameEnums.h"

class kx_OverridePlayerPrefab : public engine::Behaviour {
public:
    // Editor data: character template names; empty keeps the configuration's template for that team.
    std::string Team1Player;
    std::string Team2Player;

    // Team2Player for Team2 and Team1Player for any other team; when that entry is empty, the
    // configuration's Player2 or Player1.
    std::string GetPlayerForTeam(Team team) const;

    // Registers this map's override with the match manager.
    void Awake() override;
};
