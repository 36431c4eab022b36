// Two queries on the performance-level table that nothing in the game calls.
#pragma once

#include <span>

#include "catalogue/UpgradeInfo.h"

class UpgradeInfoModel {
public:
    // The first inner array whose first row belongs to the car, or an empty array.
    static std::span<UpgradeInfo> GetUpgradeArray(int carId);
    // Answers 1 whatever the array holds.
    static int GetCrashLevelCount(std::span<UpgradeInfo> upgradeArray);
};
