// Whole races on the track scenes, headless, with every racer a stand-in and the player's car on the auto-pilot.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/LevelInfo.h"
#include "engine/core/Time.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/Presentation.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/StandInRacer.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

class WholeRace : public RaceFixture {};

// Registers in final order: finished racers by time, then the others by distance covered.
void ExpectStandingsConsistent(const RaceManager& mgr) {
    const auto& regs = mgr.registers;
    for (size_t i = 1; i < regs.size(); ++i) {
        const RaceRegister& a = *regs[i - 1];
        const RaceRegister& b = *regs[i];
        SCOPED_TRACE(i);
        if (a.isFinishedLaps && b.isFinishedLaps && a.totalTime > 0.f && b.totalTime > 0.f) {
            EXPECT_LE(a.totalTime, b.totalTime);
        } else if (!a.isFinishedLaps && !b.isFinishedLaps) {
            EXPECT_GE(a.passDistance, b.passDistance);
        }
    }
}

TEST_F(WholeRace, RankRaceOnEveryTrackRunsPreviewCountDownRaceStop) {
    for (int track = 0; track < 7; ++track) {
        const int level = LevelOf(0, track);
        ASSERT_GE(level, 0) << track;
        SCOPED_TRACE("level " + std::to_string(level));
        RaceSession::Options o;
        o.levelId = level;
        o.circles = 1;
        o.countDownSeconds = 0.2f;
        ASSERT_TRUE(StartRace(o));
        ASSERT_EQ(mgr->cars.size(), 8u);
        // Set-up went Invalid -> Idle -> Ready at once, with the time stopped for the count-down camera.
        ASSERT_EQ(mgr->Status(), RaceStatus::Ready);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        bool scaleHeld = true;
        ASSERT_TRUE(StepUntil(
            [&] {
                const RaceStatus s = mgr->Status();
                if (s == RaceStatus::Ready && engine::Time::timeScale() != 0.f) scaleHeld = false;
                if (s == RaceStatus::Racing && engine::Time::timeScale() != 1.f) scaleHeld = false;
                return s == RaceStatus::Stoped;
            },
            200000));
        EXPECT_TRUE(scaleHeld);
        const std::vector<std::pair<RaceStatus, RaceStatus>> expected = {
            {RaceStatus::Invalid, RaceStatus::Idle},
            {RaceStatus::Idle, RaceStatus::Ready},
            {RaceStatus::Ready, RaceStatus::Racing},
            {RaceStatus::Racing, RaceStatus::Stoped}};
        EXPECT_EQ(statusLog, expected);
        EXPECT_EQ(mgr->finishedStatus, 0);
        EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the finish leaves the clock running";
        ASSERT_EQ(mgr->registers.size(), 8u);
        ExpectStandingsConsistent(*mgr);
        for (StandInRacer* r : Racers()) {
            EXPECT_EQ(r->CompletedLaps(), r->LineCrossings()) << r->Id();
            EXPECT_EQ(r->RepositionCount(), 0);
        }
        EXPECT_TRUE(mgr->raceUI->finishedWindowShown);
    }
}

}  // namespace
