/*
 * Moves the car each physics step from what its driver has set: steer, brake, drift flag and body
 * angle. The car's own transform is kept facing along the track, while steering and drifting turn
 * the body below it and bend the velocity. SetEngineData has to run first, because it adds the
 * track tracker and derives the top speed that the speed update divides by.
 */
#include "race/car/ZorA1.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/AbstractDriver.h"
#include "race/common/RaceUtils.h"
#include "race/common/ZorEngineData.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void ZorA1::FixedUpdate() {
    // The tracker goes first because ApplyAction1 reads its directions. The driver goes last, so
    // an angle it sets bends the velocity one step later.
    if (wayKnow) wayKnow->ForceUpdate();
    ApplyAction1();
    if (carDriver) carDriver->FixedUpdate();
}

void ZorA1::SetEngineData(const ZorEngineData& data) {
    if (!wayKnow) wayKnow = carObject->AddComponent<ZorRaceWayAwareness>();
    wayKnow->Initalize(ZorRaceWay::instance);
    maximumTurn = data.maximumTurn;
    minimumTurn = data.minimumTurn;
    SetTopSpeed(data.topSpeed, data.accel100);
    Reset();
}

void ZorA1::SetTopSpeed(float speedKmh, float accelSeconds) {
    topSpeed = speedKmh;
    topSpeedMS = speedKmh * 0.2777778f;
    topSpeedMSLimited = topSpeedMS * 1.1f;
    driftDecay = speedKmh / 200.f;
    accelStart = 2.f;
    // accelSeconds must be above zero, and below about 13.9 to keep accelK positive. For 5 s,
    // accelK is (11.11 - 4) / 5 = 1.42 and accelMax about 17.
    accelK = (55.555557f / accelSeconds - 2.f - 2.f) / accelSeconds;
    accelMax = std::sqrt(accelK * 2.f * 100.f + 4.f);
}

void ZorA1::Steer(float steer) {
    carSteer = Mathf::Clamp(steer, -1.f, 1.f);
}

void ZorA1::StartDrift() {
    // Repeated calls leave driftTime running, so a driver may call this on each swing within one
    // drift.
    if (driftState) return;
    driftState = true;
    driftTime = 0.f;
    driftStopTime = -1.f;
    OnDriftStart();
}

void ZorA1::StopDrift() {
    if (!driftState) return;
    driftState = false;
    driftTime = 0.f;
    driftStopTime = -1.f;
    OnDriftStop();
}

Vector3 ZorA1::TrackForwardOnCarPlane() const {
    if (!wayKnow) return carTransform->forward();
    Vector3 local = carTransform->InverseTransformDirection(wayKnow->posInfo.directionForward);
    local.y = 0.f;
    return carTransform->TransformDirection(local);
}

void ZorA1::OnDriftStart() {
    const Vector3 b = TrackForwardOnCarPlane();
    // The car's offset from the track moves into the body angle before the car is turned: 10
    // degrees off the track becomes a body angle of 10, and the visible heading does not jump.
    const Vector3 f = carTransform->forward();
    float angle = Vector3::Angle(b, f);
    if (!(Vector3::Cross(b, f).y > 0.f)) angle = -angle;
    SetBodyRotationAngle(angle);
    carTransform->SetRotation(Quaternion::LookRotation(b, Vector3::up()));
}

void ZorA1::OnDriftStop() {
    if (bodyTransform) bodyTransform->SetLocalPosition(Vector3::zero());
    SetBodyRotationAngle(0.f);
    carTransform->SetRotation(Quaternion::LookRotation(TrackForwardOnCarPlane(), Vector3::up()));
}

void ZorA1::SetBodyRotationAngle(float degrees) {
    driftBodyRotationAngles.y = degrees;
    if (bodyTransform) bodyTurn.Set(*bodyTransform, Vector3(0.f, degrees, 0.f));
}

