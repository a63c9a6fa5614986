// Engine log: plain lines, warnings and errors, routed to the current world's sinks and to stderr.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Joins any streamable values into one string: Str("a", 1, 'b') == "a1b".
template <class... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not echoed to stderr (sinks still see every line).
    static void SetEchoLevel(LogLevel level);
    static LogLevel EchoLevel();
};

// Records every line written while it lives (on the world current at construction, or the
// process-wide sink when no world is current). Tests read what the game logged through it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool ContainsWarning(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    void* owner_ = nullptr;
};

}  // namespace engine
