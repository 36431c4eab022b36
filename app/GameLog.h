// Where the game's log lines go while it runs: every line to "ringroad.log" in the data folder (rewritten at each
// start), and to the console only the warnings and errors a player should see, or every line with --verbose.
#pragma once

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace ringroad::app {

class GameLog {
public:
    static constexpr const char* FILE_NAME = "ringroad.log";

    // Installs the sink; the one before comes back when this goes.
    GameLog(const std::filesystem::path& folder, bool verbose);
    ~GameLog();
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    // The log file (empty when it could not be opened).
    const std::filesystem::path& File() const { return path; }

private:
    void Write(engine::LogLevel level, std::string_view line);

    std::filesystem::path path;
    std::FILE* file = nullptr;
    bool verbose;
    engine::LogSink previous;
};

}  // namespace ringroad::app
