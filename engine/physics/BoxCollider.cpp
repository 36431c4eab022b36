/*
 * Keeps a box's size and centre, refusing non-finite values, and turns them into the half extents
 * that describe its physics shape.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void BoxCollider::SetSize(const Vector3& value) {
    // One NaN or infinite component rejects the whole vector: the old size stays and Changed() is
    // not called.
    if (!Finite(value)) return;
    sizeValue = value;
    Changed();
}

void BoxCollider::SetCenter(const Vector3& value) {
    if (!Finite(value)) return;
    centerValue = value;
    Changed();
}

bool BoxCollider::DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const {
    shape.kind = physics::ShapeKind::Box;
    // A mirrored scale still gives positive extents: edge 2 at scale -3 becomes |0.5 * 2 * -3| =
    // 3.
    shape.halfExtents = {std::fabs(0.5f * sizeValue.x * worldScale.x), std::fabs(0.5f * sizeValue.y * worldScale.y),
                         std::fabs(0.5f * sizeValue.z * worldScale.z)};
    centre = centerValue;
    return true;
}

}  // namespace engine
