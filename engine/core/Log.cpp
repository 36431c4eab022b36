/*
 * Routes each log line to one process-wide sink, or to standard error while none is set. Logging,
 * swapping the sink and a capture's queries share one mutex, so a sink is never replaced while a
 * line is inside it. A capture installs itself as the sink and puts the earlier one back on
 * destruction, so nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
// Lines may come from other threads (the platform bridge); one line at a time reaches the sink, whole. Recursive,
// because a sink may log.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
}  // namespace

void Log(std::string_view line) {
    Log(LogLevel::Info, line);
}

void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so the precision bounds the read.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

LogCapture::LogCapture() {
    previous = SetLogSink([this](LogLevel level, std::string_view line) {
        lines.emplace_back(line);
        levels.push_back(level);
    });
}

LogCapture::~LogCapture() {
    SetLogSink(std::move(previous));
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(SinkMutex());
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(SinkMutex());
    int n = 0;
    for (LogLevel l : levels) n += l == level ? 1 : 0;
    return n;
}

}  // namespace engine
