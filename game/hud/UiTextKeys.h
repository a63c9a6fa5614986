// UiTextKeys: the default texts of the user interface, each defined once.
#pragma once

#include <string_view>

// Format strings take numbered placeholders ({0}, {1}). Every text is passed through Localize
// before it is shown.
struct UiTextKeys {
    static constexpr std::string_view WaitingForPlayers = "WAITING FOR PLAYERS <b>{0} OF {1}</b>";
    static constexpr std::string_view WaitingForTeamBalance = "Waiting for balance team players";
    static constexpr std::string_view StartingMatch = "STARTING MATCH...";
};
