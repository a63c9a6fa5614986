// kx_FreeForAll: the free-for-all mode: every player and bot for themselves, ranked by kills; the
// first to the room's goal, or the leader at time-up, wins the round.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "game/core/kx_NetHelper.h"
#include "game/match/IGameModeLogic.h"

class ZarnPlayer;

inline constexpr std::string_view kFreeForAllGoalLog = "Booom";

// Every peer ranks the players itself and checks the goal whenever a player's kills or any bot's
// statistics change, so a bot reaching the goal ends the round on every peer, not only on the master
// that drives it. The round clock is asked once per round; it shows the rating list as the round ends.
//
// A shared lead has no winner: each peer would otherwise name whichever of the tied players it
// happened to rank first, and peers rank in different orders.
class kx_FreeForAll : public kx_NetHelper, public IGameModeLogic {
public:
    // The ranking, most kills first.
    std::vector<std::shared_ptr<ZarnPlayer>> FFAPlayerSort;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int points, Team team) override;
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const net::Player& /*player*/) override {}
    void OnOtherPlayerLeave(const net::Player& /*player*/) override {}
    void OnRoomPropertiesUpdate(const net::Table& /*changed*/) override {}
    bool isLocalPlayerWinner() const override;

    // The first of the ranking, or the local player's record when it is empty.
    std::shared_ptr<ZarnPlayer> GetBestPlayer() const;
    // The round's winner: the best bot once it has the goal's kills, else the sole leader; empty when
    // the lead is shared.
    std::string GetWinnerName() const;

private:
    std::vector<std::shared_ptr<ZarnPlayer>> Ranking() const;
    void RebuildAndCheck();
    void Subscribe();
    void Unsubscribe();
    void OnPlayerPropertiesUpdate(const net::Player& player, const net::Table& changed);

    bool registered_ = false;
    bool subscribed_ = false;
    std::uint64_t propertiesHandler_ = 0;
    std::uint64_t botsHandler_ = 0;
};
