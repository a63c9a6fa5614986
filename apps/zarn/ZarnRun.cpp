// ZarnRun: the program's frame loop, the offline and online roads into a match, and the summary.
#include "apps/zarn/ZarnRun.h"

#include "apps/zarn/ZarnAutopilot.h"
#include "apps/zarn/ZarnFeedPrinter.h"
#include "apps/zarn/ZarnScoreboard.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "game/content/LobbyScene.h"
#include "game/content/MatchHud.h"
#include "game/content/ZarnContent.h"
#include "game/core/GameContext.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/VisualStyle.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_OfflineRoom.h"
#include "game/lobby/kx_ServerSettings.h"
#include "game/match/WaitingRoomContent.h"
#include "game/match/kx_CaptureOfFlag.h"
#include "game/match/kx_MatchTimeManager.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RescueHostages.h"
#include "game/match/kx_WaitingPlayerUI.h"
#include "game/match/kx_WaitingRoomUI.h"
#include "net/NetworkClient.h"

namespace zarn::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kDefaultTimeoutSeconds = 120;
constexpr int kDefaultOfflineMatchTime = 120;
// Past the round time, the start countdown and the spawn delay still have to fit.
constexpr float kRoundGraceSeconds = 60;
constexpr std::string_view kProfileName = "default";
constexpr std::string_view kUpdateManagerObjectName = "Update Manager";
constexpr std::string_view kInterruptedText = "interrupted";
constexpr std::string_view kOwnLinePrefix = "zarn: ";
constexpr float kSettleSeconds = 2.0f;
constexpr std::string_view kFeedObjectName = "Kill Feed Printer";

// The world's log lines, printed on stdout in the order the game wrote them: the program's own lines
// and the kill feed always (--quiet: not those), warnings and errors always, the game's other lines
// only with --verbose, since they are its developers' notes and read as noise or faults to a player.
// On a terminal the status line stays under them, rewritten in place.
class LogPrinter {
public:
    LogPrinter(bool quiet, bool verbose)
        : quiet_(quiet), verbose_(verbose), terminal_(isatty(STDOUT_FILENO)) {}

