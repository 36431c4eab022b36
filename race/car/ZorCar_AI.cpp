/*
 * Turns an AI record into nitro timing and driving numbers. Setup picks a rhythm, AutoN2O weighs
 * it against the distances this car and the hero have passed, and Reset refreshes the stock from
 * the saved amount. Follow, hit and block events go to the auto-pilot and are dropped when another
 * driver, or none, is installed.
 */
#include "race/car/ZorCar_AI.h"

#include "catalogue/AIInfo.h"
#include "race/car/DriverAuto.h"
#include "race/common/VehicleInfo.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"

void ZorCar_AI::Setup(int id, std::shared_ptr<VehicleInfo> info, RaceCarHost* host_, bool autoDrive_) {
    ZorCar::Setup(id, info, host_, autoDrive_);
    const AIInfo* ai = vehicle ? vehicle->aiInfo : nullptr;
    const std::string rhythm = ai ? ai->AIRhythmType() : std::string();
    if (rhythm == "Lead") {
        rhythmType = RhythmType::Lead;
    } else if (rhythm == "Stale") {
        rhythmType = RhythmType::Stale;
    } else {
        rhythmType = RhythmType::Surpass;
        // Surpass works in thirds of the race: a road of 3000 over 3 circles puts the marks at
        // 3000 and 6000.
        const float road = wayKnow && wayKnow->raceWay ? wayKnow->raceWay->RoadLength() : 0.f;
        distance13 = road * static_cast<float>(host().Circles()) / 3.f;
        distance23 = 2.f * distance13;
    }
    if (ai) {
        sideCrash = ai->AICrush();
        frontBlock = ai->AIBlock();
        followEscape = ai->AIUnfollow();
        turnDecay = static_cast<float>(ai->AIRotate());
        savedN2OCount = ai->AIN2OAmount();
        carType = static_cast<CarType>(ai->AIGroup());
    }
    if (stockNitro) stockNitro->Refresh(savedN2OCount);
    // A turnDecay of 10 leaves driftDecay as it is, while 7 multiplies it by 4.
    driftDecay *= 11.f - turnDecay;
}

void ZorCar_AI::Reset() {
    ZorCar::Reset();
    // Setup's own reset comes before the props exist.
    if (stockNitro) stockNitro->Refresh(savedN2OCount);
}

void ZorCar_AI::AutoN2O() {
    if (isRaceFinished || !stockNitro) return;
    const float D = PassDistance();
    const ZorCar* hero = host().Hero();
    // With no hero the gap P - D is 0.
    const float P = hero ? hero->PassDistance() : D;
    bool fire = false;
    switch (rhythmType) {
        case RhythmType::Lead:
            fire = true;
            break;
        case RhythmType::Stale:
            fire = P - D > RaceConst::N2O_STALE_BEHIND_DISTANCE;
            break;
        case RhythmType::Surpass:
            // Up to distance13 nothing fires, between the marks only a car trailing by more than
            // the limit does, and past distance23 the gap no longer matters.
            fire = D > distance23 || (D > distance13 && P - D > RaceConst::N2O_STALE_BEHIND_DISTANCE);
            break;
    }
    if (fire) stockNitro->FireProp();
}

void ZorCar_AI::UpdateN2OCount() {
    if (savedN2OCount == -1 && stockNitro) stockNitro->Add(1);
}

void ZorCar_AI::OnBeFollowed(ZorCar* other) {
    ZorCar::OnBeFollowed(other);
    if (followEscape == 1)
        if (auto* pilot = dynamic_cast<DriverAuto*>(carDriver.get())) pilot->EscapeFollow(other);
}

void ZorCar_AI::HitCar(ZorCar& other) {
    if (auto* pilot = dynamic_cast<DriverAuto*>(carDriver.get())) pilot->HitCar(other);
}

void ZorCar_AI::BlockCar(ZorCar& other) {
    if (auto* pilot = dynamic_cast<DriverAuto*>(carDriver.get())) pilot->FrontBlock(other);
}
