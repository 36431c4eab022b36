/*
 * Copies the car's live state into plain records on each call and caches nothing, so a place and a
 * turn match only if the car does not move between the two reads.
 */
#include "race/replay/ZorCarRecode.h"

#include "engine/core/Transform.h"
#include "race/car/ZorCar.h"

int ZorCarRecode::RecodeCarId() const {
    return car->carId;
}

RecodeCarInfo ZorCarRecode::RecodeInfo() const {
    // Filled by position, so the order must follow the fields of RecodeCarInfo.
    return {car->carGid, car->carPaint, car->topSpeed, car->playerName};
}

RecodeCarPose ZorCarRecode::RecodePose() const {
    // Both halves must stay overridden here: the base RecodePlace and RecodeTurn call RecodePose,
    // which would recurse without end.
    RecodeCarPose pose = RecodePlace();
    pose.eulerAngles = RecodeTurn();
    return pose;
}

engine::Vector3 ZorCarRecode::RecodeTurn() const {
    return car->transform().eulerAngles();
}

RecodeCarPose ZorCarRecode::RecodePlace() const {
    RecodeCarPose pose;
    pose.passDistance = car->PassDistance();
    pose.isAutoDriver = car->IsAutoDriver();
    pose.position = car->transform().position();
    pose.bodyRotationAngle = car->BodyRotationAngle();
    pose.steer = car->carSteer;
    pose.brakeLightOn = car->IsBlackLightOn;
    pose.isDrift = car->IsDrift();
    pose.effectNitros = car->currentEffectNitros;
    return pose;
}

RecodePlayerGauges ZorCarRecode::RecodeGauges() const {
    RecodePlayerGauges g;
    g.totalTime = car->totalTime;
    // A car without this nitro object records an empty gauge, 0.
    g.driftNitroProgress = car->driftNitro ? car->driftNitro->GetProgress() : 0.f;
    g.stockNitroCoolTime = car->stockNitro ? car->stockNitro->GetCoolTimeProgress() : 0.f;
    g.stockNitroProgress = car->stockNitro ? car->stockNitro->GetProgress() : 0.f;
    g.speedKM = car->carSpeedKM;
    g.lapTimes = car->timeRecords;
    return g;
}
