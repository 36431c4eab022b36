/*
 * Moves and turns the car in manual driving, and leaves automatic driving to ZorA1. After the
 * speed update a step takes one of two paths: a drift follows the track direction with an added
 * slip angle, while normal driving turns the car by its steering and sends it along its own
 * heading.
 */
#include "race/car/ZorH1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/common/ZorEngineData.h"
#include "race/track/ZorRaceWayAwareness.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void ZorH1::SetEngineData(const ZorEngineData& data) {
    ZorA1::SetEngineData(data);
    // Needs the topSpeed stored by the base call: 190 lies halfway between 100 and 280 and gives
    // 0.8.
    angleTurnSpeed = Mathf::Lerp(0.7f, 0.9f, (topSpeed - 100.f) / 180.f);
}

float ZorH1::EvaluateSpeedToTurn(float speedKmh) const {
    const float half = topSpeed / 2.f;
    if (speedKmh > half) return minimumTurn;
    // With a top speed of 200, standing still gives maximumTurn, 50 km/h the midpoint, and 100 or
    // more minimumTurn.
    return minimumTurn + (1.f - speedKmh / half) * (maximumTurn - minimumTurn);
}

void ZorH1::ApplyAction1() {
    if (autoDrive) {
        ZorA1::ApplyAction1();
        return;
    }
    UpdateVelocity();
    if (!wayKnow) return;
    const Vector3 F = wayKnow->posInfo.directionForward;
    if (driftState) {
        const float D = static_cast<float>(wayKnow->CurrentSectionDriftAngle());
        // A car slowed to a standstill in a drift (a wall, a reset, the auto-pilot after the line) would divide
        // by zero here; the floor changes nothing at drifting speeds.
        const float measured = std::max(carSpeedKM, DRIFT_SPEED_FLOOR_KMH);
        // A difference of 20 degrees at half the top speed gives 20 * 0.12 * 2 = 4.8 degrees of
        // slip.
        driftVelocityRotationAngles.y = (BodyRotationAngle() - D) * 0.12f * (topSpeed / measured);
        SetVelocity(Quaternion::Euler(driftVelocityRotationAngles) * F * addVelocity);
        carTransform->SetRotation(Quaternion::LookRotation(TrackForwardOnCarPlane(), Vector3::up()));
        return;
    }
    const Vector3 f = carTransform->forward();
    const Vector3 fh(f.x, 0.f, f.z);
    if (Vector3::Dot(F, fh) < 0.7f) {
        const Vector3 c = Vector3::Cross(F, fh);
        // Steering further away from the track is refused, and the step ends without a new
        // velocity; steering back passes.
        if ((c.y > 0.f && carSteer > 0.f) || (c.y < 0.f && carSteer < 0.f)) return;
    }
    const float frame = engine::Time::smoothDeltaTime();
    if (addVelocity > LOWTURN_SPEED_MAX) {
        carTransform->RotateAround(carTransform->TransformPoint(rearWheelCenter), carTransform->up(),
                                   angleTurnSpeed * Mathf::Rad2Deg * frame * carSteer);
    } else {
        const float turn = EvaluateSpeedToTurn(carSpeedKM);
        currentMaxSteerAngle = turn;
        // The radius grows from 3 with straight steering to about 3.46 at full lock.
        const float r = 3.f / std::sin((90.f - 30.f * carSteer) * Mathf::Deg2Rad);
        const float w = Mathf::Clamp(relativeVelocity.z / r, -0.14f * turn, 0.14f * turn);
        const Vector3 pivot = carTransform->TransformPoint(rearWheelCenter + Vector3(r * carSteer, 0.f, 0.f));
        carTransform->RotateAround(pivot, carTransform->up(), w * Mathf::Rad2Deg * frame * carSteer);
    }
    // fh was read before the turn, so the velocity follows the heading from the start of the step.
    SetVelocity(fh * addVelocity);
}
