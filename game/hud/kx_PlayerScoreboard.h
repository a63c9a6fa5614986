// kx_PlayerScoreboard: the scoreboard's tables by team mode and their join-team buttons.
#pragma once

#include <array>

#include "engine/Object.h"
#include "game/hud/kx_PlayerScoreboardBase.h"
#include "game/hud/kx_PlayerScoreboardTable.h"

// The player and bot rows are not kept here yet: the tables show their headers and join buttons.
class kx_PlayerScoreboard : public kx_PlayerScoreboardBase {
public:
    // Element 0 is the Team1 table, element 1 the Team2 table.
    std::array<engine::Ref<kx_PlayerScoreboardTable>, 2> TwoTeamScoreboards;
    engine::Ref<kx_PlayerScoreboardTable> OneTeamScoreboard;

    bool isShowingTables() const { return isShowingTables_; }

    void ForceUpdateAll() override {}
    void SetActive(bool active, bool showJoinButtons) override;
    void SetActiveByTeamMode(bool showJoinButtons) override;
    // Join buttons only for a player who joined the room and has not spawned yet.
    void SetActiveByGameState(bool active) override;
    void SetActiveJoinButtons(bool active) override;
    void ResetJoinButtons() override;

private:
    bool isShowingTables_ = false;
};
