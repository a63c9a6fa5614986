// PropertyKeys: the keys of the player and room custom properties, the wire format of the whole game.
#pragma once

#include <string_view>

// Each player writes only its own properties.
struct PlayerPropertyKeys {
    static constexpr std::string_view Team = "Team";              // string: a Team name
    static constexpr std::string_view Kills = "Kills";            // int
    static constexpr std::string_view Deaths = "Deaths";          // int
    static constexpr std::string_view Score = "Score";            // int, never below 0
    static constexpr std::string_view UserRole = "UserRole";      // string: the role tag, "" for most
    static constexpr std::string_view TotalScore = "TotalScore";  // int: the stored lifetime score
};

struct RoomPropertyKeys {
    static constexpr std::string_view GameMode = "rGm";      // string: a GameMode name
    static constexpr std::string_view RoundTime = "rTr";     // int: seconds
    static constexpr std::string_view SceneName = "rLn";     // string: the match scene
    static constexpr std::string_view RoundStyle = "rGpr";   // int: a RoundStyle value
    static constexpr std::string_view AutoTeam = "rAt";      // bool: automatic team selection
    static constexpr std::string_view MapName = "rCsn";      // string: the map's display name
    static constexpr std::string_view GameGoal = "rG";       // int
    static constexpr std::string_view FriendlyFire = "rFf";  // bool
    static constexpr std::string_view MaxPing = "rMp";       // int: milliseconds
    // bool: whether the room has a password, never the password itself, which is a room option the
    // server checks on join and tells nobody.
    static constexpr std::string_view HasPassword = "rPsw";
    static constexpr std::string_view WithBots = "rWb";               // bool
    static constexpr std::string_view Team1Score = "rTs1";            // int
    static constexpr std::string_view Team2Score = "rTs2";            // int
    static constexpr std::string_view TimeState = "rTs";              // int: a RoomTimeState value
    static constexpr std::string_view RoomTime = "RoomTime";          // float: network time the round began
    static constexpr std::string_view WaitingState = "WaitingState";  // Waiting 0, Started 1
};
