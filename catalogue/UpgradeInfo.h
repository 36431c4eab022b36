// One performance level of one car: its top speed and acceleration number, and the two shop rows that price
// the step up to it. A car's saved levels pick its current values from its six rows (CarInfo).
#pragma once

#include <memory>

#include "catalogue/BuyInfo.h"
#include "catalogue/ContentRecord.h"

class ShopInfo;

class UpgradeInfo : public content::ContentRecord {
public:
    UpgradeInfo(int id, int gid, int carId, int level, int maxSpeed, int accele, int maxSpeedShopInfoId,
                int acceleShopInfoId)
        : ContentRecord(id, gid),
          mCarId(carId),
          mLevel(level),
          mMaxSpeed(maxSpeed),
          mAccele(accele),
          mMaxSpeedShopInfoId(maxSpeedShopInfoId),
          mAcceleShopInfoId(acceleShopInfoId) {}

    int CarId() const { return mCarId; }
    int Level() const { return mLevel; }
    // Top speed at this level, km/h.
    int MaxSpeed() const { return mMaxSpeed; }
    // Acceleration number; higher accelerates harder.
    int Accele() const { return mAccele; }
    // Seconds from 0 to 100 km/h: 75 / acceleration number, in 32-bit floats.
    float RealAccele() const { return 75.0f / static_cast<float>(mAccele); }

    // The shop rows pricing the top-speed and the acceleration step to this level.
    ShopInfo* MaxSpeedShopInfo() const;
    ShopInfo* AcceleShopInfo() const;
    int MaxSpeedShopInfoId() const { return mMaxSpeedShopInfoId; }
    int AcceleShopInfoId() const { return mAcceleShopInfoId; }

    // A new request for the combined step to this level (both values), priced at the sum of the two rows,
    // named and worded for this car and level. Each call builds a fresh one, kept as the last one built.
    std::shared_ptr<BuyInfo> UpgradeBuyInfo();

private:
    int mCarId;
    int mLevel;
    int mMaxSpeed;
    int mAccele;
    int mMaxSpeedShopInfoId;
    int mAcceleShopInfoId;
    std::shared_ptr<BuyInfo> mUpgradeBuyInfo;
};
