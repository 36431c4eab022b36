// A computer opponent: a race car driven by the auto-pilot with the driving numbers of its AI record, automatic
// use of its stock nitro by a rhythm, and the hooks through which other code makes it swerve or escape. Its speed
// is steered from outside by the AI strategy through the car's velocity ratio.
#pragma once

#include "race/car/ZorCar.h"

class ZorCar_AI : public ZorCar {
public:
    enum class RhythmType : int { Lead = 0, Stale = 1, Surpass = 2 };

    void Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* raceMgr, bool autoDrive) override;
    void Reset() override;
    void OnBeFollowed(ZorCar* other) override;
    void HitCar(ZorCar& other) override;
    void BlockCar(ZorCar& other) override;
    // Fires the stock nitro when the rhythm says so (the AI strategy's heartbeat calls it).
    void AutoN2O() override;
    // The player fired a bought nitro: a car that follows the player's use gains one.
    void UpdateN2OCount();

    RhythmType rhythmType = RhythmType::Surpass;
    int sideCrash = 0;
    int frontBlock = 0;
    int followEscape = 0;
    int savedN2OCount = 0;
    float distance13 = 0.f;
    float distance23 = 0.f;
    float turnDecay = 10.f;
};