    void Flush() {
        for (const engine::LogLine& line : capture_.Lines()) {
            // The end of the round is news to the player, whoever wrote it.
            const bool roundEnd = line.text.find(kRoundFinishLogStart) != std::string::npos;
            if (roundEnd) roundFinished_ = true;
            std::string_view text = line.text;
            if (line.level == engine::LogLevel::Info) {
                const bool own =
                    roundEnd || text.starts_with(kOwnLinePrefix) || text.starts_with(kFeedLinePrefix);
                if (quiet_ || (!own && !verbose_)) continue;
                if (text.starts_with(kFeedLinePrefix)) text.remove_prefix(kFeedLinePrefix.size());
            }
            const char* prefix = line.level == engine::LogLevel::Error     ? "error: "
                                 : line.level == engine::LogLevel::Warning ? "warning: "
                                                                           : "";
            ClearStatus();
            std::printf("%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        }
        capture_.Clear();
        if (!status_.empty() && !statusShown_) {
            std::printf("%s", status_.c_str());
            statusShown_ = true;
        }
        std::fflush(stdout);
    }
    bool RoundFinished() const { return roundFinished_; }
    bool Terminal() const { return terminal_; }
    bool Quiet() const { return quiet_; }

    // The one status line of a terminal; empty takes it away.
    void SetStatus(std::string status) {
        if (status == status_) return;
        ClearStatus();
        status_ = std::move(status);
    }

private:
    void ClearStatus() {
        if (statusShown_) std::printf("\r\033[K");
        statusShown_ = false;
    }

    engine::LogCapture capture_;  // on the world current when the printer is made
    bool quiet_;
    bool verbose_;
    bool terminal_;
    bool roundFinished_ = false;
    std::string status_;
    bool statusShown_ = false;
};

// How far the round has come: on a terminal a status line rewritten in place, in a log one line at
// every tenth of the round.
class Progress {
public:
    explicit Progress(LogPrinter& printer) : printer_(printer) {}

    void Update() {
        if (printer_.Quiet()) return;
        const kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
        if (!timer || timer->TimeState() != RoomTimeState::Started || timer->RoundDuration() <= 0) return;
        const int round = timer->RoundDuration();
        const float played =
            std::clamp(static_cast<float>(round) - timer->CurrentTime(), 0.0f, static_cast<float>(round));
        const net::Player* local = kx_NetSession::LocalPlayer();
        const int kills = local ? PlayerPropertyExtensions::GetKills(local) : 0;
        const int deaths = local ? PlayerPropertyExtensions::GetDeaths(local) : 0;
        const int score = local ? PlayerPropertyExtensions::GetScore(local) : 0;
        const std::string line = engine::Str("zarn: round ", Clock(played), " of ", Clock(round), ", score ",
                                             score, ", kills ", kills, ", deaths ", deaths);
        if (printer_.Terminal()) {
            printer_.SetStatus(line);
            return;
        }
        const int tenth = static_cast<int>(played * 10 / static_cast<float>(round));
        if (tenth > lastTenth_ && tenth < 10) {
            lastTenth_ = tenth;
            engine::Log::Info(line);
        }
    }
    void Done() { printer_.SetStatus({}); }

private:
    static std::string Clock(float seconds) {
        const int s = static_cast<int>(seconds);
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
        return text;
    }

    LogPrinter& printer_;
    int lastTenth_ = 0;
};

// SIGINT and SIGTERM, read between frames: they are blocked and arrive through a descriptor, so
// no handler state exists and a signal never lands inside a frame.
class SignalWatch {
public:
    SignalWatch() {
        // A shell starts background jobs with SIGINT ignored, and an ignored signal never queues.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        sigprocmask(SIG_BLOCK, &signals_, nullptr);
        fd_ = signalfd(-1, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~SignalWatch() {
        if (fd_ >= 0) close(fd_);
        sigprocmask(SIG_UNBLOCK, &signals_, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Whether a signal has come; it stays set once it has.
    bool Received() {
        signalfd_siginfo info;
        if (!received_ && fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            received_ = true;
        return received_;
    }
    // The signals go back to their default action, so a second Ctrl-C during the shutdown ends the
    // program at once.
    void Release() { sigprocmask(SIG_UNBLOCK, &signals_, nullptr); }

private:
    sigset_t signals_{};
    int fd_ = -1;
    bool received_ = false;
};

// Whether frames keep to the wall clock: online always, since the rounds, the server and the other
// peers run on it; offline with --realtime.
bool Paced(const Options& options, bool online) {
    return online || options.realtime;
}

// Steps the world one frame at a time on the manual clock, as fast as it goes or in real time.
class FrameLoop {
public:
    FrameLoop(engine::World& world, LogPrinter& printer, SignalWatch& signals, const Options& options,
              bool online)
        : world_(world),
          printer_(printer),
          signals_(signals),
          paced_(Paced(options, online)),
          start_(Clock::now()),
          nextFrame_(start_) {}

    void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    // Called after every frame (the record of the match keeps itself up to date through it).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    Clock::time_point Deadline() const { return deadline_; }
    double WallSeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    long long Frames() const { return frames_; }

    enum class Outcome { Done, TimedOut, Quit, Interrupted };

    // Steps until done() holds (checked before every frame).
    Outcome Until(const std::function<bool()>& done) {
        for (;;) {
            if (done()) return Outcome::Done;
            if (signals_.Received()) return Outcome::Interrupted;
            if (world_.QuitRequested()) return Outcome::Quit;
            if (Clock::now() >= deadline_) return Outcome::TimedOut;
            Step();
        }
    }

private:
    void Step() {
        world_.Step(kFrameSeconds);
        ++frames_;
        if (afterFrame_) afterFrame_();
        printer_.Flush();
        if (paced_) {
            // A late frame is not waited for, so a slow stretch is caught up and game time stays
            // with the wall clock.
            nextFrame_ +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(nextFrame_);
        }
    }

    engine::World& world_;
    LogPrinter& printer_;
    SignalWatch& signals_;
    bool paced_;
    Clock::time_point start_;
    Clock::time_point nextFrame_;
    Clock::time_point deadline_ = Clock::time_point::max();
    long long frames_ = 0;
    std::function<void()> afterFrame_;
};

int Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "zarn: %s\n", message.c_str());
    return kExitFailed;
}

std::string MapNames() {
    std::string names;
    for (const auto* map : kx_Lobby::PlayableMaps()) {
        if (!names.empty()) names += ", ";
        names += map->RealSceneName;
    }
    return names.empty() ? "none" : names;
}

// The map to play: the asked one when the configuration lists it and a scene builds it, else the
// first playable one; empty with `error` set when there is none.
std::string ResolveMap(const Options& options, std::string& error) {
    const auto maps = kx_Lobby::PlayableMaps();
    if (options.map.empty() && !maps.empty()) return maps.front()->RealSceneName;
    if (!options.map.empty() && kx_Lobby::FindPlayableMap(options.map)) return options.map;
    error = options.map.empty() ? "the content lists no playable map"
                                : "unknown map '" + options.map + "' (maps: " + MapNames() + ")";
    return {};
}

bool OpenPreferences(engine::World& world, const Options& options, std::string& error) {
    std::optional<std::filesystem::path> dir;
    if (!options.home.empty()) dir = options.home;
    const std::filesystem::path folder = engine::PreferencesLocation::Resolve(dir);
    const auto file = engine::PreferencesLocation::ProfileFile(folder, kProfileName);
    if (!file) {
        error = "cannot use the preference folder '" + folder.string() + "'";
        return false;
    }
    world.SetPreferences(engine::Preferences::OpenFile(*file));
    return true;
}

double DefaultTimeout(const Options& options, bool online, double realSecondsAsked) {
    return kDefaultTimeoutSeconds + (Paced(options, online) ? realSecondsAsked : 0);
}

const char* OutcomeText(FrameLoop::Outcome outcome) {
    switch (outcome) {
        case FrameLoop::Outcome::Quit:
            return "the game quit";
        case FrameLoop::Outcome::Interrupted:
            return kInterruptedText.data();
        default:
            return "the wall-clock limit was reached";
    }
}

struct Summary {
    std::string mode;
    std::string map;
    std::string room;
    int roundSeconds = 0;
    std::string player;
    int kills = 0, deaths = 0, score = 0;
    int hostagesRescued = -1, hostagesToRescue = 0;  // -1: not a hostage rescue match
    std::string flags;                               // empty: not a capture of flag match
    int team1Captures = 0, team2Captures = 0, capturesToWin = 0;
    int team1Score = 0, team2Score = 0;  // the room's team scores, which decide a team round
    std::string winner;
    bool roundFinished = false;
    double gameSeconds = 0;
    long long frames = 0;
    double wallSeconds = 0;
    std::vector<ScoreRow> scoreboard;
    bool teams = false;
};

// What the match was, as of the last frame spent in its room: a disconnection takes the room and
// the player's counters with it, and the summary still has to tell them.
class MatchRecord {
public:
    void Refresh() {
        const net::Room* room = kx_NetSession::CurrentRoom();
        if (!room) return;
        const RoomSetup setup = PlayerPropertyExtensions::GetRoomSetup(room);
        last_.room = room->name;
        last_.mode = EnumToString(PlayerPropertyExtensions::GetGameModeOfRoom(room));
        last_.map = setup.sceneName;
        last_.roundSeconds = setup.timeLimit;
        last_.teams = PlayerPropertyExtensions::GetGameModeOfRoom(room) != GameMode::FFA;
        last_.scoreboard = ZarnScoreboard::Read(last_.teams);
        last_.team1Score = PlayerPropertyExtensions::GetTeamScore(room, Team::Team1);
        last_.team2Score = PlayerPropertyExtensions::GetTeamScore(room, Team::Team2);
        if (const net::Player* local = kx_NetSession::LocalPlayer()) {
            last_.kills = PlayerPropertyExtensions::GetKills(local);
            last_.deaths = PlayerPropertyExtensions::GetDeaths(local);
            last_.score = PlayerPropertyExtensions::GetScore(local);
        }
        if (const kx_RescueHostages* rescue = kx_RescueHostages::Instance(); rescue && rescue->registered) {
            last_.hostagesRescued = rescue->rescuedHostagesCount;
            last_.hostagesToRescue = rescue->hostagesToRescue;
            last_.winner = EnumToString(rescue->GetWinnerTeam());
        }
        if (const kx_CaptureOfFlag* ctf = kx_CaptureOfFlag::Instance(); ctf && ctf->Registered()) {
            last_.flags.clear();
            for (Team team : {Team::Team1, Team::Team2}) {
                const kx_FlagPoint* flag = ctf->GetFlag(team);
                last_.flags +=
                    engine::Str(last_.flags.empty() ? "" : ", ", PlayerPropertyExtensions::GetTeamName(team),
                                " ", FlagStateText(flag ? flag->State() : FlagState::InHome));
            }
            last_.team1Captures = PlayerPropertyExtensions::GetTeamScore(room, Team::Team1);
            last_.team2Captures = PlayerPropertyExtensions::GetTeamScore(room, Team::Team2);
            last_.capturesToWin = ctf->CapturesToWin();
            last_.winner = EnumToString(ctf->GetWinnerTeam());
        }
    }

    Summary Read(const FrameLoop& loop, const LogPrinter& printer) {
        Refresh();
        Summary s = last_;
        s.player = kx_NetSession::NickName();
        s.roundFinished = printer.RoundFinished();
        s.gameSeconds = engine::Time::time();
        s.frames = loop.Frames();
        s.wallSeconds = loop.WallSeconds();
        return s;
    }

private:
    Summary last_;
};

void PrintSummary(const Summary& s) {
    std::printf("zarn: match summary\n");
    std::printf("  mode:          %s\n", s.mode.c_str());
    std::printf("  map:           %s\n", s.map.c_str());
    std::printf("  room:          %s\n", s.room.c_str());
    std::printf("  round time:    %d s\n", s.roundSeconds);
    std::printf("  round:         %s\n", s.roundFinished ? "finished" : "running");
    std::printf("  player:        %s\n", s.player.c_str());
    std::printf("  kills:         %d\n", s.kills);
    std::printf("  deaths:        %d\n", s.deaths);
    std::printf("  score:         %d\n", s.score);
    if (s.hostagesRescued >= 0) {
        std::printf("  hostages:      %d/%d rescued\n", s.hostagesRescued, s.hostagesToRescue);
        std::printf("  winner:        %s\n", s.winner.c_str());
    }
    if (!s.flags.empty()) {
        std::printf("  flags:         %s\n", s.flags.c_str());
        std::printf("  captures:      %d - %d (goal %d)\n", s.team1Captures, s.team2Captures,
                    s.capturesToWin);
        std::printf("  winner:        %s\n", s.winner.c_str());
    }
    std::printf("  game time:     %.1f s in %lld frames (%.2f s of wall time)\n", s.gameSeconds, s.frames,
                s.wallSeconds);
    ZarnScoreboard::Print(s.scoreboard, s.teams);
    // Hostage rescue is won on its rescues, not on the players' scores.
    const std::string results =
        s.hostagesRescued >= 0
            ? engine::Str(s.hostagesRescued, "/", s.hostagesToRescue, " hostages rescued, ",
                          s.winner == EnumToString(Team::None) ? std::string("nobody") : s.winner, " wins")
            : ZarnScoreboard::Results(s.scoreboard, s.teams, s.team1Score, s.team2Score);
    std::printf("zarn: results: %s\n", results.c_str());
    std::fflush(stdout);
}

// Leaves the room and the server so that both hear of it at once: the room frees the seat and the
// server the nickname, instead of waiting for the connection to time out.
void LeaveServer(engine::World& world) {
    if (kx_NetSession::InRoom()) kx_NetSession::LeaveRoom();
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->Disconect();
    net::NetworkClient& client = world.Service<net::NetworkClient>();
    client.Disconnect();
    client.FlushNow();
}

bool LocalCharacterSpawned() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager && manager->LocalPlayer() != nullptr;
}

void LogSpawn(const std::string& scene) {
    const engine::GameObject* character = kx_GameManager::Instance()->LocalPlayer();
    const engine::Vec3 at = character->transform()->position();
    engine::Log::Info(
        engine::Str("zarn: ", kx_NetSession::NickName(), " spawned as '", character->Name(), "' on ", scene,
                    " at (", at.x, ", ", at.y, ", ", at.z, "), team ",
                    EnumToString(PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()))));
}

// Where the HUD's kill feed list would be: in the map's scene, so it goes with it.
void AddFeedPrinter(engine::World& world) {
    world.CreateGameObject(std::string(kFeedObjectName))->AddComponent<ZarnFeedPrinter>();
}

// ---- play: an offline match ----

// Ends a run that was stopped by a signal: the summary of what was played, then away from the room
// and the server.
int Interrupted(engine::World& world, const FrameLoop& loop, const LogPrinter& printer, MatchRecord& record,
                SignalWatch& signals) {
    signals.Release();
    PrintSummary(record.Read(loop, printer));
    LeaveServer(world);
    return Fail(std::string(kInterruptedText));
}

int RunOffline(const Options& options, engine::World& world, LogPrinter& printer, SignalWatch& signals) {
    MatchRecord record;
    FrameLoop loop(world, printer, signals, options, false);
    loop.SetAfterFrame([&] { record.Refresh(); });
    const int matchTime = options.matchTime.value_or(kDefaultOfflineMatchTime);
    const double timeout =
        options.timeout.value_or(DefaultTimeout(options, false, matchTime + kRoundGraceSeconds));
    loop.SetDeadline(Clock::now() +
                     std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout)));

    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return Fail("the game configuration could not be loaded");
    std::string error;
    const std::string map = ResolveMap(options, error);
    if (map.empty()) return Fail(error);

    // The main menu's single-player choice decides the mode, as the offline room reads it.
    const GameMode mode = options.mode.value_or(GameMode::FFA);
    VisualStyle::SetSelectedMenuMode(mode == GameMode::RH ? VisualStyle::MenuMode::HostageRescue
                                                          : VisualStyle::MenuMode::FreeForAll);

    // The room exists before the map scene wakes, so the scene's managers find themselves in a room
    // exactly as when the offline room sits first in the scene; it outlives the scene's load.
    const int bots = options.bots.value_or(kDefaultOfflineBots);
    kx_OfflineRoom::Settings settings;
    settings.forceOffline = true;
    settings.mapSceneName = map;
    settings.matchTime = matchTime;
    settings.bots = bots;
    if (!kx_OfflineRoom::Create(settings)) return Fail("the offline room could not be made");
    printer.Flush();
    if (!kx_NetSession::InRoom()) return Fail("the offline room was not entered");
    if (!world.scenes().LoadScene(map)) return Fail("the map scene '" + map + "' could not be loaded");
    AddFeedPrinter(world);
    printer.Flush();
    engine::Log::Info(engine::Str("zarn: offline match on ", map, ", mode ", EnumToString(mode), ", ",
                                  matchTime, " s round, ", bots, " bots, seed ", options.seed));

    FrameLoop::Outcome outcome = loop.Until(LocalCharacterSpawned);
    if (outcome == FrameLoop::Outcome::Interrupted) return Interrupted(world, loop, printer, record, signals);
    if (outcome != FrameLoop::Outcome::Done)
        return Fail(engine::Str("the local player did not spawn: ", OutcomeText(outcome)));
    LogSpawn(map);
    printer.Flush();

    ZarnAutopilot autopilot(world);
    Progress progress(printer);
    loop.SetAfterFrame([&] {
        record.Refresh();
        autopilot.Drive();
        progress.Update();
    });
    const float roundLimit = engine::Time::time() + static_cast<float>(matchTime) + kRoundGraceSeconds;
    bool overGameTime = false;
    outcome = loop.Until([&] {
        if (printer.RoundFinished()) return true;
        overGameTime = engine::Time::time() > roundLimit;
        return overGameTime;
    });
    autopilot.Release();
    progress.Done();
    printer.Flush();
    if (outcome == FrameLoop::Outcome::Interrupted) return Interrupted(world, loop, printer, record, signals);
    if (outcome != FrameLoop::Outcome::Done || overGameTime) {
        PrintSummary(record.Read(loop, printer));
        return Fail(overGameTime ? engine::Str("the round did not finish within ",
                                               matchTime + kRoundGraceSeconds, " s of game time")
                                 : engine::Str("the round did not finish: ", OutcomeText(outcome)));
    }
    PrintSummary(record.Read(loop, printer));
    return kExitOk;
}

// ---- join and host: through the lobby to a room on zarn-server ----

// Taps a join button of the match HUD when one is offered, as a player would: the one-team button,
// or the smaller side's (Team1 on a tie), else the other side's. Answers whether a tap was made.
bool JoinTeamOnHud(engine::ui::UiDriver& ui) {
    namespace Paths = Zarn::Content::HudPaths;
    auto offered = [&ui](std::string_view path) {
        if (!ui.TryFind(path) || !ui.IsVisible(path)) return false;
        const auto* button = ui.TryFind(path)->GetComponent<engine::ui::Button>();
        return button && button->IsInteractable();
    };
    std::string_view choice;
    // A side taken in the waiting room is kept.
    const Team chosen = PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer());
    if (offered(Paths::OneTeamJoin)) {
        choice = Paths::OneTeamJoin;
    } else if (chosen == Team::Team1 && offered(Paths::Team1Join)) {
        choice = Paths::Team1Join;
    } else if (chosen == Team::Team2 && offered(Paths::Team2Join)) {
        choice = Paths::Team2Join;
    } else {
        const Team smaller = kx_RoomSettings::ChooseAutoJoinTeam(
            static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team1).size()),
            static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team2).size()));
        const std::string_view first = smaller == Team::Team1 ? Paths::Team1Join : Paths::Team2Join;
        const std::string_view second = smaller == Team::Team1 ? Paths::Team2Join : Paths::Team1Join;
        choice = offered(first) ? first : offered(second) ? second : std::string_view();
    }
    if (choice.empty()) return false;
    engine::Log::Info(engine::Str("zarn: choosing a team on the HUD: ", choice));
    return ui.Click(choice);
}

