/*
 * Turns one-finger touches into yaw and pitch and puts the camera on a sphere round the world
 * origin. Update changes the angles only; LateUpdate then brings them into range and writes the
 * transform, and does so only while lookCar is set. A drag also fills a ring of past points, and
 * the speed read from it at release feeds a yaw spin that decays frame by frame.
 */
#include "frontend/common/CarShow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace frontend {

void CarShow::Start() {
    engine::Transform& t = transform();
    originPosition = t.position();
    orginAngel = t.eulerAngles();
    x = orginAngel.y;
    // A pitch above 180 is read as its negative equal: 350 becomes -10, so Ymax comes out as 15
    // and not 375.
    y = orginAngel.x > 180.f ? orginAngel.x - 360.f : orginAngel.x;
    z = orginAngel.z;
    Ymin = 10.f;
    Ymax = y + 25.f;
    distance = originDistance = originPosition.magnitude();
    if (!showCamera.Get()) showCamera = GetComponent<engine::Camera>();
}

float CarShow::WrapYaw(float yaw) {
    // Takes off a single turn: 370 becomes 10, but 730 only 370.
    if (yaw > 360.f) return yaw - 360.f;
    if (yaw < -360.f) return yaw + 360.f;
    return yaw;
}

void CarShow::AddHistory(engine::Vector2 point, float time) {
    mLastTouch = (mLastTouch + 1) % NUM_PAST;
    prePosition[static_cast<std::size_t>(mLastTouch)] = point;
    preTime[static_cast<std::size_t>(mLastTouch)] = time;
}

engine::Vector2 CarShow::ReleaseSpeed() const {
    // A negative time marks a slot that was never filled.
    const float newest = preTime[static_cast<std::size_t>(mLastTouch)];
    if (newest < 0.f) return {};
    int oldest = -1;
    for (int k = 1; k < NUM_PAST; ++k) {
        // Adding NUM_PAST keeps the index from going negative: from slot 1, three steps back is (1
        // - 3 + 5) % 5 = 3.
        const int slot = (mLastTouch - k + NUM_PAST) % NUM_PAST;
        const float t = preTime[static_cast<std::size_t>(slot)];
        // The walk goes from new to old, so the first empty or too old slot ends it and `oldest`
        // keeps the last good one.
        if (t < 0.f || t < newest - LONGEST_PAST_TIME) break;
        oldest = slot;
    }
    if (oldest < 0) return {};
    const float dt = newest - preTime[static_cast<std::size_t>(oldest)];
    if (dt <= 0.f) return {};
    const engine::Vector2 d = prePosition[static_cast<std::size_t>(mLastTouch)] -
                              prePosition[static_cast<std::size_t>(oldest)];
    return {d.x / dt, d.y / dt};
}

void CarShow::Drag(engine::Vector2 delta, engine::Vector2 point) {
    AddHistory(point, engine::Time::time());
    x += delta.x * 0.1f;
    y -= delta.y * 0.1f;
}

void CarShow::Update() {
    if (inputEnabled && engine::Input::touchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began) {
            // Only a touch on something in view takes the camera.
            if (engine::Camera* cam = showCamera.Get()) {
                const engine::Vector3 nearPoint =
                    cam->ScreenToWorldPoint({t.position.x, t.position.y, cam->nearClipPlane});
                const engine::Vector3 dir = (nearPoint - cam->transform().position()).normalized();
                if (engine::Physics::installed() &&
                    engine::Physics::Raycast(nearPoint, dir, cam->farClipPlane - cam->nearClipPlane, cam->cullingMask))
                    fingerId = t.fingerId;
            }
        } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
            const engine::Vector2 v = ReleaseSpeed();
            // Used as degrees per frame: 2000 pixels a second gives 2, and below 100 the spin
            // never starts.
            cancelVelocity = {v.x * 0.001f, v.y * 0.001f};
            fingerId = -1;
        } else if (fingerId >= 0) {
            Drag(t.deltaPosition, t.position);
        }
    }
    if (fingerId < 0) {
        if (std::fabs(cancelVelocity.x) > 0.1f) {
            cancelVelocity.x *= 0.98f;
            x += cancelVelocity.x;
        }
    }
    distance = std::clamp(distance, originDistance - 1.f, originDistance + 1.f);
}

void CarShow::Place() {
    x = WrapYaw(x);
    y = std::clamp(y, Ymin, Ymax);
    distance = std::clamp(distance, originDistance - 1.f, originDistance + 1.f);
    const engine::Quaternion rotation = engine::Quaternion::Euler(y, x, z);
    transform().SetRotation(rotation);
    // The offset runs back along the camera's own forward axis, so the camera faces the origin at
    // every angle.
    transform().SetPosition(rotation * engine::Vector3(0.f, 0.f, -distance));
}

void CarShow::LateUpdate() {
    if (!lookCar.Get()) return;
    Place();
}

}  // namespace frontend
