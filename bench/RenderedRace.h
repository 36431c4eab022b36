// The race a player sees, for the rendered benchmarks and their check: the game's own services (so the whole race
// presentation: HUD, result screen, cameras, sound and the race effects) and the game's own race flow (the level's
// opponents, the recording and its replay), with the auto-pilot driving the player's car. Nothing here chooses
// parts of its own, so the benchmark draws the frame the game draws.
#pragma once

#include "engine/core/Engine.h"

namespace bench {

// Connects the game's services to `engine` and starts the game's race flow on `level`; false (after saying why on
// stderr) when the level cannot be raced. The engine must have been made already; a window, when wanted, is
// installed before.
bool StartGameRace(engine::Engine& engine, int level);

// Steps until the race proper (after the start-up and the count-down) or `maxFrames` frames went by; whether it got
// there.
bool StepIntoRace(engine::Engine& engine, int maxFrames = 3000);

}  // namespace bench
