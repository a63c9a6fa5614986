// ZarnScoreboard: reading and printing the standings.
#include "apps/zarn/ZarnScoreboard.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "game/bots/kx_AIMananger.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_NetSession.h"

namespace zarn::app {

// Merges session players and bots into one ranked list. Print and Results keep the order they are
// given, and in a free-for-all Results names the front row as winner, so all three need the same
// teams flag.
std::vector<ScoreRow> ZarnScoreboard::Read(bool teams) {
    std::vector<ScoreRow> rows;
    for (const net::Player* player : kx_NetSession::PlayerList()) {
        if (!player) continue;
        rows.push_back(
            {PlayerPropertyExtensions::GetNickName(player), false,
             PlayerPropertyExtensions::GetPlayerTeam(player), PlayerPropertyExtensions::GetKills(player),
             PlayerPropertyExtensions::GetDeaths(player), PlayerPropertyExtensions::GetScore(player)});
    }
    if (const kx_AIMananger* bots = kx_AIMananger::Instance()) {
        for (const auto& bot : bots->BotsStatistics) {
            // A bot marked Replaced can still be in the statistics, so it is skipped here to keep
            // it off the board.
            if (bot.GameState == Zarn::Runtime::AI::BotGameState::Replaced) continue;
            rows.push_back({bot.Name, true, bot.Team, bot.Kills, bot.Deaths, bot.Score});
        }
    }
    // A free-for-all is won on kills, as its mode ranks the players; team modes on score.
    std::sort(rows.begin(), rows.end(), [teams](const ScoreRow& a, const ScoreRow& b) {
        // Swapped sides sort descending, unswapped ones ascending: at equal score and kills, 2
        // deaths ranks above 3, and the name settles what is left.
        if (teams)
            return std::tie(b.score, b.kills, a.deaths, a.name) <
                   std::tie(a.score, a.kills, b.deaths, b.name);
        return std::tie(b.kills, b.score, a.deaths, a.name) < std::tie(a.kills, a.score, b.deaths, b.name);
    });
    return rows;
}

void ZarnScoreboard::Print(const std::vector<ScoreRow>& rows, bool teams) {
    std::printf("zarn: scoreboard\n");
    std::printf("  %-20s %-6s %5s %6s %6s\n", "name", teams ? "team" : "", "kills", "deaths", "score");
    for (const ScoreRow& row : rows) {
        const std::string name = row.bot ? row.name + " (bot)" : row.name;
        // The temporary team string lives until printf returns, so its c_str() stays valid. Names
        // over 20 characters are not cut; they push the columns right.
        std::printf("  %-20s %-6s %5d %6d %6d\n", name.c_str(),
                    teams ? std::string(EnumToString(row.team)).c_str() : "", row.kills, row.deaths,
                    row.score);
    }
    std::fflush(stdout);
}

std::string ZarnScoreboard::Results(const std::vector<ScoreRow>& rows, bool teams, int team1, int team2) {
    // Must come first, since front() on an empty vector is undefined.
    if (rows.empty()) return "nobody played";
    if (!teams) {
        const ScoreRow& best = rows.front();
        return best.name + " wins with " + std::to_string(best.kills) + " kills and " +
               std::to_string(best.score) + " points";
    }
    // The team result rests on the totals passed in, not on the rows: 3 and 3 gives "Team1 3,
    // Team2 3: a draw".
    const std::string tally = "Team1 " + std::to_string(team1) + ", Team2 " + std::to_string(team2);
    if (team1 == team2) return tally + ": a draw";
    return tally + ": " + (team1 > team2 ? "Team1" : "Team2") + " wins";
}

}  // namespace zarn::app
