// The game's one log sink: plain lines, no levels. Tests capture the lines with LogCapture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to the current sink (standard error unless a capture or sink is installed). Safe from any
// thread: lines arrive whole, one at a time.
void Log(std::string_view line);

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Collects every line logged while it lives, and restores the previous sink when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    // True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    LogSink previous;
};

}  // namespace engine
