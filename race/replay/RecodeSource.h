// What the race recorder reads from the race while it records: the race controller implements RecodeRaceSource and
// each race car RecodeCarSource. The recorder only reads; it never keeps a car beyond the call that handed it out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "race/common/RaceConst.h"

// A car's entry in the recording's car table, taken once when the recording starts.
struct RecodeCarInfo {
    int carGid = 0;          // the car's global id
    int carPaint = 0;        // paint id
    float topSpeed = 0.f;    // the top speed the motion model runs with
    std::string playerName;  // UTF-8; stored as the first 50 bytes of its UTF-16LE form
};

// A car's state at the moment a frame is taken.
struct RecodeCarPose {
    float passDistance = 0.f;       // metres along the race; decides whether a far car is stored hidden
    bool isAutoDriver = true;       // every car but the player's
    engine::Vector3 position;       // root transform, world, metres
    engine::Vector3 eulerAngles;    // root transform, world, degrees
    float bodyRotationAngle = 0.f;  // body yaw against the root, degrees (about -90 .. 90)
    float steer = 0.f;              // -1 .. 1
    bool brakeLightOn = false;
    bool isDrift = false;
    int effectNitros = 0;  // nitro effects showing: 1 picked bottle, 2 stock, 4 drift
};

// The player's clock, gauges and lap times; read from the player's car only.
struct RecodePlayerGauges {
    float totalTime = 0.f;                                 // race clock, seconds
    float driftNitroProgress = 0.f;                        // 0 .. 1
    float stockNitroCoolTime = 0.f;                        // 0 .. 1
    float stockNitroProgress = 0.f;                        // 0 .. 1
    float speedKM = 0.f;                                   // km/h as the player sees it
    std::array<float, RaceConst::MAX_CIRCLES> lapTimes{};  // seconds, lap 0 first
};

class RecodeCarSource {
public:
    virtual ~RecodeCarSource() = default;
    // Grid index 0 .. N-1; the player's car is N-1.
    virtual int RecodeCarId() const = 0;
    virtual RecodeCarInfo RecodeInfo() const = 0;
    virtual RecodeCarPose RecodePose() const = 0;
    // The pose but for its turn, which may be left at zero: a car stored hidden is stored without it.
    virtual RecodeCarPose RecodePlace() const { return RecodePose(); }
    // The pose's turn (RecodePose().eulerAngles).
    virtual engine::Vector3 RecodeTurn() const { return RecodePose().eulerAngles; }
    virtual RecodePlayerGauges RecodeGauges() const = 0;
};

// The race as the head of the recording describes it.
struct RecodeRaceInfo {
    int trackGid = 0;  // the level's track
    RaceConst::RoadDirection direction = RaceConst::RoadDirection::Positive;
    int circles = 1;  // laps, 1 .. 3
};

class RecodeRaceSource {
public:
    virtual ~RecodeRaceSource() = default;
    // Whether the current race is recorded.
    virtual bool RecodeNeedPlayBack() const = 0;
    // Length of the physics step now running, seconds.
    virtual float RecodeStepTime() const = 0;
    virtual RecodeRaceInfo RecodeRace() const = 0;
    // Every car of the race, in any order (the controller keeps them sorted by standing).
    virtual std::vector<const RecodeCarSource*> RecodeCars() const = 0;
    // The player's car, or null when there is none.
    virtual const RecodeCarSource* RecodeRacer() const = 0;
    // The chase camera's radial blur.
    virtual bool RecodeRadialBlur() const = 0;
    // Eat time of each road bottle in placement order; 0 or less while the bottle stands on the road.
    virtual std::vector<float> RecodeBottleEatTimes() const = 0;
};
