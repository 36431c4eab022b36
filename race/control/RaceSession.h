// One level started straight from the content tables, without the menus: the request the garage would build for
// it (the current car, the level's opponents, the player in the last grid slot), the track scenes set up for the
// race, and the result table printed when the race stops. The development entry point, the race benchmark and the
// whole-race tests start races through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class RaceConfig;
class RaceManager;
class VehicleInfo;

class RaceSession {
public:
    struct Options {
        int levelId = 0;
        int circles = 0;               // laps; 0 keeps the level's
        int opponents = -1;            // opponents kept (the first ones of the grid); < 0 keeps the level's
        float countDownSeconds = 3.f;  // real seconds of the count-down camera's path
        // Changes the request before it is stored (a test's scripted opponents, say).
        std::function<void(RaceConfig&, VehicleInfo&)> adjust;
    };

    // The profile and the catalogue, read once per process (the data folder is RINGROAD_DATA_DIR's).
    static void LoadContent();
    // Installs the race set-up on the track scenes and the "RestartGame" scene (safe to call again).
    static void RegisterScenes();
    // Stores the request and asks for the level's track scene; false (and a log line) for an unknown level.
    static bool Start(const Options& options);
    // Real seconds of the count-down camera's path of the races started from now on: the last session's option,
    // 3 until a session starts.
    static float CountDownSeconds();
    // Forgets the last session's count-down length.
    static void ResetForTests();
    // The standings as a table: place, name, laps, pass distance, time, finished; with the finish code.
    static std::string ResultTable(const RaceManager& mgr);
};
