// kx_TeamDeathMatchUI: the team deathmatch score panel: both team scores in the teams' colours.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_ScorePanelBase.h"

namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui

class kx_TeamDeathMatchUI : public kx_ScorePanelBase {
public:
    static kx_TeamDeathMatchUI* Instance() { return Zarn::Internal::SceneInstance<kx_TeamDeathMatchUI>(); }

    engine::Ref<engine::ui::Text> Team1ScoreText;
    engine::Ref<engine::ui::Text> Team2ScoreText;
    // Tinted in the colour of their team when the panel shows.
    std::vector<engine::Ref<engine::ui::Graphic>> Team1UI;
    std::vector<engine::Ref<engine::ui::Graphic>> Team2UI;

    void ShowUp() override;
    void SetScores(int team1Score, int team2Score);
};
