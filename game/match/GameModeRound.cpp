// GameModeRound: what the score-based modes share to end a round at the room's goal.
#include "game/match/GameModeRound.h"

#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_ScorePanelBase.h"

namespace Zarn::GameModes {

// Ties a score-based mode to the match: a mode registers its logic here, and the goal check later
// asks the round clock to finish. Registration needs a manager that accepts the logic for this
// mode. The panel is optional in both outcomes.
bool RegisterMode(GameMode mode, IGameModeLogic* logic, kx_ScorePanelBase* panel) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager || !manager->IsGameMode(mode, logic)) {
        if (panel) panel->Hide();
        return false;
    }
    manager->SetGameState(MatchState::Starting);
    if (panel) panel->ShowUp();
    return true;
}

std::optional<int> LoadedGameGoal() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // Settings that have not read the room yet count as having no goal, so an early score change
    // cannot end the round against an unread value.
    if (!settings || !settings->RoomInfoFetched() || settings->GameGoal() <= 0) return std::nullopt;
    return settings->GameGoal();
}

bool FinishRoundForGoal() {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if (!timer || timer->IsTimeUp()) return false;
    timer->FinishRound(FinishRoundCause::GameModeLogic);
    return true;
}

void CheckTeamGoal() {
    if (kx_NetSession::OfflineMode()) return;
    const std::optional<int> goal = LoadedGameGoal();
    if (!goal) return;
    const net::Room* room = kx_NetSession::CurrentRoom();
    // Reaching the goal is enough: with a goal of 5, scores of 5 and 2 finish the round.
    if (PlayerPropertyExtensions::GetTeamScore(room, Team::Team1) >= *goal ||
        PlayerPropertyExtensions::GetTeamScore(room, Team::Team2) >= *goal) {
        FinishRoundForGoal();
    }
}

}  // namespace Zarn::GameModes