void ZorA1::CoolDown() {
    // OnDriftStop runs here so the body is straightened and the car turned back to the track, not
    // just the flags cleared.
    if (driftState) {
        driftState = false;
        driftTime = 0.f;
        driftStopTime = -1.f;
        OnDriftStop();
    }
    velocity = relativeVelocity = Vector3::zero();
    carSpeedKM = carSpeedM = 0.f;
    carRigidbody->Sleep();
    carRigidbody->SetVelocity(Vector3::zero());
    carSteer = 0.f;
    carBrake = false;
    driftState = false;
    driftTime = 0.f;
    driftStopTime = -1.f;
    addVelocity = 0.f;
    velocityRatio = 1.f;
    if (carBody) carBody->SetLocalEulerAngles(Vector3::zero());
    for (int i : {INDEX_WheelFL, INDEX_WheelFR})
        if (Wheel& w = wheels[static_cast<std::size_t>(i)]; w.steerColumn) SteerTireGraphic(*w.steerColumn, 0.f);
}

void ZorA1::Reset() {
    CoolDown();
    if (wayKnow) wayKnow->Reset();
}

float ZorA1::CalcEngineTorque() const {
    // The pull rises from 2 at standstill up to 100 km/h, then falls to 1 at top speed, which must
    // therefore lie above 100.
    if (carSpeedKM < 100.f) return std::sqrt(2.f * accelK * carSpeedM + accelStart * accelStart);
    return 0.5f * Mathf::Lerp(accelMax, 2.f, (carSpeedKM - 100.f) / (topSpeed - 100.f));
}

void ZorA1::UpdateVelocity() {
    const float dt = engine::Time::fixedDeltaTime();
    driftTime += dt;
    if (!carBrake) {
        if (driftState) {
            // A drift settles near 70% of top speed. Above that, the loss grows with the angle: at
            // 40 degrees and a top speed of 200, it is 1.2 m/s each second.
            if (addVelocity < 0.7f * topSpeedMS)
                addVelocity += dt * CalcEngineTorque();
            else
                addVelocity -= dt * std::fabs(driftVelocityRotationAngles.y) * driftDecay;
        } else if (addVelocity < topSpeedMS) {
            addVelocity += dt * CalcEngineTorque();
        }
    } else if (!driftState) {
        if (addVelocity > 0.f) addVelocity -= 0.1f;
    } else if (driftTime > 1.f && addVelocity > 20.f) {
        addVelocity -= 0.1f;
    }
    // Nitro can push up to 1.1 times top speed; once it ends, the excess fades at about 2 m/s each
    // second.
    if (carNitro && addVelocity < topSpeedMSLimited)
        addVelocity += dt * nitroAccel;
    else if (addVelocity > topSpeedMS)
        addVelocity += dt * -2.f * addVelocity / topSpeedMS;
}

void ZorA1::ApplyAction1() {
    UpdateVelocity();
    if (!wayKnow) return;
    const Vector3 F = wayKnow->posInfo.directionForward;
    const Vector3 R = wayKnow->posInfo.directionRight;
    const Vector3 Fc = TrackForwardOnCarPlane();
    if (driftState) {
        // Only a small part of the body angle bends the path: 40 degrees turn the velocity by 1.2.
        driftVelocityRotationAngles.y = BodyRotationAngle() * 0.03f;
        SetVelocity(Quaternion::Euler(driftVelocityRotationAngles) * F * addVelocity);
        carTransform->SetRotation(Quaternion::LookRotation(Fc, Vector3::up()));
    } else {
        // turnSpeed serves as sideways speed and as body angle: at 20, a steer of 0.5 gives 10 m/s
        // and 10 degrees.
        SetVelocity(F * addVelocity + R * carSteer * turnSpeed);
        carTransform->SetRotation(Quaternion::LookRotation(Fc, Vector3::up()));
        SetBodyRotationAngle(carSteer * turnSpeed);
    }
}

void ZorA1::SetVelocity(const Vector3& v) {
    // The ratio scales only the horizontal part and leaves the downward speed alone.
    carRigidbody->SetVelocity(Vector3(v.x * velocityRatio, 0.f, v.z * velocityRatio) - gVelocity);
}
