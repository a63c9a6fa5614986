// The zarn program's command line: good lines and the first problem of each bad one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "apps/zarn/ZarnOptions.h"

namespace {

using zarn::app::Command;
using zarn::app::NameSeed;
using zarn::app::Options;
using zarn::app::ParseOptions;
using zarn::app::ParseResult;

// Runs the parser on a brace-written argument list, so a test reads like a command line without
// the program name. The vector lasts only for the call, but the views in it point at string
// literals, which live as long as the program. Tests check ok() first and then read options, or
// read error when the line was refused.
ParseResult Parse(std::vector<std::string_view> args) {
    return ParseOptions(args);
}

// An option left out stays distinguishable from one that was given: mode, matchTime and bots are
// empty optionals and map is an empty string. The seed is the exception, since it starts at the
// fixed value 1.
TEST(ZarnOptionsTest, NoArgumentsPlayAnOfflineFreeForAllWithDefaults) {
    const ParseResult r = Parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.command, Command::Play);
    EXPECT_FALSE(r.options.mode.has_value());
    EXPECT_FALSE(r.options.matchTime.has_value());
    EXPECT_TRUE(r.options.map.empty());
    EXPECT_FALSE(r.options.bots.has_value());
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_FALSE(r.options.realtime);
    EXPECT_FALSE(r.options.help);
}

