/*
 * Computes the chase camera's blend, lens and tilt values from a time step and a CarState,
 * touching no scene object. SetView starts a blend, StepFrame runs its clock down, and Distance,
 * Height and LookOffset read that clock, so step before reading. StepChaseDirection only returns
 * the new direction; the caller keeps it.
 */
#include "racepresentation/camera/ChaseRig.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace ringroad::racepresentation::camera {

using engine::Mathf;
using engine::Vector3;

bool ChaseRig::SetView(bool third, bool smooth) {
    const ViewPoint* wanted = third ? &thirdViewPoint : &ownerViewPoint;
    if (wanted == current || switchingTime > 0.f) return false;
    last = current;
    current = wanted;
    // LookOffset subtracts this scaled by switchingTime: halfway from third to owner view it gives
    // (0, 1.1, 1.2).
    positionDiff = wanted->position - last->position;
    switchingTime = smooth ? 1.f : 0.f;
    return true;
}

void ChaseRig::Reset() {
    switchingTime = 0.f;
    // With no last view point the getters read the current one alone; the chosen view is kept.
    last = nullptr;
    fieldOfView = kFieldOfViewMin;
    lastNitro = false;
    viewTime = 0.f;
}

void ChaseRig::StepFrame(float dt, const CarState& car) {
    StepSwitch(dt);

    if (car.nitro != lastNitro) {
        viewTime = car.nitro ? 0.5f : 1.f;
        lastNitro = car.nitro;
    }
    if (viewTime > 0.f) {
        if (lastNitro) {
            // Widening may only raise the value, so nitro refired while narrowing causes no jump
            // back to 34. At viewTime 0.25 the curve gives 36.625.
            const float v = EaseOutCubic(0.5f - viewTime, kFieldOfViewMin, kFieldOfViewMax - kFieldOfViewMin, 0.5f);
            if (v > fieldOfView) fieldOfView = v;
        } else {
            const float v = EaseOutCubic(1.f - viewTime, kFieldOfViewMax, kFieldOfViewMin - kFieldOfViewMax, 1.f);
            if (v < fieldOfView) fieldOfView = v;
        }
        viewTime -= dt;
    }

    roll = car.speedKm > 10.f ? Mathf::Lerp(roll, -car.steer, dt * 10.f) : 0.f;

    if (car.brake) {
        if (pitch < 3.f) pitch += 4.f * dt;
    } else if (pitch > 0.f) {
        pitch -= 4.f * dt;
    }
}

Vector3 ChaseRig::StepChaseDirection(const Vector3& direction, const Vector3& forward, const CarState& car,
                                     float step) const {
    // A settled drift locks the camera to the car's heading; the swing is done by the placement.
    if (car.drifting && car.driftTime > 0.1f) return forward;
    float rate = current->velocityDamping;
    // Stiffens as the drift builds: in third view, driftTime 0.05 gives 5 + 55 * 0.6 = 38.
    if (car.drifting) rate = Mathf::Lerp(current->velocityDamping, 60.f, car.driftTime * 12.f);
    return Vector3::Lerp(direction, forward, rate * step);
}

float ChaseRig::Distance() const {
    // switchingTime is the old view's weight, falling from 1 to 0.
    if (switchingTime > 0.f && last) return Mathf::Lerp(current->distance, last->distance, switchingTime);
    return current->distance;
}

float ChaseRig::Height() const {
    if (switchingTime > 0.f && last) return Mathf::Lerp(current->height, last->height, switchingTime);
    return current->height;
}

Vector3 ChaseRig::LookOffset() const {
    if (switchingTime > 0.f && last) return current->position - positionDiff * switchingTime;
    return current->position;
}

float ChaseRig::EaseOutCubic(float t, float b, float c, float d) {
    const float u = t / d - 1.f;
    return c * (u * u * u + 1.f) + b;
}

float ChaseRig::DampedAngleStep(float current, float target, float s, float dt) {
    const float delta = Mathf::DeltaAngle(current, target);
    const float omega = 2.f / s;
    const float x = omega * dt;
    // Approximates exp(-x). With x = 1 the step covers about 26% of the angle left.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    return current + delta * (1.f - (1.f + x) * e);
}

}  // namespace ringroad::racepresentation::camera
