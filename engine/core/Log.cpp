#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

LogCapture::LogCapture() {
    previous = SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
