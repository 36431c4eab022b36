/*
 * Drives a tracked object round built tracks and checks how ZorRaceWayAwareness counts laps, line
 * crossings and section changes. Runner keeps its own running distance, turns it into a place on
 * the road and calls ForceUpdate after each small move, so the tracker sees a series of readings
 * much as it would in a race. The tests then compare the tracker's counters with that distance.
 * The track must be built before a Runner is made, since the constructor already reads the grid
 * and the start section.
 */
#include "race/track/ZorRaceWayAwareness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"
#include "tests/race/track/TrackTestSupport.h"

using engine::Vector3;

namespace {
// A car stand-in: a tracked object moved along the road's middle by lap distance, one physics step at a time.
class Runner {
public:
    // The callbacks hold this object's address, so a Runner must stay where it was made: a copy
    // would leave them writing to the first one.
    Runner(ZorRaceWay& way, int slot) : way(way) {
        car = engine::GameObject::Create("Car");
        tracker = car->AddComponent<ZorRaceWayAwareness>();
        tracker->Initalize(&way);
        tracker->SetLapChangedCallback([this](int lap) { laps.push_back(lap); });
        tracker->SetSectionChangedCallback([this](bool forward) { (forward ? ahead : back) += 1; });
        const ZorSpawnPointInfo spawn = way.GetSpawnPosition(slot);
        car->transform().SetPosition(spawn.position);
        // Lap distance of the slot, counted back from the line as a negative number.
        ZorSectionPositionInfo info;
        ZorSection* start = way.sectionMgr->StartSection();
        start->GetSectionPositionInfo(spawn.position, info);
        // A slot 50 m into the start section with the line at 80 m gives -30, so driving -distance
        // metres brings the car to the line.
        distance = info.distance - way.startPointDistance;
        // This takes a reading behind the line, which the first crossing needs in order to be
        // noticed.
        tracker->ForceUpdate();
    }
    // Moves `metres` along the race direction (negative: backwards) in steps of speed x step.
    void Drive(float metres, float speed, float step) {
        const float each = speed * step * (metres < 0.f ? -1.f : 1.f);
        // Rounding up means the car overshoots by less than one step. At 70 m/s and 0.018 s a step
        // is 1.26 m, so a 1302.65 m lap takes 1034 steps and covers 1302.84 m.
        const int steps = static_cast<int>(std::ceil(std::fabs(metres) / (speed * step)));
        for (int i = 0; i < steps; ++i) {
            distance += each;
            // The running distance is never wrapped, only this copy is. fmod keeps the sign, so
            // -30 stays -30 and needs one lap added to become a valid place on the ring.
            float lap = std::fmod(distance, way.RoadLength());
            if (lap < 0.f) lap += way.RoadLength();
            ZorSectionPositionInfo info;
            // A failed assertion here leaves only Drive; the calling test carries on with its own
            // checks.
            ASSERT_TRUE(way.FindSection(lap, info)) << lap;
            car->transform().SetPosition(info.position + Vector3(0.f, 0.4f, 0.f));
            tracker->ForceUpdate();
            ASSERT_FALSE(std::isnan(tracker->passDistance));
        }
    }

