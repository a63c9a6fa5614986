// kx_TeamDeathMatch: the team deathmatch mode: each kill scores a point for the killer's side in the
// room's team scores; the first side at the goal, or the leader at time-up, wins the round.
#pragma once

#include <map>
#include <string>

#include "net/RateWindow.h"

#include "game/core/kx_NetHelper.h"
#include "game/match/IGameModeLogic.h"

struct KillInfo;

// Keys of event 122, a team point asked of the master.
struct TeamPointKeys {
    static constexpr std::string_view Team = "team";      // int, the scoring Team
    static constexpr std::string_view Victim = "victim";  // string, the killed player or bot; may be empty
};
inline constexpr int kMaxTeamPointsPerSecond = 10;
inline constexpr std::string_view kTeamPointRefusedLog = "Team point refused from actor ";

// The round finish text of a team round: the winner's team name, "No One" on a tie or offline.
std::string TeamDeathMatchWinnerText(Team winner, bool offline);

// Every peer sees the team scores change and checks the goal itself, so the round ends on every
// peer at once. A peer scores only the kills it made or saw its bots make; the room's team scores are
// the master's keys, so another peer asks the master for its point (event 122), and the master grants
// it only to a player of that team, for a victim of the other side, at most kMaxTeamPointsPerSecond
// a second per player.
//
// A team kill (the victim on the scoring side, possible with friendly fire) scores nothing: the kill
// that a point call follows in the same frame is judged by the victim's team.
class kx_TeamDeathMatch : public kx_NetHelper, public IGameModeLogic {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int points, Team team) override;
    void OnLocalPlayerKill() override;
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const net::Player& /*player*/) override {}
    void OnOtherPlayerLeave(const net::Player& /*player*/) override {}
    void OnRoomPropertiesUpdate(const net::Table& changed) override;
    bool isLocalPlayerWinner() const override;

    Team GetWinnerTeam() const;

private:
    void OnLocalKillConfirmed(const KillInfo& kill);
    void AddPoint(Team team);
    void WritePoint(Team team);
    void OnTeamPointEvent(const net::Table& data, int senderActor);
    void CheckScores();
    Team TeamOf(const std::string& name) const;

    bool registered_ = false;
    std::string lastVictim_;
    long long lastVictimFrame_ = -1;
    std::map<int, net::RateWindow> pointWindows_;  // the master's budget of asked points, per actor
};
