/*
 * Takes over the engine's log sink for as long as a GameLog lives, and sends each line to the file
 * and, by level, to stderr. Without a file the console part still works.
 */
#include "app/GameLog.h"

#include <fcntl.h>
#include <unistd.h>

namespace ringroad::app {

GameLog::GameLog(const std::filesystem::path& folder, bool verbose) : verbose(verbose) {
    const std::filesystem::path target = folder / FILE_NAME;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // On success the stream owns the descriptor; on failure it is still ours and is closed below.
    if (fd >= 0) file = ::fdopen(fd, "w");
    if (file) {
        path = target;
    } else if (fd >= 0) {
        ::close(fd);
    }
    previous = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) { Write(level, line); });
}

GameLog::~GameLog() {
    // The old sink returns before the file closes, so no later line reaches a closed stream.
    engine::SetLogSink(std::move(previous));
    if (file) std::fclose(file);
}

void GameLog::Write(engine::LogLevel level, std::string_view line) {
    const char* tag = level == engine::LogLevel::Error     ? "error: "
                      : level == engine::LogLevel::Warning ? "warning: "
                                                           : "";
    if (file) {
        std::fprintf(file, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
        // Line by line, so the file tells what happened even when the game is killed.
        std::fflush(file);
    }
    if (verbose || level != engine::LogLevel::Info)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace ringroad::app