    ZorRaceWay& way;
    engine::GameObject* car = nullptr;
    ZorRaceWayAwareness* tracker = nullptr;
    float distance = 0.f;
    std::vector<int> laps;
    int ahead = 0, back = 0;
};

class LapCounting : public TrackFixture, public ::testing::WithParamInterface<std::tuple<std::string, bool, float>> {};

TEST_P(LapCounting, OneLapPerCircuitAtRacingSpeed) {
    const auto& [scene, reverse, step] = GetParam();
    const TrackDescription oval = TestOval();
    ZorRaceWay* way = BuildTrack(scene == "Oval" ? oval : *TrackCatalogue::Find(scene), reverse);
    ASSERT_TRUE(way);
    Runner r(*way, 7);
    // On the grid: behind the line, balance -1, pass distance minus the gap to the line.
    EXPECT_EQ(r.tracker->reachCounter, -1);
    // Lap distance does not go negative: 30 m behind the line on a 1302.65 m lap it reads 1272.65,
    // while pass distance reads -30.
    EXPECT_GT(r.tracker->lapDistance, way->RoadLength() - 60.f);
    EXPECT_NEAR(r.tracker->passDistance, r.distance, 0.05f);
    EXPECT_LT(r.tracker->passDistance, 0.f);

    const float speed = 70.f;  // m/s, faster than any car's top speed with nitro
    r.Drive(-r.distance + 5.f, speed, step);
    EXPECT_EQ(r.tracker->reachCounter, 0) << "the first crossing only balances the grid";
    EXPECT_EQ(r.tracker->currentLap, 0);
    EXPECT_TRUE(r.laps.empty());
    // The 2 m tolerance leaves room for the overshoot of one step, at most 1.26 m here.
    EXPECT_NEAR(r.tracker->lapDistance, 5.f, 2.f);

    for (int lap = 1; lap <= 3; ++lap) {
        r.Drive(way->RoadLength(), speed, step);
        EXPECT_EQ(r.tracker->currentLap, lap);
        EXPECT_EQ(r.laps.size(), static_cast<std::size_t>(lap));
        // Pass distance counts the laps at once.
        EXPECT_NEAR(r.tracker->passDistance, lap * way->RoadLength() + r.tracker->lapDistance, 0.01f);
    }
    EXPECT_EQ(r.laps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.back, 0);
    // The car starts and ends in the start section, and the line lies inside that section, so
    // three laps cross each section boundary exactly three times. The run up to the line adds no
    // change.
    EXPECT_EQ(r.ahead, 3 * way->sectionMgr->SectionCount());
}

INSTANTIATE_TEST_SUITE_P(Tracks, LapCounting,
                         ::testing::Combine(::testing::Values("Oval", "S10", "S11", "S13", "S14", "S15", "S16", "S17"),
                                            ::testing::Bool(), ::testing::Values(0.01f, 0.018f)),
                         [](const auto& info) {
                             // The step is told apart by a threshold between the two values, which
                             // avoids comparing floats for equality. A full name reads like
                             // OvalReverseStep10ms.
                             return std::get<0>(info.param) + (std::get<1>(info.param) ? "Reverse" : "Normal") +
                                    (std::get<2>(info.param) < 0.015f ? "Step10ms" : "Step18ms");
                         });

class LapLine : public TrackFixture {};

// The lap count must not fall when the car backs over the line; the balance drops to -1 instead,
// and the next forward crossing only restores it to 0. From about 3 m past the line, 8 m back ends
// some 5 m before it and 10 m forward some 5 m beyond. Only the full circuit after that earns lap
// 2.
TEST_F(LapLine, BackingOverTheLineAndCrossingAgainCountsNoExtraLap) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    Runner r(*way, 0);
    r.Drive(-r.distance + 3.f, 20.f, 0.01f);
    ASSERT_EQ(r.tracker->reachCounter, 0);
    r.Drive(way->RoadLength(), 50.f, 0.01f);  // lap 1
    ASSERT_EQ(r.tracker->currentLap, 1);
    r.Drive(-8.f, 5.f, 0.01f);  // back over the line
    EXPECT_EQ(r.tracker->reachCounter, -1);
    EXPECT_EQ(r.tracker->currentLap, 1);
    EXPECT_LT(r.tracker->passDistance, way->RoadLength());
    r.Drive(10.f, 5.f, 0.01f);  // and forward again
    EXPECT_EQ(r.tracker->reachCounter, 0);
    EXPECT_EQ(r.tracker->currentLap, 1);
    EXPECT_EQ(r.laps, (std::vector<int>{1}));
    r.Drive(way->RoadLength(), 50.f, 0.01f);
    EXPECT_EQ(r.laps, (std::vector<int>{1, 2}));
}

TEST_F(LapLine, ACarThatReachesTheStartSectionAlreadyPastTheLineCountsNoCrossing) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    Runner r(*way, 0);
    // In the last section, a metre before the start section...
    ZorSection* last = way->sectionMgr->GetSection(way->sectionMgr->SectionCount() - 1);
    ZorSectionPositionInfo info;
    last->GetSectionPositionInfo(last->length - 1.f, info);
    r.car->transform().SetPosition(info.position);
    // The car has been moved almost a whole lap at once, so the tracker is told its section
    // directly instead of having to walk there.
    r.tracker->current = last;
    r.tracker->ForceUpdate();
    ASSERT_EQ(r.tracker->current, last);
    // ...and one step later 5 m past the line: no reading was taken before the line in this pass.
    ASSERT_TRUE(way->FindSection(5.f, info));
    r.car->transform().SetPosition(info.position);
    r.tracker->ForceUpdate();
    EXPECT_EQ(r.tracker->current, way->sectionMgr->StartSection());
    // A second reading past the line must not count either, now that the tracker is already in the
    // start section.
    r.tracker->ForceUpdate();
    EXPECT_EQ(r.tracker->reachCounter, -1);
    EXPECT_TRUE(r.laps.empty());
}

TEST_F(LapLine, ResetReturnsToTheGridState) {
    ZorRaceWay* way = BuildTrack(TestOval(), false);
    Runner r(*way, 3);
    // This single drive crosses the line twice: the first crossing balances the grid, the second
    // completes lap 1.
    r.Drive(-r.distance + way->RoadLength() + 10.f, 60.f, 0.018f);
    ASSERT_EQ(r.tracker->currentLap, 1);
    r.tracker->Reset();
    EXPECT_EQ(r.tracker->currentLap, 0);
    EXPECT_EQ(r.tracker->reachCounter, -1);
    EXPECT_EQ(r.tracker->current, way->sectionMgr->StartSection());
    // Reset does not move the car or take a reading, so pass distance is plain 0 here and not the
    // negative gap a car on the grid shows after an update.
    EXPECT_FLOAT_EQ(r.tracker->passDistance, 0.f);
    EXPECT_EQ(r.tracker->savedRelativePosition2StartPoint.z, ZorRaceWayAwareness::POSITION_INVALID);
    EXPECT_NEAR(r.tracker->roadWidthExceptSide, 16.f - 3.f, 0.02f);
}

// With a null track, updating and resetting must leave the grid balance of -1 and report a drift
// angle of 0.
TEST_F(LapLine, WithoutATrackTheTrackerDoesNothing) {
    auto* car = engine::GameObject::Create("Car");
    auto* tracker = car->AddComponent<ZorRaceWayAwareness>();
    tracker->Initalize(nullptr);
    tracker->ForceUpdate();
    tracker->Reset();
    EXPECT_EQ(tracker->raceWay, nullptr);
    EXPECT_EQ(tracker->reachCounter, -1);
    EXPECT_EQ(tracker->CurrentSectionDriftAngle(), 0);
}
}  // namespace
