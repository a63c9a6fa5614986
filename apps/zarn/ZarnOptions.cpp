// ZarnOptions: the zarn program's command line, checked option by option against one table.
#include "apps/zarn/ZarnOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace zarn::app {

namespace {

// Which commands take an option; a flag takes no value.
enum Uses : unsigned { kPlay = 1, kJoin = 2, kHost = 4, kOnline = kJoin | kHost, kAll = kPlay | kOnline };

// One row of the table: `uses` is a set of Uses bits tested against CommandBit, and `flag` tells
// ParseOptions whether to look for a value.
struct OptionRule {
    std::string_view name;
    unsigned uses;
    bool flag;
};

// ParseOptions accepts a name only if it stands here, and Apply then stores it. A new option needs
// both a row and a branch in Apply: a row alone would be accepted and change nothing, because
// Apply returns no problem for a name it has no branch for.
constexpr std::array kOptionRules = {
    OptionRule{"--help", kAll, true},
    OptionRule{"--seed", kAll, false},
    OptionRule{"--realtime", kAll, true},
    OptionRule{"--quiet", kAll, true},
    OptionRule{"--verbose", kAll, true},
    OptionRule{"--timeout", kAll, false},
    OptionRule{"--home", kAll, false},
    OptionRule{"--mode", kPlay | kHost, false},
    OptionRule{"--map", kPlay | kHost, false},
    OptionRule{"--time", kPlay | kHost, false},
    OptionRule{"--bots", kPlay | kHost, false},
    OptionRule{"--players", kHost, false},  // host: the waiting room's start
    OptionRule{"--server", kOnline, false},
    OptionRule{"--name", kOnline, false},
    OptionRule{"--room", kOnline, false},
    OptionRule{"--seconds", kOnline, false},
    OptionRule{"--region", kOnline, false},
    OptionRule{"--app-id", kOnline, false},
    OptionRule{"--game-version", kOnline, false},
};

// Longer than any real round; keeps seconds-to-frames arithmetic far from overflow.
constexpr int kMaxMatchSeconds = 24 * 60 * 60;
// One week, 604800 seconds, as the upper bound of both --timeout and --seconds.
constexpr double kMaxRunSeconds = 7 * 24 * 60 * 60;
// The error messages build their ranges from these constants, but UsageText spells the same
// numbers out by hand, so a change here has to be repeated there.
constexpr int kMaxBots = 31;
constexpr int kMaxWaitingPlayers = 255;  // a room's player limit travels in one byte

const char* CommandName(Command c) {
    switch (c) {
        case Command::Join:
            return "join";
        case Command::Host:
            return "host";
        default:
            return "play";
    }
}

// Turns the command into its Uses bit, so one AND with a rule's mask answers whether the option
// applies.
unsigned CommandBit(Command c) {
    switch (c) {
        case Command::Join:
            return kJoin;
        case Command::Host:
            return kHost;
        default:
            return kPlay;
    }
}

// The whole text has to be consumed, so "12x" fails because parsing stops before the x. Empty
// text, a leading '+', surrounding spaces and numbers too large for long long fail as well. `out`
// is written on success only.
bool ParseInteger(std::string_view text, long long min, long long max, long long& out) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// Fractions and exponents are accepted, so "0.5" and "1e3" both work. from_chars also reads "inf"
// and "nan" as numbers, which is why the finite check is needed beside the range check; a NaN
// would pass both comparisons.
bool ParseSeconds(std::string_view text, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0 ||
        v > kMaxRunSeconds)
        return false;
    out = v;
    return true;
}

// The cast to unsigned char matters: iscntrl is undefined for negative values other than EOF, and
// the bytes of non-ASCII names are negative where char is signed.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

