// TeamScoreRule: the winner of a round in the team-based modes, from the two team scores.
#pragma once

#include "game/core/GameEnums.h"

namespace net {
struct Room;
}

namespace Zarn::GameModes {

// The higher score wins; a tie has no winner.
constexpr Team GetWinnerTeam(int team1Score, int team2Score) {
    if (team1Score > team2Score) return Team::Team1;
    if (team2Score > team1Score) return Team::Team2;
    return Team::None;
}

// The same from the room's "rTs1" and "rTs2" (0 when unset); None without a room.
Team GetWinnerTeam(const net::Room* room);

}  // namespace Zarn::GameModes
