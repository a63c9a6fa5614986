// Engine log: delivery to capture sinks and the stderr echo.
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/World.h"

namespace engine {

namespace {
// Where the echo stops is output configuration of the process, not game state, so one value serves
// every world.
LogLevel InitialEcho() {
    const char* v = std::getenv("ZARN_LOG");
    // An unset variable and an unrecognised value both end at Warning. The match is exact, so
    // "INFO" does not select Info.
    if (!v) return LogLevel::Warning;
    if (std::strcmp(v, "info") == 0) return LogLevel::Info;
    if (std::strcmp(v, "error") == 0) return LogLevel::Error;
    // Write echoes levels at or above the stored value, so one above every named level silences
    // stderr.
    if (std::strcmp(v, "none") == 0) return static_cast<LogLevel>(3);
    return LogLevel::Warning;
}
// The environment is read once, when this is initialised; afterwards only SetEchoLevel changes the
// value.
std::atomic<int> g_echo{static_cast<int>(InitialEcho())};
// Captures made while no world is current. The list is per thread, so they see only lines written
// on their own thread without a world.
thread_local std::vector<LogCapture*> t_noWorldCaptures;

std::vector<LogCapture*>& SinksFor(World* w) {
    return w ? w->LogSinks() : t_noWorldCaptures;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Captures receive every level, whatever the echo setting, and copy the text because the view
    // may not outlive the call.
    for (LogCapture* c : SinksFor(World::Current())) c->lines_.push_back({level, std::string(text)});
    if (static_cast<int>(level) >= g_echo.load(std::memory_order_relaxed)) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEchoLevel(LogLevel level) {
    g_echo.store(static_cast<int>(level));
}
LogLevel Log::EchoLevel() {
    return static_cast<LogLevel>(g_echo.load());
}

LogCapture::LogCapture() {
    World* w = World::Current();
    // Remembered so that the destructor leaves the list it joined, even if another world is
    // current by then.
    owner_ = w;
    SinksFor(w).push_back(this);
}

LogCapture::~LogCapture() {
    // The world it joined must still exist here; a capture made without one must end on the thread
    // that created it.
    auto& sinks = SinksFor(static_cast<World*>(owner_));
    sinks.erase(std::remove(sinks.begin(), sinks.end(), this), sinks.end());
}

// An empty fragment matches any line, yet the result is still false when nothing was captured.
bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::ContainsWarning(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
