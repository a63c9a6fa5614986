// kx_PlayerScoreboard: which tables and join buttons show in one-team and two-team modes.
#include "game/hud/kx_PlayerScoreboard.h"

#include "game/core/kx_GameManager.h"

// Chooses between one shared table and a pair of team tables by asking the game mode on each call,
// so a mode change takes effect at the next call. Both calls that show tables stop early while
// scoreboards are blocked, leaving tables, buttons and the showing flag untouched.
void kx_PlayerScoreboard::SetActive(bool active, bool showJoinButtons) {
    if (BlockScoreboards()) return;
    const bool oneTeam = isOneTeamMode();
    if (OneTeamScoreboard) OneTeamScoreboard->SetActive(active && oneTeam);
    for (const auto& table : TwoTeamScoreboards)
        if (table) table->SetActive(active && !oneTeam);
    // Buttons follow their own argument, not the table's: SetActive(false, true) hides the tables
    // yet still switches on the button object of the current mode.
    SetActiveJoinButtons(showJoinButtons);
    isShowingTables_ = active;
    if (active) ForceUpdateAll();
}

void kx_PlayerScoreboard::SetActiveByTeamMode(bool showJoinButtons) {
    if (BlockScoreboards()) return;
    const bool oneTeam = isOneTeamMode();
    if (OneTeamScoreboard) OneTeamScoreboard->SetActive(oneTeam);
    for (const auto& table : TwoTeamScoreboards)
        if (table) table->SetActive(!oneTeam);
    SetActiveJoinButtons(showJoinButtons);
    isShowingTables_ = true;
    ForceUpdateAll();
}

void kx_PlayerScoreboard::SetActiveByGameState(bool active) {
    const kx_GameManager* manager = kx_GameManager::Instance();
    // Without a manager the first spawn counts as not done, so the buttons then depend on Joined()
    // alone.
    const bool firstSpawnDone = manager && manager->FirstSpawnDone();
    SetActive(active, !firstSpawnDone && kx_GameManager::Joined());
}

void kx_PlayerScoreboard::SetActiveJoinButtons(bool active) {
    const bool oneTeam = isOneTeamMode();
    // The other mode's buttons are switched off in the same pass, so none stays on after a mode
    // change.
    if (OneTeamScoreboard) OneTeamScoreboard->SetActiveJoinButton(active && oneTeam);
    for (const auto& table : TwoTeamScoreboards)
        if (table) table->SetActiveJoinButton(active && !oneTeam);
}

void kx_PlayerScoreboard::ResetJoinButtons() {
    if (OneTeamScoreboard) OneTeamScoreboard->ResetJoinButton();
    for (const auto& table : TwoTeamScoreboards)
        if (table) table->ResetJoinButton();
}
