// ZarnScoreboard: the match's standings, players and bots, read from the room and the bot manager.
#pragma once

#include <string>
#include <vector>

#include "game/core/GameEnums.h"

namespace zarn::app {

struct ScoreRow {
    std::string name;
    bool bot = false;
    Team team = Team::None;
    int kills = 0, deaths = 0, score = 0;
    bool operator==(const ScoreRow&) const = default;
};

class ZarnScoreboard {
public:
    // Every player of the current room and every bot the bot manager keeps statistics of, best first
    // (team modes: score, then kills; a free-for-all: kills, then score; then fewer deaths, name), so
    // every peer orders the same standings the same way.
    static std::vector<ScoreRow> Read(bool teams);
    static void Print(const std::vector<ScoreRow>& rows, bool teams);
    // One line: the winner of a free-for-all (most kills), or each team's score and the leading team.
    // Team modes are decided by the room's team scores (`team1`, `team2`), the free for all by kills.
    static std::string Results(const std::vector<ScoreRow>& rows, bool teams, int team1 = 0, int team2 = 0);
};

}  // namespace zarn::app
