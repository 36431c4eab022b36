// The race a player sees, for the rendered benchmarks and their check: the game's services (the whole race
// presentation: HUD, result screen, cameras, sound and the race effects) and the game's race flow (the level's
// opponents, the recording and its replay), with the auto-pilot driving the player's car, started by the game's own
// start (ringroad::app::StartGame, what the executable runs between making its engine and running the loop) with
// the options of `ringroad --race LEVEL --autopilot`. Nothing here chooses parts of its own, so the benchmark draws
// the frame the game draws.
#pragma once

#include "engine/core/Engine.h"

namespace bench {

// Starts the game on `engine` as `ringroad --race LEVEL --autopilot` starts it; false (after saying why on stderr)
// when the level cannot be raced. The engine must have been made already; a window, when wanted, is installed
// before. The quality level is left as it is set (the command line has no --quality).
bool StartGameRace(engine::Engine& engine, int level);

// Steps until the race proper (after the start-up and the count-down) or `maxFrames` frames went by; whether it got
// there.
bool StepIntoRace(engine::Engine& engine, int maxFrames = 3000);

}  // namespace bench