bool ApplyServiceSettings(const Options& options, std::string& error) {
    if (!options.region.empty()) {
        const auto& regions = net::NetworkClient::Regions();
        if (std::find(regions.begin(), regions.end(), options.region) == regions.end()) {
            std::string known;
            for (const auto& r : regions) known += (known.empty() ? "" : ", ") + r;
            error = "unknown region '" + options.region + "' (regions: " + known + ")";
            return false;
        }
        // The named region is served by the given server; the lobby connects to it by code.
        kx_ServerSettings::SetRegionAddress(options.region, *options.server);
        kx_ServerSettings::Instance()->FixedRegion = options.region;
    } else {
        kx_ServerSettings::SetServerAddress(*options.server);
    }
    if (!options.appId.empty()) kx_ServerSettings::SetAppId(options.appId);
    if (!options.gameVersion.empty()) kx_ServerSettings::SetGameVersion(options.gameVersion);
    return true;
}

kx_Lobby* OpenLobby(engine::World& world) {
    using Zarn::Content::kLobbySceneName;
    if (world.scenes().HasScene(kLobbySceneName)) {
        world.scenes().LoadScene(kLobbySceneName);
        if (kx_Lobby* lobby = kx_Lobby::Instance()) return lobby;
    }
    engine::GameObject* object = world.CreateGameObject(std::string(Zarn::Content::kLobbyObjectName));
    return object->AddComponent<kx_Lobby>();
}

