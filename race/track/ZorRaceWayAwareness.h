// A car's track tracker: once per physics step it finds the car's section and place in it, the lap distance, the
// pass distance (the key of the standings) and the completed laps, counted when the car crosses the start line
// forward. It tells one listener of section changes and one of completed laps.
//
// Lifecycle: added to the car's object by its motion layer, which calls Initalize(ZorRaceWay::instance); then
// ForceUpdate first in each of the car's physics steps; Reset on the car's restart. Allocates nothing per step.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "race/track/ZorSectionPositionInfo.h"

class ZorRaceWay;
class ZorSection;

class ZorRaceWayAwareness : public engine::Component {
public:
    static constexpr float POSITION_INVALID = 10000.f;

    // Argument: true when the car moved on to the next section in race direction, false when back to the previous.
    using SectionChangedDelegate = std::function<void(bool)>;
    // Argument: the completed laps (1 after the first full lap).
    using LapChangedDelegate = std::function<void(int)>;

    void Awake() override;

    // Starts over on the given track: start section, no laps, the grid's balance of -1. Nothing happens without a
    // track (the tracker stays as it is).
    void Initalize(ZorRaceWay* way);
    void Reset();
    // One step: place, then laps. Does nothing without a track.
    void ForceUpdate();

    void SetSectionChangedCallback(SectionChangedDelegate callback) { sectionChangedCallback = std::move(callback); }
    void SetLapChangedCallback(LapChangedDelegate callback) { lapChangedCallback = std::move(callback); }

    // The current (or next) section's drift angle, mirrored in a reverse race.
    int CurrentSectionDriftAngle() const;
    int NextSectionDriftAngle() const;

    ZorRaceWay* raceWay = nullptr;
    ZorSection* current = nullptr;
    float passDistance = 0.f;  // (laps + balance) x road length + lap distance; negative behind the line at the start
    float lapDistance = 0.f;   // metres from the start line along the race direction, 0 up to the road length
    int currentLap = 0;        // completed laps
    int reachCounter = -1;     // start-line balance: -1 on the grid, +1 per forward crossing, -1 per backward one
    ZorSectionPositionInfo posInfo;
    float roadWidthExceptSide = 0.f;  // drivable width: road width minus both road-side margins
    engine::Transform* cachedTransform = nullptr;
    // The car's position in the start line's frame at the previous step; z is POSITION_INVALID without one.
    engine::Vector3 savedRelativePosition2StartPoint;
    ZorSection* startSection = nullptr;

private:
    void UpdateSectionPositionInfomation();
    void UpdateLapInfomation();
    void CheckFinish(int direction);

    SectionChangedDelegate sectionChangedCallback;
    LapChangedDelegate lapChangedCallback;
};
