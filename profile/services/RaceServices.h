// What the profile, the catalogue and the screens below the race need of the race simulation: one racer's result
// and description as the level records read them, the level of the race being started, and the strategy groups
// of the computer cars. The race builds its own records on these (its VehicleInfo and RaceRegister derive from
// the ones here, its ZorCar takes CarType from here, its RaceGhostManager keeps currentLevelInfo here).
#pragma once

#include <memory>

class CarInfo;
class LevelInfo;

namespace services {

// The strategy group of a race car. The opponent table's group column holds AI_LOW to AI_HARD; the race's AI
// strategy runs one speed group per value.
struct ZorCar {
    enum CarType { NONE = -1, AI_LOW = 0, AI_MID = 1, AI_HARD = 2 };
};

// One racer's description, as far as the level record reads it: the car the racer drove.
struct VehicleInfo {
    virtual ~VehicleInfo() = default;
    // The car record (a catalogue row, not owned); none for a description made without a car.
    const CarInfo* carInfo = nullptr;
};

// One racer's result at the end of a race. The level record reads it when it queues the player's run as its
// online record.
class RaceRegister {
public:
    explicit RaceRegister(const VehicleInfo* racer = nullptr) : vehicle(racer) {}
    virtual ~RaceRegister() = default;

    // The racer (not owned; lives as long as the race's records).
    const VehicleInfo* vehicle = nullptr;
    // Road-side crashes summed over the laps of the race just run.
    virtual int TotalCrashRoadCount() const { return 0; }
    // Fires of bought nitro summed over the same laps.
    virtual int TotalN2OFireCount() const { return 0; }
};

// The race's replay manager, as far as the level manager reads it.
struct RaceGhostManager {
    // The level record of the race being started: set when a prize race or a ghost race starts (to a match level
    // made for it), kept across scene loads; none before any such race. Shared because a match level is made from
    // the server's data and lives as long as someone still shows or races it.
    static inline std::shared_ptr<LevelInfo> currentLevelInfo;
    static void ResetForTests() { currentLevelInfo.reset(); }
};

}  // namespace services
