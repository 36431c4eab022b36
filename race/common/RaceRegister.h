// One racer's result, lap by lap: created by the car at its set-up, filled from the car when the race stops, read
// by the result screen. The car code counts nitro, crashes and drifts into the lap it is on.
#pragma once

#include <array>
#include <memory>

#include "race/common/RaceConst.h"

class VehicleInfo;

class RaceRegister {
public:
    struct LapInfo {
        float time = 0.f;            // seconds
        int n2oPickCount = 0;        // bottles picked up
        int n2oFireCount = 0;        // stock nitro fired
        int crashRoadSideCount = 0;  // crashes into the road side
        int driftCount = 0;
    };

    // What the car reports when the race stops.
    struct RacerResult {
        bool isHero = false;
        int currentLap = 0;         // from 0
        bool raceFinished = false;  // completed every lap
        float passDistance = 0.f;   // metres since the start; negative behind the start line
        int standing = 0;           // 0 for the leader
        std::array<float, RaceConst::MAX_CIRCLES> lapTimes{};
        float totalTime = 0.f;  // seconds
    };

    // What the race knows when it stops.
    struct RaceRules {
        int finishCode = RaceConst::RACE_FINISHED_SUCCESS;
        int modeId = 0;             // the level's mode: 0 rank, 1 time, 2 elimination
        int circles = 1;            // laps of the race
        float roadLength = 0.f;     // metres of one lap
        bool heroFinished = false;  // the player's car completed every lap
        int heroStanding = 0;
    };

    // The racer is shared with the race configuration, which outlives the scene's cars.
    explicit RaceRegister(std::shared_ptr<const VehicleInfo> vehicle = nullptr) : vehicle(std::move(vehicle)) {}

    // Copies the car's result, then gives an unfinished racer an estimated finish when the mode says so: the time at
    // its average speed so far over the whole race distance. A racer that has not got past the start line (pass
    // distance 0 or less) or has no time yet gets no estimate: it keeps -1 like any racer without one.
    void UpdateResult(const RacerResult& car, const RaceRules& rules);

    // Clears the lap records; the car's restart calls it.
    void Reset();

    // Sums over the first `circles` laps (the race's lap count; the other records may hold stale counts).
    int TotalN2OFireCount(int circles) const;
    int TotalCrashRoadCount(int circles) const;

    // Whether this racer gets an estimated finish under the mode's rule (before the distance guard).
    static bool GetsEstimate(const RacerResult& car, const RaceRules& rules);

    std::shared_ptr<const VehicleInfo> vehicle;
    int finishedStatus = RaceConst::RACE_FINISHED_SUCCESS;
    bool isFinishedLaps = false;
    int currentLap = 0;
    float passDistance = 0.f;
    int standing = 0;
    float totalTime = 0.f;  // seconds; -1 marks a racer without a time
    std::array<LapInfo, RaceConst::MAX_CIRCLES> laps{};
};
