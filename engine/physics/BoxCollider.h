// BoxCollider: a box aligned with its object, around a centre given in the object's own space (car bodies, gates).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the object's own space, before world scale. A zero edge makes a flat box.
    const Vector3& size() const { return sizeValue; }
    void SetSize(const Vector3& value);
    const Vector3& center() const { return centerValue; }
    void SetCenter(const Vector3& value);

protected:
    bool DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const override;

private:
    Vector3 sizeValue = Vector3::one();
    Vector3 centerValue;
};

}  // namespace engine