std::string RoomNames(const std::vector<net::RoomInfo>& rooms) {
    std::string names;
    for (const net::RoomInfo& room : rooms) names += (names.empty() ? "'" : ", '") + room.name + "'";
    return names.empty() ? "none" : names;
}

// ---- the waiting room: where a room's players gather before the match ----

// The panel as a player reads it: the count, then each row's name with its marks.
std::string WaitingRoomLine(const engine::ui::UiDriver& ui) {
    namespace P = Zarn::Content::WaitingRoomPaths;
    std::string line = PlainText(ui.TextOf(P::PlayerCount));
    const kx_WaitingRoomUI* panel = kx_WaitingRoomUI::Instance();
    if (!panel) return line;
    std::string rows;
    for (const auto& row : panel->rows()) {
        const kx_WaitingPlayerUI* r = row.Get();
        if (!r || r->IsBeingDestroyed()) continue;
        const int actor = r->actorNumber();
        rows += (rows.empty() ? "" : ", ") + PlainText(ui.TextOf(P::Row(actor, P::RowName)));
        if (ui.IsVisible(P::Row(actor, P::RowMaster))) rows += " (host)";
        if (ui.IsVisible(P::Row(actor, P::RowReady))) rows += " (ready)";
    }
    return line + ": " + rows;
}

