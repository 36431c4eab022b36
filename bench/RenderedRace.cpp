#include "bench/RenderedRace.h"

#include <cstdio>

#include "app/AppMain.h"
#include "app/GameServices.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatus.h"

namespace bench {

bool StartGameRace(engine::Engine& engine, int level) {
    // What the executable does between making its engine and running the loop, for `ringroad --race LEVEL
    // --autopilot`.
    ringroad::app::RegisterBuiltInFlows();
    ringroad::app::ConnectGameServices(engine);
    ringroad::app::AppOptions options;
    options.flow = "race";
    options.raceLevel = level;
    options.autopilot = true;
    for (const ringroad::app::Flow& flow : ringroad::app::Flows())
        if (flow.name == options.flow) return flow.start(options);
    std::fprintf(stderr, "the game has no race flow\n");
    return false;
}

bool StepIntoRace(engine::Engine& engine, int maxFrames) {
    const auto racing = [] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; };
    for (int i = 0; i < maxFrames && !racing(); ++i) engine.Step();
    return racing();
}

}  // namespace bench
