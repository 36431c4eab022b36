// The game's one log sink: plain lines with a level. Tests capture the lines with LogCapture.
//
// Without a sink every line goes to standard error. The game installs a sink at start-up that writes every line to
// the log file in the data folder and shows only warnings and errors on the console (all lines with --verbose).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel {
    Info,     // what the game did: loads, race events, figures. The log file only, unless --verbose.
    Warning,  // something the player should know: progress cannot be saved, no sound device.
    Error,    // the game cannot do what it was asked.
};

// Writes one line to the current sink (standard error unless a capture or sink is installed). Safe from any
// thread: lines arrive whole, one at a time.
void Log(std::string_view line);
void Log(LogLevel level, std::string_view line);
inline void LogWarning(std::string_view line) {
    Log(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Collects every line logged while it lives, and restores the previous sink when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    // The level of each line, in the same order.
    const std::vector<LogLevel>& Levels() const { return levels; }
    // True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    // How many captured lines of the level there are.
    int Count(LogLevel level) const;
    void Clear() {
        lines.clear();
        levels.clear();
    }

private:
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
    LogSink previous;
};

}  // namespace engine
