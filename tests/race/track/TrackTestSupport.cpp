/*
 * Sets up and clears the engine, physics and race state around each track test, and builds the
 * track it runs on. The physics world goes in after the engine because it is installed into it,
 * and BuildTrack needs both.
 */
#include "tests/race/track/TrackTestSupport.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "race/control/RaceStatics.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"

void TrackFixture::SetUp() {
    RaceStatics::ResetForTests();
    EngineFixture::SetUp();
    engine::Physics::Install(Engine());
}

void TrackFixture::TearDown() {
    EngineFixture::TearDown();
    RaceStatics::ResetForTests();
    // A built track sets the sun's shadows and the sky; the next test starts from the defaults.
    engine::RenderSettings::ResetForTests();
}

ZorRaceWay* TrackFixture::BuildTrack(const TrackDescription& desc, bool reverse) {
    art = TrackBuilder::Build(desc);
    EXPECT_NE(art, nullptr) << desc.sceneName;
    // The expectation above does not stop the test, so callers must check for null themselves.
    if (!art) return nullptr;
    EXPECT_TRUE(art->measured) << desc.sceneName;
    EXPECT_EQ(ZorRaceWay::instance, art->raceWay);
    art->raceWay->Initialize(reverse);
    return art->raceWay;
}

float LapDistanceAt(const ZorRaceWay& way, ZorSection& section, const engine::Vector3& position) {
    ZorSectionPositionInfo info;
    section.GetSectionPositionInfo(position, info);
    float lap = info.distance + section.distance - way.startPointDistance;
    if (lap < 0.f) lap += way.RoadLength();
    return lap;
}

TrackDescription TestOval() {
    return TrackCatalogue::Oval(400.f, 80.f);
}
