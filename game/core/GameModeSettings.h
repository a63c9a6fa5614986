// GameModeSettings: the configuration record of one game mode in the game configuration's mode list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/GameEnums.h"

enum class OnRoundStartedSpawn { SpawnAfterSelectTeam = 0, WaitUntilRoundFinish = 1 };
ZARN_ENUM_NAMES(OnRoundStartedSpawn, {OnRoundStartedSpawn::SpawnAfterSelectTeam, "SpawnAfterSelectTeam"},
                {OnRoundStartedSpawn::WaitUntilRoundFinish, "WaitUntilRoundFinish"});

// What happens to a player who dies.
enum class OnPlayerDie { SpawnAfterDelay = 0, SpawnAfterRoundFinish = 1 };
ZARN_ENUM_NAMES(OnPlayerDie, {OnPlayerDie::SpawnAfterDelay, "SpawnAfterDelay"},
                {OnPlayerDie::SpawnAfterRoundFinish, "SpawnAfterRoundFinish"});

// Which round styles the room creator may offer.
enum class RoundStyleRule {
    AllowBoth = 0,
    RoundModeOnly = 1,
    SingleRoundOnly = 2,
    OneRoundOfMultipleRoundsOnly = 3
};
ZARN_ENUM_NAMES(RoundStyleRule, {RoundStyleRule::AllowBoth, "AllowBoth"},
                {RoundStyleRule::RoundModeOnly, "RoundModeOnly"},
                {RoundStyleRule::SingleRoundOnly, "SingleRoundOnly"},
                {RoundStyleRule::OneRoundOfMultipleRoundsOnly, "OneRoundOfMultipleRoundsOnly"});

class GameModeSettings {
public:
    std::string ModeName;
    GameMode gameMode = GameMode::TDM;
    bool isEnabled = true;
    bool supportBots = false;
    bool AutoTeamSelection = false;
    int RequiredPlayersToStart = 1;
    OnRoundStartedSpawn onRoundStartedSpawn = OnRoundStartedSpawn::SpawnAfterSelectTeam;
    OnPlayerDie onPlayerDie = OnPlayerDie::SpawnAfterDelay;
    RoundStyleRule RoundModeAllowed = RoundStyleRule::AllowBoth;
    std::string GoalName = "Kills";
    bool allowedPickupWeapons = true;
    std::vector<int> maxPlayers{6, 2, 4, 8};
    std::vector<int> GameGoalsOptions{50, 100, 150, 200};
    std::vector<int> timeLimits{900, 600, 1200, 300};  // seconds

    // Rounds only when the mode allows nothing but rounds; every other rule plays one match.
    RoundStyle GetRoundStyle() const {
        return RoundModeAllowed == RoundStyleRule::RoundModeOnly ? RoundStyle::Rounds : RoundStyle::OneMacht;
    }
    bool HasFixedRoundStyle() const { return RoundModeAllowed != RoundStyleRule::AllowBoth; }
    // The goal at `index`, clamped into the list; 0 for an empty list.
    int GetGoalOption(int index) const {
        if (GameGoalsOptions.empty()) return 0;
        const int last = static_cast<int>(GameGoalsOptions.size()) - 1;
        return GameGoalsOptions[static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index))];
    }

    static std::shared_ptr<GameModeSettings> FromJson(const nlohmann::json& content);
};
