/*
 * Drives a car through a small state machine. LF steers straight and looks for a drift point, a
 * close road edge or a follower to escape; LT shifts the car sideways and returns to LF; a drift
 * runs through DI, DD and DS before LF again. DriverAuto advances the clock and asks the current
 * state's Check first, so Update is skipped on a frame that switches state.
 */
#include "race/car/DriverAuto.h"

#include <cmath>
#include <memory>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "race/car/ZorH1.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"

using engine::Mathf;
using engine::Random;

AutoStateLF::AutoStateLF(AbstractDriver& driver) : AbstractDriverState(driver) {
    if (wayKnow) {
        if (wayKnow->raceWay) roadSideWidth = wayKnow->raceWay->roadSideWidth;
        roadWidth = wayKnow->roadWidthExceptSide;
    }
}

void AutoStateLF::CheckNeedDrift() {
    if (!wayKnow || !wayKnow->current) {
        shouldDrift = false;
        return;
    }
    nextDirection = wayKnow->NextSectionDriftAngle();
    const ZorSection* next = wayKnow->current->Next();
    // The next section must bend and be longer than 30, or the car takes it without a drift. The
    // starting distance is drawn anew on each call, so cars do not all begin at one point.
    shouldDrift = nextDirection != 0 && next && next->length > 30.f;
    driftDistanceAhead = Random::Range(10.f, 20.f);
}

float AutoStateLF::CaculatePassTime(float left) const {
    // With 100 left, a drift distance of 15 and speed 40, the base time is 85 / 40 = 2.1 s, cut to
    // 1.3 to 1.9 s so the shift ends before the drift point at steady speed.
    return (left - driftDistanceAhead) / car.carSpeedM * Random::Range(0.6f, 0.9f);
}

void AutoStateLF::OnEnter(int, float, float, float) {
    CheckNeedDrift();
    // On a road 12 wide, an edge counts as close below 1.2 to 2.7 metres of room, and the shift
    // away from it is 1.2 to 4.8.
    widthCloseSide2Turn = roadWidth * (0.125f + 0.1f * Random::value());
    width2Turn = roadWidth * (0.1f + 0.3f * Random::value());
}

bool AutoStateLF::Check(float) {
    if (!posInfo || !wayKnow->current) return false;
    leftDistance = wayKnow->current->length - posInfo->distance;
    // Tested before the speed limit below, so a slow car still starts its drift.
    if (shouldDrift && leftDistance < driftDistanceAhead) {
        Switch2State(AbstractDriver::DI, static_cast<float>(nextDirection));
        return true;
    }
    if (!(car.carSpeedKM > 100.f)) return false;
    const float leftRoom = posInfo->left - roadSideWidth;
    const float rightRoom = posInfo->right - roadSideWidth;
    if (followEscape) {
        Switch2State(AbstractDriver::LT, rightRoom > leftRoom ? 6.f : -6.f, CaculatePassTime(leftDistance), 0.5f);
        return true;
    }
    // Positive shifts go right and negative ones left, so each edge pushes the car toward the
    // other side.
    if (leftRoom < widthCloseSide2Turn) {
        Switch2State(AbstractDriver::LT, width2Turn, CaculatePassTime(leftDistance), 0.5f);
        return true;
    }
    if (rightRoom < widthCloseSide2Turn) {
        Switch2State(AbstractDriver::LT, -width2Turn, CaculatePassTime(leftDistance), 0.5f);
        return true;
    }
    return false;
}

void AutoStateLF::Update(float) {
    car.Steer(0.f);
}

void AutoStateLF::OnSectionChanged(bool) {
    CheckNeedDrift();
}

// Sideways speed rises to a peak and falls back to zero, a triangle whose area is the shift d: 3
// over 2 s needs a peak of 2 * 3 / 2 = 3. A capped peak moves the car less than d. r is the share
// of the time spent rising.
void AutoStateLT::OnEnter(int, float d, float t, float r) {
    turnSpeed = 2.f * d / t;
    if (std::fabs(turnSpeed) > TURN2ROAD_SPEED_MAX) turnSpeed = Mathf::Sign(turnSpeed) * TURN2ROAD_SPEED_MAX;
    timeINC = t * r;
    timeDEC = t;
}

void AutoStateLT::Update(float time) {
    if (time < timeINC)
        car.Steer(Mathf::Lerp(0.f, turnSpeed, time / timeINC) / car.turnSpeed);
    else if (time < timeDEC)
        car.Steer(Mathf::Lerp(turnSpeed, 0.f, (time - timeINC) / (timeDEC - timeINC)) / car.turnSpeed);
}

bool AutoStateLT::Check(float time) {
    // A duration of zero or less (the drift point is already behind) ends the change at once; so does a NaN one.
    if (time >= timeDEC || !(timeDEC > 0.f)) {
        Switch2State(AbstractDriver::LF);
        return true;
    }
    return false;
}

