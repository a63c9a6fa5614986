// kx_CaptureOfFlagUI: the capture of flag score panel: both team scores and both flags' states.
#include "game/match/kx_CaptureOfFlagUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"

namespace {
// Writes text and team colours into the panel's four labels; a label whose reference gives null is
// skipped, so the panel works with some of them unset. Showing the panel sets the colours, while
// later score and state updates replace only the text.
void Set(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::move(value));
}

void Tint(const engine::Ref<engine::ui::Text>& text, Team team) {
    if (engine::ui::Text* t = text.Get()) t->SetColor(PlayerPropertyExtensions::GetTeamColor(team));
}
}  // namespace

void kx_CaptureOfFlagUI::ShowUp() {
    kx_ScorePanelBase::ShowUp();
    Tint(Team1ScoreText, Team::Team1);
    Tint(FlagImg1, Team::Team1);
    Tint(Team2ScoreText, Team::Team2);
    Tint(FlagImg2, Team::Team2);
}

void kx_CaptureOfFlagUI::SetScores(int team1Score, int team2Score) {
    Set(Team1ScoreText, std::to_string(team1Score));
    Set(Team2ScoreText, std::to_string(team2Score));
}

// The views are copied into strings of their own, so the caller's text need not outlive the call.
void kx_CaptureOfFlagUI::SetFlagStates(std::string_view flag1, std::string_view flag2) {
    Set(FlagImg1, std::string(flag1));
    Set(FlagImg2, std::string(flag2));
}
