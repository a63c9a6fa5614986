// kx_TeamDeathMatch: the team deathmatch mode: each kill scores a point for the killer's side in the
// room's team scores; the first side at the goal, or the leader at time-up, wins the round.
#pragma once

#include <string>

#include "game/core/kx_NetHelper.h"
#include "game/match/IGameModeLogic.h"

struct KillInfo;

// The round finish text of a team round: the winner's team name, "No One" on a tie or offline.
std::string TeamDeathMatchWinnerText(Team winner, bool offline);

// Every peer sees the team scores change and checks the goal itself, so the round ends on every
// peer at once; a peer only ever adds the points of the kills it made or saw its bots make.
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
    void CheckScores();
    Team TeamOf(const std::string& name) const;

    bool registered_ = false;
    std::string lastVictim_;
    long long lastVictimFrame_ = -1;
};
