// The headless race set-up the race benchmarks share: an engine without a window that draws and sounds nothing
// (Application::isUnseen), frames of 0.036 s (two physics steps at the lowest quality), physics installed, the
// preference store opened in the data folder (RINGROAD_DATA_DIR, which the benchmark points at a folder of its own
// first) and the content tables loaded.
#pragma once

#include "engine/core/Engine.h"
#include "race/control/RaceStatus.h"

namespace bench {

// The rank level (7 opponents) whose track has the longest lap in the track table; -1 when there is none.
int LongestTrackLevel();

class HeadlessRace {
public:
    HeadlessRace();

    engine::Engine& Engine() { return eng; }
    // Steps until the race controller exists and is in `status`, or `maxFrames` frames went by; the frames stepped.
    long StepUntil(RaceStatus status, long maxFrames);

private:
    static engine::Engine::Options Options();
    bool storeOpened;  // before the engine: the store opens in the data folder first
    engine::Engine eng;
};

}  // namespace bench