// Whether every row but the host's shows its player ready, and there are at least `players` rows.
bool EveryoneReady(const engine::ui::UiDriver& ui, int players) {
    namespace P = Zarn::Content::WaitingRoomPaths;
    const kx_WaitingRoomUI* panel = kx_WaitingRoomUI::Instance();
    if (!panel) return false;
    int count = 0;
    for (const auto& row : panel->rows()) {
        const kx_WaitingPlayerUI* r = row.Get();
        if (!r || r->IsBeingDestroyed()) continue;
        ++count;
        const int actor = r->actorNumber();
        if (!ui.IsVisible(P::Row(actor, P::RowMaster)) && !ui.IsVisible(P::Row(actor, P::RowReady)))
            return false;
    }
    return count >= players;
}

// In the waiting room the host starts the match once the asked players are in and ready, and every
// other player taps ready, as a player would on the panel; a room whose match is on already sends a
// joiner straight to the map. Done once the map scene is loaded, or (with --seconds) once the asked
// time has been spent in the waiting room without a start: `stayed` tells which.
FrameLoop::Outcome MeetInWaitingRoom(engine::World& world, FrameLoop& loop, engine::ui::UiDriver& ui,
                                     const Options& options, const std::function<bool()>& failed,
                                     bool& stayed) {
    namespace P = Zarn::Content::WaitingRoomPaths;
    bool entered = false, tapped = false;
    float enteredAt = 0;
    std::string shown;
    stayed = false;
    return loop.Until([&] {
        if (failed()) return true;
        if (world.scenes().ActiveSceneName() != Zarn::Content::kLobbySceneName) return true;
        if (!kx_NetSession::InRoom() || !ui.TryFind(P::Content) || !ui.IsVisible(P::Content)) return false;
        // Once the match is starting (the host's tap, or the map loading on the panel) the stay is over.
        const bool starting = (tapped && kx_NetSession::IsMasterClient()) || ui.IsVisible(P::LoadingMap);
        if (options.seconds && entered && !starting &&
            engine::Time::time() >= enteredAt + static_cast<float>(*options.seconds)) {
            engine::Log::Info(engine::Str("zarn: the match did not start in ", *options.seconds,
                                          " s in the waiting room (", PlainText(ui.TextOf(P::PlayerCount)),
                                          ")"));
            stayed = true;
            return true;
        }
        if (!entered) {
            entered = true;
            enteredAt = engine::Time::time();
            engine::Log::Info(engine::Str(
                "zarn: in the waiting room of '", kx_NetSession::CurrentRoom()->name,
                "': ", PlainText(ui.TextOf(P::GameMode)), " on ", PlainText(ui.TextOf(P::MapName)), ", ",
                PlainText(ui.TextOf(P::Time)), ", ", PlainText(ui.TextOf(P::Goal))));
        }
        const std::string line = WaitingRoomLine(ui);
        if (line != shown) {
            shown = line;
            engine::Log::Info(engine::Str("zarn: waiting room: ", line));
        }
        if (tapped) return false;
        if (kx_NetSession::IsMasterClient()) {
            if (!ui.IsVisible(P::Start) || !EveryoneReady(ui, options.players)) return false;
            const auto* start = ui.TryFind(P::Start)->GetComponent<engine::ui::Button>();
            if (!start || !start->IsInteractable()) return false;
            engine::Log::Info("zarn: starting the match from the waiting room");
            tapped = ui.Click(P::Start);
        } else if (ui.IsVisible(P::Ready)) {
            engine::Log::Info("zarn: ready in the waiting room");
            tapped = ui.Click(P::Ready);
        }
        return false;
    });
}

