/*
 * Stores a ball's radius, centre and ground-ray flag, and calls Changed() after each accepted
 * write. DescribeShape then turns them into a shape description for a given world scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
}  // namespace

void SphereCollider::SetRadius(float value) {
    if (!std::isfinite(value)) return;
    radiusValue = value;
    Changed();
}

void SphereCollider::SetCenter(const Vector3& value) {
    if (!Finite(value)) return;
    centerValue = value;
    Changed();
}

void SphereCollider::SetGroundRay(bool value) {
    // Setting the same value again skips Changed().
    if (groundRayValue == value) return;
    groundRayValue = value;
    Changed();
}

bool SphereCollider::DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const {
    shape.kind = physics::ShapeKind::Sphere;
    // The ball stays round under uneven scale: radius -0.5 at scale (1, -2, 1) gives 1.
    shape.radius = std::fabs(radiusValue) * MaxAbs(worldScale);
    shape.groundRay = groundRayValue;
    // Unlike the radius, the centre is handed out unscaled.
    centre = centerValue;
    return true;
}

}  // namespace engine
