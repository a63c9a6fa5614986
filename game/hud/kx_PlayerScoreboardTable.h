// kx_PlayerScoreboardTable: one table of the scoreboard: its team, its join button and its team colours.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"

namespace engine::ui {
class Graphic;
}

class kx_PlayerScoreboardTable : public engine::Behaviour {
public:
    Team team = Team::All;
    engine::Ref<engine::GameObject> joinButton;  // carries the button that joins this team
    std::vector<engine::Ref<engine::ui::Graphic>> teamColorGraphics;
    // Holders of the team name: their object names become the name in upper case.
    std::vector<engine::Ref<engine::GameObject>> teamNameTexts;

    // Tints the colour graphics and names the name holders.
    void OnEnable() override;

    void SetActive(bool active);
    void SetActiveJoinButton(bool active);
    // A clicked join button turns itself off; this makes it usable again.
    void ResetJoinButton();
};
