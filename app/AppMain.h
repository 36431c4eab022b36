// The ringroad executable's start-up: reads the command line, makes the engine, lets the window backend (when
// one is registered and a window is wanted) install itself, starts the chosen flow and runs the loop.
//
// A flow is what the game shows first: today the engine demo scene; later the start-up screens. Flows register
// by name; the newest integrated one is the default.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ringroad::app {

struct AppOptions {
    bool headless = false;
    // Frames to run before quitting; < 0 runs until the game quits (headless runs default to 250 frames).
    int frames = -1;
    std::string flow;
    // --race <level id>: the level the race flow starts.
    int raceLevel = -1;
    // --autopilot: the auto-pilot drives the player's car in the race flow (headless runs always do).
    bool autopilot = false;
    // Window options, passed on as given to the window backend: --size WxH, --fullscreen, --screenshot FILE.
    std::vector<std::string> windowArgs;
};

struct Flow {
    std::string name;
    std::string description;
    // Registers what the flow needs and asks for its first scene.
    std::function<void()> start;
    // Chosen only by name, never as the default.
    bool onlyByName = false;
    // Quits by itself when done: a headless run then has no frame limit unless --frames gives one.
    bool endsItself = false;
};

// Adds a flow; the last one registered (and not onlyByName) is the default.
void RegisterFlow(Flow flow);
const std::vector<Flow>& Flows();
// The options of the running program (for flows that take arguments).
const AppOptions& RunningOptions();
// The development race flow: `--race <level id>` (app/RaceFlow.cpp).
void RegisterRaceFlow();

// The window backend (engine/render with SDL) registers this: it installs the renderer, input and audio backends
// on the engine and answers false (with a line on stderr) when no window can be opened.
using WindowSetup = std::function<bool(engine::Engine&, const AppOptions&)>;
void SetWindowSetup(WindowSetup setup);

// Parses the command line; false (after printing why) when the program should stop with the given exit code.
bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode);

// The whole program: options, engine, flow, loop. Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace ringroad::app
