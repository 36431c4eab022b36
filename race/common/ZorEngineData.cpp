/*
 * Compresses a racer's engine numbers once and publishes the player's speed ratio.
 */
#include "race/common/ZorEngineData.h"

#include "race/common/RaceConst.h"

void ZorCar_EngineData::AdjustSpeedByGlobalRatio(bool autoDrive) {
    if (isAdjusted) return;
    isAdjusted = true;
    const float table = topSpeed;
    // A 250 km/h car, stored as 250.1, becomes 100 + 150.1 x 0.5 = 175.05.
    topSpeed = RaceConst::GLOBAL_SPEED_BASE + (table - RaceConst::GLOBAL_SPEED_BASE) * RaceConst::GLOBAL_SPEED_RATIO;
    if (!autoDrive) RaceConst::GLOBAL_SPEED_RATIO_DIV = table / topSpeed;
    accel100 *= RaceConst::GLOBAL_ACCEL_RATIO_DIV;
}