// True for empty text too, since all_of holds on an empty range. Callers therefore need no
// separate check for an empty value.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Quote(std::string_view text) {
    // Built by appending: GCC 12 at -O3 reads "'" + std::string(...) as an overlapping copy (-Wrestrict).
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// Applies one option with its value; returns the problem, or an empty string.
std::string Apply(Options& o, std::string_view name, std::string_view value) {
    long long n = 0;
    double seconds = 0;
    if (name == "--help") {
        o.help = true;
    } else if (name == "--realtime") {
        o.realtime = true;
    } else if (name == "--quiet") {
        o.quiet = true;
    } else if (name == "--verbose") {
        o.verbose = true;
    } else if (name == "--seed") {
        // Parsed apart from ParseInteger because a seed may use all 64 bits, while long long ends
        // at 9223372036854775807. Reading into an unsigned type also refuses "-1".
        std::uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (ec != std::errc() || end != value.data() + value.size())
            return "--seed needs a whole number from 0 to 18446744073709551615, not " + Quote(value);
        o.seed = seed;
        // Remembered separately because the value cannot tell: an explicit --seed 1 equals the
        // default, yet must keep ParseOptions from replacing it with the nickname's seed.
        o.seedGiven = true;
    } else if (name == "--timeout") {
        if (!ParseSeconds(value, seconds))
            return "--timeout needs a positive number of seconds, not " + Quote(value);
        o.timeout = seconds;
    } else if (name == "--seconds") {
        if (!ParseSeconds(value, seconds))
            return "--seconds needs a positive number of seconds, not " + Quote(value);
        o.seconds = seconds;
    } else if (name == "--home") {
        if (value.empty()) return "--home needs a folder";
        o.home = std::string(value);
    } else if (name == "--mode") {
        GameMode mode{};
        const std::string upper = Upper(value);
        // Offline, the main menu offers free for all and hostage rescue; "rescue" is its shown name.
        if (upper == "RESCUE") {
            mode = GameMode::RH;
        } else if (!TryParseEnum(upper, mode)) {
            return "unknown game mode " + Quote(value);
        }
        // The command is already settled here, because ParseOptions reads it before the first
        // option. The table lets only play and host reach this branch, so anything that is not
        // play is a hosted room: CTF passes for host and is refused for play.
        const bool offline = o.command == Command::Play;
        const bool allowed = offline ? (mode == GameMode::FFA || mode == GameMode::RH)
                                     : (mode == GameMode::TDM || mode == GameMode::FFA ||
                                        mode == GameMode::CTF || mode == GameMode::RH);
        if (!allowed)
            return offline ? "an offline match plays FFA or RH (rescue), not " + Quote(value)
                           : "a hosted room plays TDM, FFA, CTF or RH, not " + Quote(value);
        o.mode = mode;
    } else if (name == "--map") {
        if (value.empty() || HasControlCharacter(value)) return "--map needs a map name";
        o.map = std::string(value);
    } else if (name == "--time") {
        if (!ParseInteger(value, 1, kMaxMatchSeconds, n))
            return "--time needs whole seconds from 1 to " + std::to_string(kMaxMatchSeconds) + ", not " +
                   Quote(value);
        // The range check has already limited n to 1..86400, so the narrowing cast loses nothing;
        // the same holds for --bots and --players.
        o.matchTime = static_cast<int>(n);
    } else if (name == "--bots") {
        if (!ParseInteger(value, 0, kMaxBots, n))
            return "--bots needs a count from 0 to " + std::to_string(kMaxBots) + ", not " + Quote(value);
        o.bots = static_cast<int>(n);
    } else if (name == "--players") {
        if (!ParseInteger(value, 1, kMaxWaitingPlayers, n))
            return "--players needs a count from 1 to " + std::to_string(kMaxWaitingPlayers) + ", not " +
                   Quote(value);
        o.players = static_cast<int>(n);
    } else if (name == "--server") {
        // The result is stored before it is tested, so a malformed address leaves `server` unset
        // and is reported with the text as typed.
        o.server = kx_ServerSettings::ParseAddress(value);
        if (!o.server) return "--server needs HOST:PORT with a port from 1 to 65535, not " + Quote(value);
    } else if (name == "--name") {
        if (IsBlank(value) || HasControlCharacter(value)) return "--name needs a printable, non-blank name";
        o.name = std::string(value);
    } else if (name == "--room") {
        // Refusing a blank value keeps an empty `room` meaning that the option was not given,
        // which for join selects auto-matching.
        if (IsBlank(value) || HasControlCharacter(value)) return "--room needs a printable, non-blank name";
        o.room = std::string(value);
    } else if (name == "--region") {
        if (value.empty() || HasControlCharacter(value)) return "--region needs a region code";
        o.region = std::string(value);
    } else if (name == "--app-id") {
        if (value.empty() || HasControlCharacter(value)) return "--app-id needs an application id";
        o.appId = std::string(value);
    } else if (name == "--game-version") {
        if (value.empty() || HasControlCharacter(value)) return "--game-version needs a version";
        o.gameVersion = std::string(value);
    }
    return {};
}

}  // namespace

