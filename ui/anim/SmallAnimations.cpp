/*
 * Each component works out a small turn from the frame time and writes it to a transform. The
 * phone rocker also keeps a timer and a direction from one step to the next, and the pendulum
 * keeps its own angle and speed, so its motion does not depend on reading the transform back.
 */
#include "ui/anim/SmallAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void AutoRotation::Update() {
    engine::Vector3 e = transform().localEulerAngles();
    e.z += engine::Time::deltaTime() * speed;
    transform().SetLocalEulerAngles(e);
}

engine::Transform* RotationReset::Target() {
    return myTransform ? myTransform.Get() : &transform();
}

void RotationReset::OnEnable() {
    Target()->SetLocalEulerAngles(engine::Vector3::zero());
}

void RotationReset::Update() {
    Target()->Rotate(0, 0, SPEED * engine::Time::deltaTime());
}

void PhoneShake::Start() {
    shakeTime = 0.f;
    dirction = 1;
    // Starting at -15 lets the first second at +60 carry the object to about +45, and the next
    // second brings it back.
    transform().Rotate(0, -15.f, 0);
}

void PhoneShake::Update() {
    const float dt = engine::Time::deltaTime();
    shakeTime += dt;
    if (shakeTime > 1.f) {
        shakeTime = 0.f;
        dirction = -dirction;
    }
    transform().Rotate(0, static_cast<float>(dirction) * 60.f * dt, 0);
}

void ArchiveAnimation::FixedUpdate() {
    if (minAng == maxAng || accele == 0.f) return;
    if (!isStart) {
        currentAng = maxAng;
        isStart = true;
    }
    const float dt = engine::Time::deltaTime();
    const float mid = (maxAng + minAng) / 2.f;
    const float step = speed * dt;
    if (!reverse) {
        currentAng -= step;
        // Gains speed up to the midpoint and loses it beyond. With limits -10 and 10 and accele
        // 60, speed peaks near 35 degrees a second at 0.
        if (currentAng > mid) {
            speed += accele * dt;
        } else {
            speed -= accele * dt;
            // Whichever comes first ends the swing; snapping to the limit keeps step errors from
            // adding up over many swings.
            if (speed <= 0.f || currentAng <= minAng) {
                currentAng = minAng;
                speed = 0.f;
                reverse = !reverse;
            }
        }
    } else {
        currentAng += step;
        if (currentAng <= mid) {
            speed += accele * dt;
        } else {
            speed -= accele * dt;
            if (speed <= 0.f || currentAng >= maxAng) {
                currentAng = maxAng;
                speed = 0.f;
                reverse = !reverse;
            }
        }
    }
    transform().SetLocalEulerAngles({0, 0, currentAng});
}
