/*
 * Finds a car's rows by the car id stored in them, not by array position.
 */
#include "catalogue/UpgradeInfoModel.h"

#include "catalogue/UpgradeInfoData.h"

std::span<UpgradeInfo> UpgradeInfoModel::GetUpgradeArray(int carId) {
    for (int i = 0; i < UpgradeInfoData::INNER_COUNT; ++i) {
        std::span<UpgradeInfo> inner = UpgradeInfoData::Inner(i);
        // The emptiness test comes first because front() on an empty span is undefined.
        if (!inner.empty() && inner.front().CarId() == carId) return inner;
    }
    return {};
}

int UpgradeInfoModel::GetCrashLevelCount(std::span<UpgradeInfo>) {
    return 1;
}
