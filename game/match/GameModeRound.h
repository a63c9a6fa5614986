// GameModeRound: what the score-based modes share to end a round at the room's goal.
#pragma once

#include <optional>

#include "game/core/GameEnums.h"

class IGameModeLogic;
class kx_ScorePanelBase;

namespace Zarn::GameModes {

// Registers the logic as the match's mode when the room plays `mode`: the match is then starting
// and the mode's panel shows; otherwise the panel stays hidden. False when it was not registered.
bool RegisterMode(GameMode mode, IGameModeLogic* logic, kx_ScorePanelBase* panel);

// The room's goal once the room settings have read the room; none before that, without room
// settings, or when the goal is not above 0 (a room without a goal never ends by it).
std::optional<int> LoadedGameGoal();

// Asks the round clock to end the round for the mode's goal. Every peer checks its own goal, so the
// request comes again with each later change: it is passed on once, while the round runs. True when
// it was passed on.
bool FinishRoundForGoal();

// The team modes' goal check after a team score change: either side at the room's goal ends the
// round. Offline rooms and rooms without a loaded goal never end by it.
void CheckTeamGoal();

}  // namespace Zarn::GameModes