TEST(ZarnOptionsTest, GoodLinesFillTheRecord) {
    // A value may follow its option as the next argument or after an equals sign, and both forms
    // are mixed here. The seed is 2^64 - 1, the largest unsigned 64-bit number, so a parser that
    // went through a signed or floating type would fail. The mode word "rescue" must map to RH.
    ParseResult r =
        Parse({"play", "--mode", "rescue", "--map=Factory", "--time", "90", "--bots", "3", "--seed",
               "18446744073709551615", "--realtime", "--timeout", "2.5", "--home", "/tmp/z", "--quiet"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, GameMode::RH);
    EXPECT_EQ(r.options.map, "Factory");
    EXPECT_EQ(r.options.matchTime, 90);
    EXPECT_EQ(r.options.bots, 3);
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(r.options.realtime);
    // An exact comparison is fine because 2.5 has an exact binary form.
    EXPECT_EQ(r.options.timeout, 2.5);
    EXPECT_EQ(r.options.home, "/tmp/z");
    EXPECT_TRUE(r.options.quiet);

    r = Parse({"--mode", "ffa"});  // options without a command belong to play
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.command, Command::Play);
    EXPECT_EQ(r.options.mode, GameMode::FFA);

    r = Parse({"join", "--server", "127.0.0.1:27500", "--name", "Ann Lee", "--room", "duo", "--seconds", "4",
               "--region", "eu", "--app-id", "abc", "--game-version", "1.2"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.command, Command::Join);
    // Has to be an ASSERT: the next two lines dereference the optional, which must not happen when
    // it is empty.
    ASSERT_TRUE(r.options.server.has_value());
    EXPECT_EQ(r.options.server->host, "127.0.0.1");
    EXPECT_EQ(r.options.server->port, 27500);
    EXPECT_EQ(r.options.name, "Ann Lee");
    EXPECT_EQ(r.options.room, "duo");
    EXPECT_EQ(r.options.seconds, 4.0);
    EXPECT_EQ(r.options.region, "eu");
    EXPECT_EQ(r.options.appId, "abc");
    EXPECT_EQ(r.options.gameVersion, "1.2");
    // Without --seed an online run seeds from the nickname, so two players draw apart.
    EXPECT_EQ(r.options.seed, NameSeed("Ann Lee"));
    EXPECT_NE(NameSeed("Ann Lee"), NameSeed("Bob"));
    // An explicit seed wins over the one derived from the nickname.
    EXPECT_EQ(Parse({"join", "--server", "127.0.0.1:1", "--name", "Bob", "--seed", "7"}).options.seed, 7u);

    r = Parse({"host", "--server=localhost:9", "--name", "H", "--mode", "ctf", "--map", "Factory", "--time",
               "60", "--players", "3"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.command, Command::Host);
    EXPECT_EQ(r.options.mode, GameMode::CTF);
    EXPECT_EQ(r.options.matchTime, 60);
    EXPECT_EQ(r.options.players, 3);

    EXPECT_TRUE(Parse({"help"}).options.help);
    EXPECT_TRUE(Parse({"join", "-h"}).options.help);  // help needs no --server
}

// Each row is one bad line with a piece of the message it must give. Several rows probe number
// limits: the seed 18446744073709551616 is one above the largest that GoodLinesFillTheRecord
// accepts, and port 65536 is one above the largest 16-bit port. "nan" needs its own row because
// comparisons such as v <= 0 are false for it. A real mode that the command cannot play, such as
// TDM offline, gets a different message from an unknown word.
TEST(ZarnOptionsTest, BadLinesNameTheirFirstProblem) {
    struct Case {
        std::vector<std::string_view> args;
        // Must not be empty, because an empty fragment is found in every message and the row would
        // then prove nothing.
        std::string_view error;  // a fragment of the message
    };
    const std::vector<Case> cases = {
        {{"fly"}, "unknown command 'fly'"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"play", "extra"}, "unknown option 'extra'"},
        {{"--time"}, "missing value after --time"},
        {{"--time", "0"}, "--time needs whole seconds"},
        {{"--time", "86401"}, "--time needs whole seconds"},
        {{"--time", "1.5"}, "--time needs whole seconds"},
        {{"--time", "-3"}, "--time needs whole seconds"},
        {{"--bots", "32"}, "--bots needs a count"},
        {{"--bots", "x"}, "--bots needs a count"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--timeout", "0"}, "--timeout needs a positive number"},
        {{"--timeout", "nan"}, "--timeout needs a positive number"},
        {{"--timeout", "inf"}, "--timeout needs a positive number"},
        {{"--realtime=yes"}, "--realtime takes no value"},
        {{"--mode", "TDM"}, "an offline match plays FFA or RH"},
        {{"--mode", "zombies"}, "unknown game mode 'zombies'"},
        {{"--map", ""}, "--map needs a map name"},
        {{"--home="}, "--home needs a folder"},
        {{"play", "--server", "a:1"}, "--server is not an option of 'play'"},
        {{"join", "--time", "60", "--server", "a:1", "--name", "n"}, "--time is not an option of 'join'"},
        {{"host", "--server", "a:1", "--name", "n", "--mode", "SND"},
         "a hosted room plays TDM, FFA, CTF or RH"},
        {{"join", "--name", "n"}, "'join' needs --server"},
        {{"host", "--server", "a:1"}, "'host' needs --name"},
        {{"join", "--server", "nohost", "--name", "n"}, "--server needs HOST:PORT"},
        {{"join", "--server", "a:0", "--name", "n"}, "--server needs HOST:PORT"},
        {{"join", "--server", "a:65536", "--name", "n"}, "--server needs HOST:PORT"},
        {{"join", "--server", ":80", "--name", "n"}, "--server needs HOST:PORT"},
        {{"join", "--server", "a:1", "--name", "   "}, "--name needs a printable"},
        {{"join", "--server", "a:1", "--name", "a\nb"}, "--name needs a printable"},
        {{"join", "--server", "a:1", "--name", "n", "--room", ""}, "--room needs a printable"},
        {{"join", "--server", "a:1", "--name", "n", "--seconds", "-1"}, "--seconds needs a positive number"},
        {{"host", "--server", "a:1", "--name", "n", "--players", "0"}, "--players needs a count"},
        {{"host", "--server", "a:1", "--name", "n", "--players", "256"}, "--players needs a count"},
        {{"join", "--server", "a:1", "--name", "n", "--players", "2"},
         "--players is not an option of 'join'"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        std::string line;
        // Rebuilds the command line so that a failure names its row; the loop itself gives no
        // index.
        for (auto a : c.args) line += std::string(a) + " ";
        EXPECT_FALSE(r.ok()) << line;
        // A line that is wrongly accepted with an empty error fails here as well, since a
        // non-empty fragment cannot be found in it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << line << "-> " << r.error;
    }
}

}  // namespace
