// zarn-server: the room and chat server over UDP, run until SIGINT or SIGTERM.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "net/EnetServer.h"

namespace {

// The usage text repeats this number, so change both together.
constexpr std::uint16_t kDefaultPort = 27500;

const char* const kUsage =
    "usage: zarn-server [options]\n"
    "  --bind ADDRESS       address to listen on (default 127.0.0.1)\n"
    "  --port PORT          UDP port, 0 for any free one (default 27500)\n"
    "  --max-peers N        connected peers at most, 1..4000 (default 1024)\n"
    "  --app-version TEXT   version clients must present (default: any)\n"
    "  --log-level LEVEL    info, warning, error or none (default info)\n"
    "  --tick-rate HZ       server ticks per second, 1..1000 (default 60)\n"
    "  --io-threads N       threads for the sockets, 0..16; 0 runs them on the main thread (default 0)\n"
    "  --help               this text\n";

// Accepts a whole decimal number within the bounds and leaves out untouched otherwise. The text is
// copied because strtol needs a terminating zero, which a string_view doesn't promise. Trailing
// characters, as in "80x", are refused. A number too large for long is clamped by strtol to the
// limit of the type and then fails the range check.
bool ParseInt(std::string_view text, long min, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Returns the exit status 2, so main can report a problem and leave in one statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "zarn-server: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

}  // namespace

// Reads the options, blocks the stop signals, starts the server and then alternates between
// checking for a signal and running the server, all on the main thread. Bad usage exits with 2, a
// failed start with 1 and a normal stop with 0.
int main(int argc, char** argv) {
    net::EnetServerOptions options;
    options.transport.port = kDefaultPort;
    options.logActivity = true;
    engine::LogLevel level = engine::LogLevel::Info;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Checked after --help, the one option without a value; the rest are read in pairs.
        if (i + 1 >= argc) return Usage("missing value after " + std::string(arg));
        const std::string_view value = argv[++i];
        long n = 0;
        if (arg == "--bind") {
            options.transport.bindAddress = std::string(value);
        } else if (arg == "--port") {
            if (!ParseInt(value, 0, 65535, n)) return Usage("bad port '" + std::string(value) + "'");
            options.transport.port = static_cast<std::uint16_t>(n);
        } else if (arg == "--max-peers") {
            if (!ParseInt(value, 1, 4000, n)) return Usage("bad peer limit '" + std::string(value) + "'");
            options.transport.maxPeers = static_cast<int>(n);
        } else if (arg == "--app-version") {
            // Rooms and chat get the same version, so one option covers both.
            options.rooms.appVersion = std::string(value);
            options.chat.appVersion = std::string(value);
        } else if (arg == "--log-level") {
            if (value == "info") {
                level = engine::LogLevel::Info;
            } else if (value == "warning") {
                level = engine::LogLevel::Warning;
            } else if (value == "error") {
                level = engine::LogLevel::Error;
            } else if (value == "none") {
                level = static_cast<engine::LogLevel>(3);
            } else {
                return Usage("bad log level '" + std::string(value) + "'");
            }
        } else if (arg == "--io-threads") {
            if (!ParseInt(value, 0, 16, n)) return Usage("bad thread count '" + std::string(value) + "'");
            options.transport.ioThreads = static_cast<int>(n);
        } else if (arg == "--tick-rate") {
            if (!ParseInt(value, 1, 1000, n)) return Usage("bad tick rate '" + std::string(value) + "'");
            options.tickRate = static_cast<double>(n);
        } else {
            return Usage("unknown option " + std::string(arg));
        }
    }
    engine::Log::SetEchoLevel(level);
    // Replaces the value set above: activity is logged only at the info level.
    options.logActivity = level == engine::LogLevel::Info;

    // Signals arrive through a descriptor read by the main loop, so no handler state is needed. A shell
    // starts background jobs with SIGINT ignored, and an ignored signal never reaches the descriptor.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking keeps the default action from killing the process and leaves the signal pending for
    // the descriptor. It has to happen before the server starts, because new threads inherit the
    // mask; a socket thread with these signals unblocked could take one and end the process
    // without a shutdown.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    // Non-blocking, so the read in the main loop returns at once when no signal is pending and the
    // server keeps running.
    const int signalFd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        std::fprintf(stderr, "zarn-server: cannot watch for signals: %s\n", std::strerror(errno));
        return 1;
    }

    net::EnetServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "zarn-server: %s\n", error.c_str());
        close(signalFd);
        return 1;
    }
    std::printf("zarn-server: listening on udp://%s\n", server.Address().c_str());
    // Without this, the line could sit in the buffer when stdout is a pipe, and a script waiting
    // for it would not see that the server is up.
    std::fflush(stdout);
    engine::Log::Info(engine::Str("zarn-server: up to ", options.transport.maxPeers, " peers, ",
                                  options.tickRate, " ticks per second, receive buffer ",
                                  server.Transport().ReceiveBufferBytes(), " bytes, application version '",
                                  options.rooms.appVersion, "'."));

    int received = 0;
    // The loop has no wait of its own, so its pace is left to RunOnce. A signal is noticed between
    // two calls, which means the current one finishes before shutdown begins.
    for (;;) {
        signalfd_siginfo info;
        // Usually fails because nothing is pending; only a complete record counts as a signal.
        if (read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            received = static_cast<int>(info.ssi_signo);
            break;
        }
        server.RunOnce();
    }
    // Logged before Shutdown, while the connections it counts are still there.
    engine::Log::Info(engine::Str("zarn-server: ", received == SIGINT ? "SIGINT" : "SIGTERM", "; closing ",
                                  server.Transport().ConnectedPeers(), " connections."));
    server.Shutdown("The server is shutting down.");
    close(signalFd);
    std::printf("zarn-server: stopped\n");
    return 0;
}
