/*
 * Feeds one racer's result and the race's rules into RaceRegister::UpdateResult and checks what
 * the register then holds. The parameterised suite runs a table of rows in which mode, standing,
 * distance and the player's result decide whether an unfinished racer gets an estimated finish or
 * a total of -1. The plain tests cover a racer with real times, an estimate made in the middle of
 * a race, and the per-lap counters with their reset.
 */
#include "race/common/RaceRegister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
using Racer = RaceRegister::RacerResult;
using Rules = RaceRegister::RaceRules;

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct EstimateCase {
    std::string name;
    int mode;
    bool heroFinished;
    // A lower standing is further ahead: with the player at 2, a racer at 1 is ahead and one at 3
    // is behind.
    int heroStanding;
    bool isHero;
    int standing;
    float passDistance;
    float expectedTotal;  // -1: no estimate
};

// A two-lap race on a 2000 m road; every racer has driven 50 s and is on lap 0 with a lap time of 50 s running.
class EstimatedFinish : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimatedFinish, FollowsTheModesRule) {
    const EstimateCase& c = GetParam();
    Racer car;
    car.isHero = c.isHero;
    car.currentLap = 0;
    car.passDistance = c.passDistance;
    car.standing = c.standing;
    // The 50 s belong to lap 0, which is still running; without an estimate they must not show up
    // as a lap time.
    car.lapTimes = {50.f, 0.f, 0.f};
    car.totalTime = 50.f;
    Rules rules;
    rules.modeId = c.mode;
    rules.circles = 2;
    rules.roadLength = 2000.f;
    rules.heroFinished = c.heroFinished;
    rules.heroStanding = c.heroStanding;
    rules.finishCode = RaceConst::RACE_FINISHED_NOTIME;

    RaceRegister reg;
    reg.UpdateResult(car, rules);

    EXPECT_EQ(reg.finishedStatus, RaceConst::RACE_FINISHED_NOTIME);
    EXPECT_EQ(reg.standing, c.standing);
    EXPECT_FLOAT_EQ(reg.passDistance, c.passDistance);
    // The distance is the divisor of the estimate, so a racer at 0 m has to be sorted out before
    // the division, or the total would be infinite.
    ASSERT_TRUE(std::isfinite(reg.totalTime));
    EXPECT_FLOAT_EQ(reg.totalTime, c.expectedTotal);
    if (c.expectedTotal > 0.f) {
        EXPECT_TRUE(reg.isFinishedLaps);
        // An estimate treats the race as run: the current lap moves to the last index, and both
        // laps get 200 / 2 = 100 s in place of the running 50 s.
        EXPECT_EQ(reg.currentLap, 1);
        EXPECT_FLOAT_EQ(reg.laps[0].time, c.expectedTotal / 2.f);
        EXPECT_FLOAT_EQ(reg.laps[1].time, c.expectedTotal / 2.f);
    } else {
        EXPECT_FALSE(reg.isFinishedLaps);
        EXPECT_EQ(reg.currentLap, 0);
        EXPECT_FLOAT_EQ(reg.laps[0].time, 0.f);  // the running lap has no time
    }
}

// 2000 m x 2 laps x 50 s / 1000 m = 200 s.
INSTANTIATE_TEST_SUITE_P(
    Modes, EstimatedFinish,
    ::testing::Values(EstimateCase{"RankEveryUnfinishedRacer", 0, true, 0, false, 5, 1000.f, 200.f},
                      EstimateCase{"RankThePlayerToo", 0, false, 3, true, 3, 1000.f, 200.f},
                      EstimateCase{"RankNotMovedGetsNone", 0, false, 0, false, 4, 0.f, -1.f},
                      EstimateCase{"RankStillBehindTheLineGetsNone", 0, false, 0, false, 7, -12.f, -1.f},
                      EstimateCase{"TimeWonBehindThePlayer", 1, true, 2, false, 3, 1000.f, 200.f},
                      EstimateCase{"TimeWonAheadOfThePlayer", 1, true, 2, false, 1, 1000.f, -1.f},
                      EstimateCase{"TimeLostAheadOfThePlayer", 1, false, 2, false, 1, 1000.f, 200.f},
                      EstimateCase{"TimeLostBehindThePlayer", 1, false, 2, false, 5, 1000.f, -1.f},
                      EstimateCase{"TimeNeverThePlayer", 1, false, 2, true, 2, 1000.f, -1.f},
                      EstimateCase{"EliminationLeader", 2, false, 5, false, 0, 1000.f, 200.f},
                      EstimateCase{"EliminationSecond", 2, false, 5, false, 1, 1000.f, 200.f},
                      EstimateCase{"EliminationThird", 2, false, 5, false, 2, 1000.f, -1.f},
                      EstimateCase{"EliminationLeaderBehindTheLine", 2, false, 5, false, 0, -3.f, -1.f},
                      EstimateCase{"ExamModeNone", 3, false, 0, false, 1, 1000.f, -1.f}),
    [](const auto& info) { return info.param.name; });