int RunOnline(const Options& options, engine::World& world, LogPrinter& printer, SignalWatch& signals) {
    MatchRecord record;
    FrameLoop loop(world, printer, signals, options, true);
    loop.SetAfterFrame([&] { record.Refresh(); });
    const bool userTimeout = options.timeout.has_value();
    const double timeout =
        options.timeout.value_or(DefaultTimeout(options, true, options.seconds.value_or(0)));
    loop.SetDeadline(Clock::now() +
                     std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout)));
    auto interrupted = [&] { return Interrupted(world, loop, printer, record, signals); };

    std::string error;
    if (!ApplyServiceSettings(options, error)) return Fail(error);
    kx_GameData* data = kx_GameData::Instance();
    if (!data) return Fail("the game configuration could not be loaded");

    std::string map;
    if (options.command == Command::Host) {
        map = ResolveMap(options, error);
        if (map.empty()) return Fail(error);
    }

    kx_Lobby* lobbyPtr = OpenLobby(world);
    engine::Ref<kx_Lobby> lobby(lobbyPtr);
    const std::string server = engine::Str(options.server->host, ":", options.server->port);
    engine::Log::Info(engine::Str("zarn: ", options.command == Command::Host ? "hosting" : "joining", " on ",
                                  server, " as '", options.name, "'"));

    auto lobbyFailed = [&](std::string& why) {
        if (!lobby) {
            why = "the lobby closed";
            return true;
        }
        if (!lobby->lastMessage().empty()) {
            why = PlainText(lobby->lastMessage());
            return true;
        }
        return false;
    };

    // Start-up: the lobby loads the configuration, then waits for a name.
    FrameLoop::Outcome outcome = loop.Until([&] {
        return !lobby || lobby->connectionState() == LobbyConnectionState::WaitingForUserName ||
               lobby->connectionState() == LobbyConnectionState::Connected;
    });
    if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
    if (outcome != FrameLoop::Outcome::Done || !lobby)
        return Fail(engine::Str("the lobby did not start: ", OutcomeText(outcome)));
    if (lobby->connectionState() == LobbyConnectionState::WaitingForUserName)
        lobby->SetPlayerName(options.name);

    std::string why;
    outcome = loop.Until(
        [&] { return lobbyFailed(why) || lobby->connectionState() == LobbyConnectionState::Connected; });
    if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
    if (!why.empty()) return Fail(engine::Str("could not connect to ", server, ": ", why));
    if (outcome != FrameLoop::Outcome::Done)
        return Fail(engine::Str("could not connect to ", server, ": ", OutcomeText(outcome)));
    engine::Log::Info(engine::Str("zarn: in the lobby of ", server, " as '", kx_NetSession::NickName(), "'"));

    if (options.command == Command::Host) {
        const std::string roomName = options.room.empty() ? options.name + "'s room" : options.room;
        const GameMode mode = options.mode.value_or(
            lobby->GameModes().empty() ? GameMode::FFA : lobby->GameModes().front().gameMode);
        std::optional<RoomSetup> setup = lobby->MakeRoomSetup(roomName, map, mode);
        if (!setup) {
            printer.Flush();
            return Fail(engine::Str("the content cannot make a ", EnumToString(mode), " room on ", map));
        }
        if (options.matchTime) setup->timeLimit = *options.matchTime;
        if (options.bots.value_or(0) > 0) {
            setup->withBots = true;
            // The bot manager seats as many as the room holds: the host and the asked bots.
            setup->maxPlayers = std::max(setup->maxPlayers, 1 + *options.bots);
        }
        lobby->CreateRoom(*setup);
    } else if (!options.room.empty()) {
        // The server sends the whole list right after the lobby is joined; a room missing from it is
        // not open now.
        outcome = loop.Until([&] { return lobbyFailed(why) || lobby->RoomListReceived(); });
        if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
        if (!why.empty()) return Fail(why);
        if (outcome != FrameLoop::Outcome::Done)
            return Fail(engine::Str("the room list of ", server, " did not arrive: ", OutcomeText(outcome)));
        const std::vector<net::RoomInfo> rooms = lobby->RoomList();
        const bool listed = std::any_of(rooms.begin(), rooms.end(),
                                        [&](const net::RoomInfo& room) { return room.name == options.room; });
        if (!listed)
            return Fail(engine::Str("no room named '", options.room, "' is open on ", server,
                                    " (open rooms: ", RoomNames(rooms), ")"));
        if (!lobby->JoinRoom(options.room))
            return Fail("the join request for '" + options.room + "' was refused");
    } else {
        lobby->AutoMatch();
    }

    engine::ui::UiDriver ui(world);
    if (GameContext::Lobby::UsesWaitingRoom()) {
        bool stayed = false;
        outcome = MeetInWaitingRoom(
            world, loop, ui, options, [&] { return lobby && lobbyFailed(why); }, stayed);
        if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
        if (!why.empty()) return Fail(why);
        if (outcome != FrameLoop::Outcome::Done)
            return Fail(engine::Str("the match did not start from the waiting room: ", OutcomeText(outcome)));
        if (stayed) {
            // The asked time was spent in the room, as a player would who waits for others.
            printer.Flush();
            PrintSummary(record.Read(loop, printer));
            LeaveServer(world);
            printer.Flush();
            return kExitOk;
        }
    }

    // The lobby (or the waiting room) loads the room's map; the match scene spawns the character,
    // or shows the join buttons when the room leaves the choice of team to the player.
    outcome = loop.Until([&] {
        if (lobby && lobbyFailed(why)) return true;
        if (!kx_NetSession::InRoom()) return false;
        if (LocalCharacterSpawned()) return true;
        JoinTeamOnHud(ui);
        return false;
    });
    if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
    if (!why.empty()) return Fail(why);
    if (outcome != FrameLoop::Outcome::Done)
        return Fail(engine::Str("the local player did not reach the match: ", OutcomeText(outcome)));
    const net::Room* room = kx_NetSession::CurrentRoom();
    const RoomSetup setup = PlayerPropertyExtensions::GetRoomSetup(room);
    engine::Log::Info(engine::Str("zarn: in room '", room ? room->name : "", "' with ",
                                  room ? room->PlayerCount() : 0, " players"));
    engine::Log::Info(engine::Str("zarn: loaded the match scene '", world.scenes().ActiveSceneName(),
                                  "' of room '", room ? room->name : "", "'"));
    if (LocalCharacterSpawned()) {
        LogSpawn(world.scenes().ActiveSceneName());
    } else {
        engine::Log::Info(engine::Str("zarn: the room's mode (", EnumToString(setup.gameMode),
                                      ") picks no team automatically; no character until a team is chosen"));
    }
    printer.Flush();

    // The round runs on the server's clock, so without --seconds the wait lasts its wall time.
    if (!userTimeout && !options.seconds) {
        const auto wanted =
            Clock::now() + std::chrono::seconds(setup.timeLimit + static_cast<int>(kDefaultTimeoutSeconds));
        if (wanted > loop.Deadline()) loop.SetDeadline(wanted);
    }
    AddFeedPrinter(world);
    // The bots move to whichever peer the server makes master when the master leaves.
    const auto masterHandler = kx_NetCallbacks::MasterClientSwitched().Add([](const net::Player& master) {
        if (!kx_NetSession::IsMasterClient()) return;
        engine::Log::Info(engine::Str("zarn: ", PlayerPropertyExtensions::GetNickName(&master),
                                      " is the master client now and drives the bots"));
    });
    ZarnAutopilot autopilot(world);
    Progress progress(printer);
    loop.SetAfterFrame([&] {
        record.Refresh();
        autopilot.Drive();
        progress.Update();
    });
    const float stayUntil = engine::Time::time() + static_cast<float>(options.seconds.value_or(0));
    float settledAt = -1;
    outcome = loop.Until([&] {
        if (!kx_NetSession::InRoom()) return true;
        if (options.seconds) return engine::Time::time() >= stayUntil;
        // The last statistics of the round still travel when it ends: every peer waits a moment so
        // all of them tell the same final standings.
        if (printer.RoundFinished() && settledAt < 0) settledAt = engine::Time::time() + kSettleSeconds;
        return settledAt >= 0 && engine::Time::time() >= settledAt;
    });
    kx_NetCallbacks::MasterClientSwitched().Remove(masterHandler);
    autopilot.Release();
    progress.Done();
    printer.Flush();
    if (outcome == FrameLoop::Outcome::Interrupted) return interrupted();
    const Summary summary = record.Read(loop, printer);
    if (!kx_NetSession::InRoom()) {
        PrintSummary(summary);
        return Fail("the room was left before the run ended");
    }
    if (outcome != FrameLoop::Outcome::Done) {
        PrintSummary(summary);
        return Fail(engine::Str("the match did not end as asked: ", OutcomeText(outcome)));
    }
    PrintSummary(summary);
    LeaveServer(world);
    printer.Flush();
    return kExitOk;
}

}  // namespace

