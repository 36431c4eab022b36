/*
 * Checks how the table values of a car's engine are stored and then compressed for the race, once
 * per car, with the shown speed ratio set by the player's car and not by an opponent's.
 */
#include "race/common/ZorEngineData.h"

#include <gtest/gtest.h>

#include "race/common/RaceConst.h"

namespace {
// The ratio is a global, so it is put back even when a test leaves early.
struct SpeedRatioGuard {
    ~SpeedRatioGuard() { RaceConst::GLOBAL_SPEED_RATIO_DIV = 1.f; }
};
}  // namespace

TEST(ZorCarEngineData, TheTableValuesKeepATenthOnTheTopSpeed) {
    ZorCar_EngineData data(250.f, 3.f);
    EXPECT_FLOAT_EQ(data.topSpeed, 250.1f);
    EXPECT_FLOAT_EQ(data.accel100, 3.f);
    EXPECT_FLOAT_EQ(data.maximumTurn, 7.f);
    EXPECT_FLOAT_EQ(data.minimumTurn, 5.f);
    EXPECT_FALSE(data.isAdjusted);
}

// topSpeed becomes 250.1 / 2 + 50 = 175.05, accel100 becomes 3 x 1.25 = 3.75, and the ratio is
// 250.1 / 175.05. A second pass would bring topSpeed down to 137.525.
TEST(ZorCarEngineData, ThePlayersCarIsCompressedOnceAndSetsTheShownSpeedRatio) {
    SpeedRatioGuard guard;
    ZorCar_EngineData data(250.f, 3.f);
    data.AdjustSpeedByGlobalRatio(false);
    EXPECT_NEAR(data.topSpeed, 175.05f, 1e-4);
    EXPECT_NEAR(data.accel100, 3.75f, 1e-6);
    EXPECT_NEAR(RaceConst::GLOBAL_SPEED_RATIO_DIV, 1.42873f, 1e-5);

    data.AdjustSpeedByGlobalRatio(false);  // a restarted race
    EXPECT_NEAR(data.topSpeed, 175.05f, 1e-4);
    EXPECT_NEAR(data.accel100, 3.75f, 1e-6);
    EXPECT_NEAR(RaceConst::GLOBAL_SPEED_RATIO_DIV, 1.42873f, 1e-5);
}

TEST(ZorCarEngineData, AnOpponentIsCompressedWithoutTouchingTheShownSpeedRatio) {
    SpeedRatioGuard guard;
    RaceConst::GLOBAL_SPEED_RATIO_DIV = 1.5f;
    ZorCar_EngineData data(300.f, 4.f);
    data.AdjustSpeedByGlobalRatio(true);
    EXPECT_NEAR(data.topSpeed, 200.05f, 1e-4);
    EXPECT_NEAR(data.accel100, 5.f, 1e-6);
    // 300.1 / 200.05 is 1.50012, far enough from 1.5 to be noticed here.
    EXPECT_FLOAT_EQ(RaceConst::GLOBAL_SPEED_RATIO_DIV, 1.5f);
}
