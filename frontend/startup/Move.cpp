/*
 * Keeps an orbit as yaw, pitch and distance, which touches change and the late step turns into a
 * pose. Start seeds the angles from the transform's own rotation. Update only edits the numbers;
 * LateUpdate limits the pitch and places the transform from them.
 */
#include "frontend/startup/Move.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace frontend {
namespace {

// How much of a pixel's movement one unit of a pointer axis is.
constexpr float PIXELS_PER_AXIS_UNIT = 10.f;
// The per-frame factor the drag's speeds are scaled by.
constexpr float DRAG_FACTOR = 0.02f;

bool Moved(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Moved;
}

}  // namespace

void Move::Start() {
    const engine::Vector3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    // Added to the constraints already set, so physics does not turn the body against the orbit.
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotation);
}

engine::Vector2 Move::PointerAxes() {
    if (engine::Input::touchCount() < 1) return {};
    const engine::Vector2 d = engine::Input::GetTouch(0).deltaPosition;
    return {d.x / PIXELS_PER_AXIS_UNIT, d.y / PIXELS_PER_AXIS_UNIT};
}

void Move::Update() {
    const int fingers = engine::Input::touchCount();
    if (fingers == 1) {
        if (!Moved(engine::Input::GetTouch(0))) return;
        const engine::Vector2 axes = PointerAxes();
        // A 10 pixel drag is one axis unit: 1 * 250 * 0.02 turns the yaw by 5 degrees, and the
        // same drag upward lowers the pitch by 2.4.
        x += axes.x * xSpeed * DRAG_FACTOR;
        y -= axes.y * ySpeed * DRAG_FACTOR;
        return;
    }
    if (fingers < 2) return;
    const engine::Touch first = engine::Input::GetTouch(0), second = engine::Input::GetTouch(1);
    if (!Moved(first) && !Moved(second)) return;
    if (isEnlarge(oldPosition1, oldPosition2, first.position, second.position)) {
        if (distance > DISTANCE_MIN) distance -= ZOOM_STEP;
    } else if (distance < DISTANCE_MAX) {
        distance += ZOOM_STEP;
    }
    oldPosition1 = first.position;
    oldPosition2 = second.position;
}

void Move::LateUpdate() {
    engine::Transform* around = target.Get();
    if (around == nullptr) return;
    // The limited pitch is stored back, so a drag past the limit does not pile up: 85 becomes 80,
    // and dragging back acts at once.
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    const engine::Quaternion rotation = engine::Quaternion::Euler(y, x, 0.f);
    transform().SetRotation(rotation);
    transform().SetPosition(rotation * engine::Vector3(0.f, 0.f, -distance) + around->position());
}

bool Move::isEnlarge(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2) {
    return (nP1 - nP2).magnitude() > (oP1 - oP2).magnitude();
}

float Move::ClampAngle(float angle, float min, float max) {
    // Only one turn is taken off: 400 becomes 40, but 800 becomes 440 and ends at max.
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

}  // namespace frontend
