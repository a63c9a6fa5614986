// TeamScoreRule: the winner of a round in the team-based modes, read from the room's team scores.
#include "game/match/TeamScoreRule.h"

#include "game/core/PlayerPropertyExtensions.h"

namespace Zarn::GameModes {

Team GetWinnerTeam(const net::Room* room) {
    if (!room) return Team::None;
    return GetWinnerTeam(PlayerPropertyExtensions::GetTeamScore(room, Team::Team1),
                         PlayerPropertyExtensions::GetTeamScore(room, Team::Team2));
}

}  // namespace Zarn::GameModes
