// A headless engine with a physics world, and helpers to build a track and drive a point along it.
#pragma once

#include <string>

#include "race/track/TrackDescription.h"
#include "tests/support/EngineFixture.h"

class TrackArt;
class ZorRaceWay;
class ZorSection;

class TrackFixture : public EngineFixture {
protected:
    // Both start from the race's process-wide state as a fresh process has it.
    void SetUp() override;
    void TearDown() override;
    // Builds, measures and initialises the track for one direction; fails the test when any step fails.
    ZorRaceWay* BuildTrack(const TrackDescription& desc, bool reverse);
    TrackArt* art = nullptr;
};

// The lap distance the ring gives for a world position read in `section` (the tracker's own formula).
float LapDistanceAt(const ZorRaceWay& way, ZorSection& section, const engine::Vector3& position);

// The oval the geometry tests run on: 400 m straights, 80 m half circles.
TrackDescription TestOval();
