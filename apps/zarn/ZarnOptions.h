// ZarnOptions: the command line of the zarn program, parsed into a plain record without touching the game.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/GameEnums.h"
#include "game/lobby/kx_ServerSettings.h"

namespace zarn::app {

enum class Command { Play, Join, Host };

// An offline room of eight: the local player and seven bots.
inline constexpr int kDefaultOfflineBots = 7;

struct Options {
    Command command = Command::Play;
    bool help = false;

    // Every command.
    std::uint64_t seed = 1;  // online without --seed: taken from the nickname (see Parse)
    bool seedGiven = false;
    bool realtime = false;
    bool quiet = false;             // warnings and errors only, summary still printed
    bool verbose = false;           // the game's own log lines too
    std::optional<double> timeout;  // wall-clock seconds for the whole run; unset: the program's default
    std::string home;               // preference folder; empty: the engine's default location

    // play and host. An offline match offers the main menu's two single-player modes (FFA, RH);
    // a hosted room any mode with mode logic (TDM, FFA, CTF, RH).
    std::optional<GameMode> mode;  // unset: FFA offline, the content's first enabled mode online
    std::string map;               // empty: the first map of the content's map list
    std::optional<int> matchTime;  // round seconds; unset: the command's default
    std::optional<int> bots;       // unset: play fills the room (kDefaultOfflineBots), host has none

    // host: the players (the host included) the waiting room gathers before the host starts the match
    int players = 1;

    // join and host
    std::optional<::ServerAddress> server;
    std::string name;
    std::string room;               // join: empty auto-matches; host: empty lets the lobby name it
    std::optional<double> seconds;  // seconds to stay in the match (and at most in the waiting room)
    std::string region;             // region code; empty: the content's default
    std::string appId;              // empty: the content's application id
    std::string gameVersion;        // empty: the content's game version
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// args excludes the program name. No arguments mean `play`. Every problem is reported by the
// first bad argument: unknown commands and options, missing or malformed values, out-of-range
// numbers, options that belong to another command, and join/host without --server or --name.
ParseResult ParseOptions(std::span<const std::string_view> args);

// The default seed of an online run: the nickname's FNV-1a hash.
std::uint64_t NameSeed(std::string_view name);
const char* UsageText();

}  // namespace zarn::app
