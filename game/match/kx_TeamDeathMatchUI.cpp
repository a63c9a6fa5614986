// kx_TeamDeathMatchUI: the team deathmatch score panel: both team scores in the teams' colours.
#include "game/match/kx_TeamDeathMatchUI.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"

namespace {
// Empty references in the list are skipped, so one unset entry does not stop the rest from being
// tinted.
void Tint(const std::vector<engine::Ref<engine::ui::Graphic>>& graphics, Team team) {
    const engine::Color color = PlayerPropertyExtensions::GetTeamColor(team);
    for (const auto& graphic : graphics) {
        if (engine::ui::Graphic* g = graphic.Get()) g->SetColor(color);
    }
}

void Print(const engine::Ref<engine::ui::Text>& text, int score) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::to_string(score));
}
}  // namespace

// The colours are applied only here, after the base has shown the panel; SetScores changes the
// numbers alone and does not depend on this call.
void kx_TeamDeathMatchUI::ShowUp() {
    kx_ScorePanelBase::ShowUp();
    Tint(Team1UI, Team::Team1);
    Tint(Team2UI, Team::Team2);
}

void kx_TeamDeathMatchUI::SetScores(int team1Score, int team2Score) {
    Print(Team1ScoreText, team1Score);
    Print(Team2ScoreText, team2Score);
}
