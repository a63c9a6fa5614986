// kx_PlayerScoreboardTable: showing the table and its join button, and painting the team colours.
#include "game/hud/kx_PlayerScoreboardTable.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/hud/HudText.h"

// Paints one team's table when it is enabled and switches the table and its join button on or off.
// Colours and names are read from the team only at that moment, so a team assigned later appears
// at the next enable.
void kx_PlayerScoreboardTable::OnEnable() {
    for (const auto& graphic : teamColorGraphics)
        if (graphic) graphic->SetColor(PlayerPropertyExtensions::GetTeamColor(team, 0));
    const std::string name = Zarn::Runtime::UI::UpperCase(PlayerPropertyExtensions::GetTeamName(team));
    for (const auto& holder : teamNameTexts)
        if (holder) holder->SetName(name);
}

void kx_PlayerScoreboardTable::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void kx_PlayerScoreboardTable::SetActiveJoinButton(bool active) {
    if (joinButton) joinButton->SetActive(active);
}

void kx_PlayerScoreboardTable::ResetJoinButton() {
    // The button component is looked up on the holder at each reset, and a holder without one is
    // left alone.
    if (!joinButton) return;
    if (auto* button = joinButton->GetComponent<engine::ui::Button>()) button->SetInteractable(true);
}