void AutoStateDI::OnEnter(int, float direction, float, float) {
    car.StartDrift();
    const float room = posInfo ? (direction > 0.f ? posInfo->right : posInfo->left) : 0.f;
    const float width = wayKnow && wayKnow->raceWay ? wayKnow->raceWay->RoadWidth() : 0.f;
    angleFrom = 0.f;
    // The angle grows with the room on the drift side: 6 free of 12 and a random 0.5 give (0.25 +
    // 0.5) * 40 = 30 degrees, signed by the direction.
    angleTo = (Random::value() * (width > 0.f ? room / width : 0.f) + 0.5f) * Mathf::Sign(direction) * 40.f;
    timeDuration = (Random::value() + 0.5f) * 0.7f;
}

void AutoStateDI::Update(float time) {
    SetAngle(angleFrom + angleTo * time / timeDuration);
}

bool AutoStateDI::Check(float time) {
    if (time >= timeDuration) {
        Switch2State(AbstractDriver::DD);
        return true;
    }
    return false;
}

// Straightens the car over the rest of a bending section, or over 10 elsewhere. The distance is
// stretched to keep the fall to 2 degrees per unit: 40 degrees over 10 is 4, so it becomes 10 * 4
// * 0.5 = 20.
void AutoStateDD::OnEnter(int, float, float, float) {
    currentDistance = 0.f;
    driftDecDistance = 10.f;
    if (wayKnow && wayKnow->current && posInfo && wayKnow->CurrentSectionDriftAngle() != 0)
        driftDecDistance = wayKnow->current->length - posInfo->distance;
    const float a = Angle();
    // With no distance left the fall ends at the first check; the ratio below would be infinite (and 0 x inf).
    if (driftDecDistance > 0.f && std::fabs(a) / driftDecDistance > 2.f)
        driftDecDistance *= std::fabs(a) / driftDecDistance * 0.5f;
    fromDistance = wayKnow ? wayKnow->passDistance : 0.f;
    fromAngle = a;
}

bool AutoStateDD::Check(float) {
    if (!(driftDecDistance > 0.f)) {
        Switch2State(AbstractDriver::DS);
        return true;
    }
    currentDistance = (wayKnow ? wayKnow->passDistance : 0.f) - fromDistance;
    if (currentDistance > driftDecDistance) {
        Switch2State(AbstractDriver::DS);
        return true;
    }
    return false;
}

void AutoStateDD::Update(float) {
    // Uses the distance Check stored this frame; Check also leaves the state when driftDecDistance
    // is not positive, so the division holds.
    SetAngle(Mathf::Lerp(fromAngle, 0.f, currentDistance / driftDecDistance));
}

void AutoStateDD::OnSectionChanged(bool) {
    if (!wayKnow) return;
    const int arc = wayKnow->CurrentSectionDriftAngle();
    // Bends in a row chain straight into a new drift once the angle is nearly gone, skipping DS
    // and its StopDrift.
    if (arc != 0 && std::fabs(Angle()) < 2.f) Switch2State(AbstractDriver::DI, static_cast<float>(arc));
}

void AutoStateDS::Update(float) {
    SetAngle(Angle() * 0.7f);
}

bool AutoStateDS::Check(float time) {
    if (time > DRIFT_STOPTIME) {
        Switch2State(AbstractDriver::LF);
        return true;
    }
    return false;
}

void AutoStateDS::OnLeave(int) {
    car.StopDrift();
}

DriverAuto::DriverAuto(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput)
    : AbstractDriver(car, wayKnow, userInput) {
    auto lf = std::make_unique<AutoStateLF>(*this);
    // Borrowed pointer for EscapeFollow, taken before the move hands the state over.
    stateLF = lf.get();
    SetState(LF, std::move(lf));
    SetState(LT, std::make_unique<AutoStateLT>(*this));
    SetState(DI, std::make_unique<AutoStateDI>(*this));
    SetState(DD, std::make_unique<AutoStateDD>(*this));
    SetState(DS, std::make_unique<AutoStateDS>(*this));
    Switch2State(LF);
}

void DriverAuto::Update() {
    currentTime += engine::Time::deltaTime();
    car.carBrake = false;
    if (currentStateHolder && !currentStateHolder->Check(currentTime)) currentStateHolder->Update(currentTime);
}

void DriverAuto::HitCar(const ZorA1& target) {
    if (currentStateIndex != LF || !wayKnow || !target.wayKnow) return;
    // Aims past the target by doubling the gap: left distances of 7 and 4 give a shift of 6 to the
    // right, rising for 0.4 s of the 0.5. Only LF accepts it, so a drift or a running shift is not
    // interrupted.
    Switch2State(LT, 2.f * (target.wayKnow->posInfo.left - wayKnow->posInfo.left), 0.5f, 0.8f);
}

void DriverAuto::FrontBlock(const ZorA1& target) {
    HitCar(target);
}

void DriverAuto::EscapeFollow(const ZorA1* follower) {
    if (stateLF) stateLF->EnableFollowEscape(follower != nullptr);
}
