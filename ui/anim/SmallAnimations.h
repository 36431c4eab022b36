// Small self-running animations that templates attach to interface objects: spinners, a rocking phone icon and
// a swinging badge. All run on the game clock and stand still while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Turns its object about z at `speed` degrees a second (per rendered frame).
class AutoRotation : public engine::Component {
public:
    float speed = 1.f;
    void Update() override;
};

// Resets its target's angles when enabled, then turns it a quarter turn a second the negative way about its z.
class RotationReset : public engine::Component {
public:
    static constexpr float SPEED = -90.f;
    // Unset: its own transform.
    engine::Ref<engine::Transform> myTransform;
    void OnEnable() override;
    void Update() override;

private:
    engine::Transform* Target();
};

// Rocks its object about its own y axis: -15 degrees at start, then 60 degrees a second, reversing every second.
class PhoneShake : public engine::Component {
public:
    float ShakeTime() const { return shakeTime; }
    int Direction() const { return dirction; }
    void Start() override;
    void Update() override;

private:
    float shakeTime = 0.f;
    int dirction = 1;
};

// Swings its object about z between minAng and maxAng like a pendulum, fastest in the middle and at rest at each
// end (fixed steps).
class ArchiveAnimation : public engine::Component {
public:
    float minAng = -10.f;
    float maxAng = 10.f;
    float speed = 0.f;
    // Degrees per second squared.
    float accele = 60.f;

    float CurrentAng() const { return currentAng; }
    void FixedUpdate() override;

private:
    float currentAng = 0.f;
    bool reverse = false;
    bool isStart = false;
};
