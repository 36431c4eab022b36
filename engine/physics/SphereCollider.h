// SphereCollider: a ball around a centre given in the object's own space (the car's wheels).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    // Metres in the object's own space, before world scale; the largest world-scale axis multiplies it. Negative
    // values count as their size; 0 gives a point-sized ball.
    float radius() const { return radiusValue; }
    void SetRadius(float value);
    const Vector3& center() const { return centerValue; }
    void SetCenter(const Vector3& value);
    // A wheel: the ball holds its Rigidbody up on the static ground below it (by a ray along gravity) and touches
    // nothing else; it reports no contacts and rays pass through it. Far cheaper than a full contact per step.
    bool groundRay() const { return groundRayValue; }
    void SetGroundRay(bool value);

protected:
    bool DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const override;

private:
    float radiusValue = 0.5f;
    Vector3 centerValue;
    bool groundRayValue = false;
};

}  // namespace engine
