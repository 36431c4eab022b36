/*
 * Follows one car round the ring by remembering its section and moving to a neighbour when the car
 * leaves it, instead of searching the whole track. ForceUpdate first finds the place, which may
 * change the section, and then compares the car's side of the start line with that of the previous
 * step. Crossings feed reachCounter, which together with currentLap gives passDistance.
 */
#include "race/track/ZorRaceWayAwareness.h"

#include "engine/core/Transform.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"

void ZorRaceWayAwareness::Awake() {
    cachedTransform = &transform();
}

void ZorRaceWayAwareness::Initalize(ZorRaceWay* way) {
    if (!way) return;
    raceWay = way;
    startSection = way->sectionMgr ? way->sectionMgr->StartSection() : nullptr;
    current = startSection;
    savedRelativePosition2StartPoint.z = POSITION_INVALID;
    // A 12 m road with 1.5 m margins leaves 9 m to drive on.
    roadWidthExceptSide = way->RoadWidth() - 2.f * way->roadSideWidth;
    lapDistance = 0.f;
    currentLap = 0;
    reachCounter = -1;
    passDistance = 0.f;
}

void ZorRaceWayAwareness::Reset() {
    // Both listeners stay registered; only the progress starts over.
    if (raceWay) Initalize(raceWay);
}

void ZorRaceWayAwareness::ForceUpdate() {
    if (!raceWay || !current) return;
    if (!cachedTransform) cachedTransform = &transform();
    UpdateSectionPositionInfomation();
    UpdateLapInfomation();
}

void ZorRaceWayAwareness::UpdateSectionPositionInfomation() {
    current->GetSectionPositionInfo(cachedTransform->position(), posInfo);
    const float roadLength = raceWay->RoadLength();
    lapDistance = posInfo.distance + current->distance - raceWay->startPointDistance;
    // A car in the start section but short of the line gives a negative value: ring distance 10
    // with the line at 30 is -20, which becomes 980 on a 1000 m lap.
    if (lapDistance < 0.f) lapDistance += roadLength;
    // On the grid, 0 laps and a balance of -1 turn lap distance 980 into -20, so cars behind the
    // line rank below those past it.
    passDistance = static_cast<float>(currentLap + reachCounter) * roadLength + lapDistance;

    // At most one section is changed per step, and posInfo still describes the old one until the
    // next measurement.
    if (posInfo.distance > current->length) {
        if (ZorSection* n = current->Next()) {
            current = n;
            if (sectionChangedCallback) sectionChangedCallback(true);
        }
    } else if (posInfo.distance < 0.f) {
        if (ZorSection* p = current->Prev()) {
            current = p;
            if (sectionChangedCallback) sectionChangedCallback(false);
        }
    }
}

void ZorRaceWayAwareness::UpdateLapInfomation() {
    if (current != startSection || !raceWay->startPoint) {
        savedRelativePosition2StartPoint.z = POSITION_INVALID;
        return;
    }
    const engine::Vector3 local = raceWay->StartPointLocal(cachedTransform->position());
    const float saved = savedRelativePosition2StartPoint.z;
    // Save before counting: the lap listener may read or reset the tracker.
    savedRelativePosition2StartPoint = local;
    // The marker is a positive number, so without this test a car entering the start section short
    // of the line would count as a backward crossing.
    if (saved != POSITION_INVALID) {
        if (saved < 0.f && local.z >= 0.f)
            CheckFinish(1);
        else if (local.z < 0.f && saved >= 0.f)
            CheckFinish(-1);
    }
}

void ZorRaceWayAwareness::CheckFinish(int direction) {
    reachCounter += direction;
    // Backward crossings must be made good first: from -2 it takes three forward crossings to
    // complete a lap.
    if (reachCounter < 1) return;
    currentLap += 1;
    reachCounter = 0;
    // Measured again so that the listener reads a passDistance that includes the new lap.
    UpdateSectionPositionInfomation();
    if (lapChangedCallback) lapChangedCallback(currentLap);
}

int ZorRaceWayAwareness::CurrentSectionDriftAngle() const {
    if (!current || !raceWay) return 0;
    return current->driftAngle * raceWay->racingReverse;
}

int ZorRaceWayAwareness::NextSectionDriftAngle() const {
    if (!current || !raceWay) return 0;
    ZorSection* n = current->Next();
    return n ? n->driftAngle * raceWay->racingReverse : 0;
}
