/*
 * Moves a target's local height along a sine wave; each frame offsets the place recorded on
 * enabling, not the current one, so the shake cannot drift, and disabling restores that place.
 */
#include "racepresentation/camera/CamShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ringroad::racepresentation::camera {

void CamShake::Awake() {
    if (!target) target = &transform();
}

void CamShake::OnEnable() {
    if (target) origin = target->localPosition();
}

void CamShake::OnDisable() {
    if (target) target->SetLocalPosition(origin);
}

void CamShake::Update() {
    Advance(engine::Time::deltaTime());
}

void CamShake::Advance(float dt) {
    phase += SPEED * dt;
    if (target) target->SetLocalPosition(origin + engine::Vector3(0.f, AMPLITUDE * std::sin(phase), 0.f));
}

}  // namespace ringroad::racepresentation::camera
