// ZarnBotProperties: one bot's statistics record, kept by the bot manager on every peer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/GameEnums.h"

namespace Zarn::Runtime::AI {
enum class BotGameState : std::uint8_t { Playing = 0, Death = 1, Replaced = 2, WaitingNextRound = 3 };
}  // namespace Zarn::Runtime::AI

ZARN_ENUM_NAMES(Zarn::Runtime::AI::BotGameState, {Zarn::Runtime::AI::BotGameState::Playing, "Playing"},
                {Zarn::Runtime::AI::BotGameState::Death, "Death"},
                {Zarn::Runtime::AI::BotGameState::Replaced, "Replaced"},
                {Zarn::Runtime::AI::BotGameState::WaitingNextRound, "WaitingNextRound"});

namespace Zarn::Runtime::AI {}  // namespace Zarn::Runtime::AI

// The match persist data key that counts the bots the local player eliminated, for the match's end.
inline constexpr std::string_view kBotKillDataKey = "bot-kills";

namespace Zarn::Runtime::AI {

struct ZarnBotProperties {
    std::string Name;
    BotGameState GameState = BotGameState::Playing;
    int Kills = 0;
    int Deaths = 0;
    int Score = 0;
    ::Team Team = ::Team::None;
    int ViewID = 0;
};

}  // namespace Zarn::Runtime::AI
