// The chase camera's state that needs no scene: the two view points and the blend between them, the nitro field of
// view, the roll with the steering, the pitch under braking and the damped chase direction. Every step takes its
// time step, so the rig runs the same in a race and in a test.
#pragma once

#include "engine/core/Vector3.h"

namespace ringroad::racepresentation::camera {

struct ViewPoint {
    // The look-at point, an offset in car-body space.
    engine::Vector3 position;
    // Metres back from the look-at point along the chase direction.
    float distance = 0.f;
    // Metres up along the car body's up axis.
    float height = 0.f;
    // Rate per second at which the chase direction follows the car's heading.
    float velocityDamping = 0.f;
};

// What the rig reads of the watched car each step.
struct CarState {
    bool nitro = false;
    float speedKm = 0.f;
    float steer = 0.f;
    bool brake = false;
    bool drifting = false;
    float driftTime = 0.f;
};

class ChaseRig {
public:
    static constexpr float kFieldOfViewMin = 34.f;
    static constexpr float kFieldOfViewMax = 37.f;
    static constexpr float kCountDownFieldOfView = 50.f;

    // Behind the car, a little above the roof.
    ViewPoint thirdViewPoint{{0.f, 1.4f, 0.f}, 7.f, 1.9f, 5.f};
    // From the driver's seat, looking down the bonnet.
    ViewPoint ownerViewPoint{{0.f, 0.8f, 2.4f}, 2.2f, 0.35f, 14.f};

    bool IsThirdView() const { return current == &thirdViewPoint; }
    // Picks a view point; false (and nothing changes) when it is already in use or a blend is still running.
    bool SetView(bool third, bool smooth);

    // Back to rest: no blend, normal field of view, the nitro seen as off.
    void Reset();
    // One frame of game time: the switch blend, the nitro field of view, roll and pitch.
    void StepFrame(float dt, const CarState& car);
    // Only the switch blend's clock of StepFrame: enough for SetView's answers when nothing is shown.
    void StepSwitch(float dt) {
        if (switchingTime > 0.f) switchingTime -= dt;
    }
    // One physics step of the chase direction toward the car's heading `forward`.
    engine::Vector3 StepChaseDirection(const engine::Vector3& direction, const engine::Vector3& forward,
                                       const CarState& car, float step) const;

    // The view point values in use this frame, blended during a switch.
    float Distance() const;
    float Height() const;
    engine::Vector3 LookOffset() const;

    float fieldOfView = kFieldOfViewMin;
    float roll = 0.f;
    float pitch = 0.f;
    float switchingTime = 0.f;

    // Penner's ease-out cubic: from b, change c, over d; t is not clamped.
    static float EaseOutCubic(float t, float b, float c, float d);
    // One critically damped smoothing step toward `target` (degrees, shortest way) with smoothing time s.
    static float DampedAngleStep(float current, float target, float s, float dt);

private:
    const ViewPoint* current = &thirdViewPoint;
    const ViewPoint* last = nullptr;
    engine::Vector3 positionDiff;
    bool lastNitro = false;
    float viewTime = 0.f;
};

}  // namespace ringroad::racepresentation::camera