TEST(RaceRegister, AFinishedRacerKeepsItsOwnTimes) {
    Racer car;
    car.raceFinished = true;
    car.currentLap = 1;
    car.passDistance = 4000.f;
    car.lapTimes = {61.f, 59.f, 0.f};
    car.totalTime = 120.f;
    Rules rules;
    rules.circles = 2;
    rules.roadLength = 2000.f;
    RaceRegister reg;
    reg.UpdateResult(car, rules);
    EXPECT_TRUE(reg.isFinishedLaps);
    EXPECT_FLOAT_EQ(reg.totalTime, 120.f);
    EXPECT_FLOAT_EQ(reg.laps[0].time, 61.f);
    // An estimate would put 120 / 2 = 60 s here, so 59 s shows that the driven time was kept. The
    // total cannot show it, as 4000 m x 120 s / 4000 m is 120 s too.
    EXPECT_FLOAT_EQ(reg.laps[1].time, 59.f);
}

TEST(RaceRegister, AnEstimateKeepsTheLapsAlreadyDriven) {
    Racer car;
    car.currentLap = 1;
    car.passDistance = 3000.f;  // 1.5 laps of 2000 m in 90 s: 180 s for three laps
    car.lapTimes = {58.f, 32.f, 0.f};
    car.totalTime = 90.f;
    Rules rules;
    rules.circles = 3;
    rules.roadLength = 2000.f;
    RaceRegister reg;
    reg.UpdateResult(car, rules);
    EXPECT_FLOAT_EQ(reg.totalTime, 180.f);
    EXPECT_FLOAT_EQ(reg.laps[0].time, 58.f);
    // Laps not yet completed get the average of the whole estimate, 180 / 3 = 60 s, and not a
    // share of what is left after lap 0, which would be (180 - 58) / 2 = 61 s.
    EXPECT_FLOAT_EQ(reg.laps[1].time, 60.f);
    EXPECT_FLOAT_EQ(reg.laps[2].time, 60.f);
    EXPECT_EQ(reg.currentLap, 2);
}

TEST(RaceRegister, TotalsCountOnlyTheRacesLapsAndResetClearsThem) {
    RaceRegister reg;
    // TotalN2OFireCount adds up the third value and TotalCrashRoadCount the fourth: 2 + 5 + 9 = 16
    // for three laps, 3 + 7 = 10 for two.
    reg.laps[0] = {10.f, 1, 2, 3, 4};
    reg.laps[1] = {10.f, 1, 5, 7, 4};
    reg.laps[2] = {10.f, 1, 9, 11, 4};
    EXPECT_EQ(reg.TotalN2OFireCount(1), 2);
    EXPECT_EQ(reg.TotalCrashRoadCount(1), 3);
    EXPECT_EQ(reg.TotalN2OFireCount(3), 16);
    EXPECT_EQ(reg.TotalCrashRoadCount(2), 10);
    EXPECT_EQ(reg.TotalN2OFireCount(9), 16);  // never past the three records
    reg.Reset();
    EXPECT_EQ(reg.TotalN2OFireCount(3), 0);
    EXPECT_FLOAT_EQ(reg.laps[2].time, 0.f);
}
}  // namespace
