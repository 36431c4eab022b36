// What a recorded sample drives on a ghost car: the root pose, body yaw, steer, speed, brake lights, nitro flames and
// drift. ZorCar_Ghost keeps one and acts on the changes Apply reports (lights, flames, trails); the rest of the car
// (track awareness, skid marks, contacts) stays the race car's.
#pragma once

#include <array>
#include <vector>

#include "race/common/RaceConst.h"
#include "race/replay/PBData.h"

namespace engine {
class Transform;
}

class GhostSampleState {
public:
    // A hidden sample (the car was far from the player) puts the car this far under its recorded position.
    static constexpr float HIDE_DEPTH = 100.f;  // metres

    // What changed with the sample, for the car to switch its effects.
    struct Changes {
        bool applied = false;       // the sample was taken
        bool brakeChanged = false;  // TurnOnBlackLights(carBrakeState)
        bool nitroChanged = false;  // ShowNitroEffect(carNitro)
        bool driftStarted = false;  // trails on
        bool driftStopped = false;  // trails off
    };

    // One sample. It is taken only when isAI matches the car (the controller passes isAI false with the replayed
    // player's sample alone). The root goes to the recorded position; a hidden sample then sinks the car and changes
    // nothing else. stepTime (seconds) grows the drift time while the car drifts.
    Changes Apply(const PBData& sample, bool isAI, bool carIsAutoDriver, engine::Transform& root, float stepTime);

    // Back to the state of a car set up for a replay (ZorCar_Ghost::Reset).
    void Reset();

    float bodyRotationAngle = 0.f;  // degrees
    float carSteer = 0.f;           // -1 .. 1
    float carSpeed = 0.f;           // km/h; only the replayed player's samples carry one
    bool carBrakeState = false;
    int currentEffectNitros = 0;
    bool carNitro = false;
    bool drifting = false;
    float driftTime = 0.f;  // seconds in the current drift
};

// The lap times the replayed player's car shows: the recorded time of every finished lap (those below currentLap),
// and for the current lap the clock minus the finished ones. Laps without a recorded time read 0.
void GhostLapTimes(const std::vector<float>& recordedLaps, int currentLap, float totalTime,
                   std::array<float, RaceConst::MAX_CIRCLES>& timeRecords);