// Reads an optional command word, then the options from left to right, and stops at the first
// problem. Fields set before an error stay filled, so callers should check ok() before using them.
// A repeated option overwrites the earlier one: "--map a --map b" plays b.
ParseResult ParseOptions(std::span<const std::string_view> args) {
    ParseResult result;
    Options& o = result.options;
    std::size_t i = 0;
    // Only the first argument can be a command word. When it starts with '-', the command stays
    // play and the option loop begins at that same argument.
    if (!args.empty() && !args[0].starts_with("-")) {
        if (args[0] == "play") {
            o.command = Command::Play;
        } else if (args[0] == "join") {
            o.command = Command::Join;
        } else if (args[0] == "host") {
            o.command = Command::Host;
        } else if (args[0] == "help") {
            o.help = true;
            // The bare word ends parsing at once, so whatever follows it is not checked, unlike
            // arguments after --help.
            return result;
        } else {
            result.error = "unknown command " + Quote(args[0]) + " (play, join or host)";
            return result;
        }
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=' only, so "--name=a=b" gives the value "a=b". Short forms are not
        // split, which makes "-h=1" an unknown option.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (name == "-h") name = "--help";
        const auto option = std::find_if(kOptionRules.begin(), kOptionRules.end(),
                                         [&](const OptionRule& s) { return s.name == name; });
        if (option == kOptionRules.end()) {
            result.error = "unknown option " + Quote(arg);
            return result;
        }
        // For example, --bots has the mask 1 | 4 = 5: play (1) and host (4) match, while join (2)
        // gives 0 and is refused.
        if (!(option->uses & CommandBit(o.command))) {
            result.error = std::string(name) + " is not an option of '" + CommandName(o.command) + "'";
            return result;
        }
        std::string_view value;
        if (option->flag) {
            // Tests whether a value was attached, not whether it has text, so "--quiet=" is
            // refused as well.
            if (inlineValue) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, so "--bots -1" reaches the range
            // check in Apply instead of being read as a missing value. The increment keeps the
            // loop from parsing the value as an option.
            value = args[++i];
        } else {
            result.error = "missing value after " + std::string(name);
            return result;
        }
        if (std::string problem = Apply(o, name, value); !problem.empty()) {
            result.error = std::move(problem);
            return result;
        }
    }
    // Help skips the checks for required options, so "join --help" succeeds without a server or a
    // name. The arguments around it have still been validated by the loop.
    if (o.help) return result;
    if (o.command != Command::Play) {
        // Players on one server with one seed would all draw the same spawn point; a seed of the
        // nickname keeps each run repeatable and the players apart.
        if (!o.seedGiven) o.seed = NameSeed(o.name);
        // Only one problem is reported: with both missing, the message names --server.
        if (!o.server) {
            result.error = std::string("'") + CommandName(o.command) + "' needs --server HOST:PORT";
        } else if (o.name.empty()) {
            result.error = std::string("'") + CommandName(o.command) + "' needs --name NAME";
        }
    }
    return result;
}

// Each byte is XORed in before the multiplication, and the product wraps modulo 2^64. Iterating as
// unsigned char keeps bytes above 127 from being sign-extended, which would make the seed depend
// on the platform's char type.
std::uint64_t NameSeed(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Returns a string literal, so the pointer stays valid for the whole run and nobody frees it.
// Defaults are written out here too, such as the seven bots of kDefaultOfflineBots, and must
// follow changes to the code.
const char* UsageText() {
    return "usage: zarn [play] [options]             an offline match against the clock\n"
           "       zarn host --server HOST:PORT --name NAME [--room NAME] [options]\n"
           "       zarn join --server HOST:PORT --name NAME [--room NAME] [options]\n"
           "\n"
           "play (the default command):\n"
           "  --mode MODE          FFA (free for all, default) or RH (hostage rescue; also 'rescue')\n"
           "  --map NAME           map to play (default: the first map of the content's list)\n"
           "  --time SECONDS       round time, 1..86400 (default 120)\n"
           "  --bots N             bots in the room, 0..31 (default 7: a full room of eight)\n"
           "\n"
           "host and join (through the lobby to a room on zarn-server):\n"
           "  --server HOST:PORT   the zarn-server to use (required)\n"
           "  --name NAME          nickname, unique on the whole server (required)\n"
           "  --room NAME          host: the room to create; join: the room to join by name\n"
           "                       (join without --room auto-matches: a random room, or a new public one)\n"
           "  --seconds N          seconds to stay in the match (default: until the round ends), and\n"
           "                       at most in the waiting room before it starts\n"
           "  --region CODE        region to connect to (default: the content's default region)\n"
           "  --app-id ID          application id (default: the content's)\n"
           "  --game-version TEXT  game version presented to the server (default: the content's)\n"
           "  --mode, --map, --time, --bots   host only: the room's mode (TDM, FFA, CTF, RH), map,\n"
           "                       round time (default: the mode's, 900 s for TDM) and bots\n"
           "  --players N          host, when the content gathers players in a waiting room first: start\n"
           "                       the match once N players (the host too) are in it and the others\n"
           "                       are ready, 1..255 (default 1: at once; later players join the match)\n"
           "\n"
           "every command:\n"
           "  --seed N             seed of the world's random numbers (default 1;\n"
           "                       join and host: taken from the nickname)\n"
           "  --realtime           play: step frames in real time instead of as fast as possible\n"
           "                       (join and host always keep to the wall clock)\n"
           "  --timeout SECONDS    wall-clock limit of the run; exceeding it fails the run\n"
           "                       (default 120, plus the asked time when frames keep to the clock)\n"
           "  --home DIR           folder of the preference store (default: $ZARN_HOME, then the\n"
           "                       per-user data folder)\n"
           "  --quiet              print warnings, errors and the summary only\n"
           "  --verbose            print the game's own log lines too\n"
           "  --help, -h           this text\n"
           "\n"
           "Exit status: 0 when the run went as asked, 1 when it failed (timeout, unreachable server,\n"
           "refused room), 2 for a bad command line.\n";
}

}  // namespace zarn::app
