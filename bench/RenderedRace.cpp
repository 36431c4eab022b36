#include "bench/RenderedRace.h"

#include <string>
#include <vector>

#include "app/AppMain.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatus.h"

namespace bench {

bool StartGameRace(engine::Engine& engine, int level) {
    // The command line a player would give, read by the game's own reader, and started by the game's own start, so
    // nothing here can choose differently from the executable.
    std::vector<std::string> args = {"ringroad", "--race", std::to_string(level), "--autopilot"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ringroad::app::RegisterBuiltInFlows();
    ringroad::app::AppOptions options;
    int exitCode = 0;
    if (!ringroad::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode)) return false;
    return ringroad::app::StartGame(engine, options);
}

bool StepIntoRace(engine::Engine& engine, int maxFrames) {
    const auto racing = [] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; };
    for (int i = 0; i < maxFrames && !racing(); ++i) engine.Step();
    return racing();
}

}  // namespace bench