int Run(const Options& options) {
    // First, so that every thread the run starts inherits the blocked signals.
    SignalWatch signals;
    // The game's lines reach stdout through the printer; the engine's own echo would repeat them.
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(3));
    engine::World world(options.seed);
    engine::World::Scope scope(world);
    LogPrinter printer(options.quiet, options.verbose);

    std::string error;
    if (!OpenPreferences(world, options, error)) return Fail(error);
    Zarn::Content::RegisterAll(world);
    // The program has no menu to draw: a match that ends or is left goes back to an empty main menu.
    if (const kx_GameData* data = kx_GameData::Instance(); data && !data->MainMenuScene.empty())
        world.scenes().RegisterScene(data->MainMenuScene, [](engine::World&) {});
    // The dispatcher of every game behaviour's hooks lives as long as the application: a behaviour
    // that wakes while none exists is never called.
    engine::GameObject* dispatcher = world.CreateGameObject(std::string(kUpdateManagerObjectName));
    dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
    world.MarkSurvivor(dispatcher);
    kx_NetSession::EnsureSession();
    printer.Flush();

    const int code = options.command == Command::Play ? RunOffline(options, world, printer, signals)
                                                      : RunOnline(options, world, printer, signals);
    printer.Flush();
    return code;
}

}  // namespace zarn::app
