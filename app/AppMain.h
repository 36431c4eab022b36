// The ringroad executable's start-up: reads the command line, takes the data folder, sets up the log, makes the
// engine, lets the window backend (when one is registered and a window is wanted) install itself, starts the
// chosen flow and runs the loop.
//
// A flow is what the game shows first: today the 3D demo ("drive", the default) or one race ("--race ID"); later
// the start-up screens. Flows register by name (app/Flows.cpp lists them); the last one registered that is not
// chosen only by name is the default.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ringroad::app {

struct AppOptions {
    bool headless = false;
    // Every log line on the console too, not only warnings and errors.
    bool verbose = false;
    // Frames to run before quitting; < 0 runs until the game quits (headless runs default to 250 frames).
    int frames = -1;
    std::string flow;
    // --race <level id>: the level the race flow starts.
    int raceLevel = -1;
    // --sound-out FILE: the whole mix goes into this 16-bit PCM WAV file instead of the speakers.
    std::string soundOut;
    // --quality N: the graphics quality level (-1 leaves the default).
    int quality = -1;
    // --autopilot: the auto-pilot drives the player's car in the race flow (headless runs always do).
    bool autopilot = false;
    // Window options, passed on as given to the window backend: --size WxH, --fullscreen, --screenshot FILE.
    std::vector<std::string> windowArgs;
};

struct Flow {
    std::string name;
    std::string description;
    // Registers what the flow needs and asks for its first scene. False (after saying why on stderr) when it
    // cannot start with these options: the program then exits with 1.
    std::function<bool(const AppOptions&)> start;
    // Chosen only by name, never as the default.
    bool onlyByName = false;
    // Quits by itself when done: a headless run then has no frame limit unless --frames gives one.
    bool endsItself = false;
};

// Adds a flow; a second one with the same name replaces the first. The last one registered (and not onlyByName)
// is the default.
void RegisterFlow(Flow flow);
const std::vector<Flow>& Flows();
// The flows every build has (app/Flows.cpp); Main registers them, tests may too. Safe to call again.
void RegisterBuiltInFlows();
// The 3D demo "drive" and the development race flow `--race <level id>` (app/DriveFlow.cpp, app/RaceFlow.cpp).
void RegisterDriveFlow();
void RegisterRaceFlow();

// The window backend (engine/render with SDL) registers this: it installs the renderer, input and audio backends
// on the engine and answers false (with a line on stderr) when no window can be opened.
using WindowSetup = std::function<bool(engine::Engine&, const AppOptions&)>;
void SetWindowSetup(WindowSetup setup);

// Parses the command line; false (after printing why) when the program should stop with the given exit code.
bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode);

// What the game's frames hold, from the options: the graphics quality (--quality), the process-wide services
// (ConnectGameServices) and the chosen flow, started. Main calls it between making the engine (and its window and
// sound) and running the loop; the rendered benchmarks call it with the options of the command line they stand for,
// so they draw the frames the game draws. The flows must be registered already (Main registers the built-in ones
// before reading the command line). False, after saying why on stderr, when no flow has the chosen name or the flow
// cannot start with these options.
bool StartGame(engine::Engine& engine, const AppOptions& options);

// The whole program: options, data folder, log, engine, flow, loop. Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace ringroad::app
