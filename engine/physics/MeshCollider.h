// MeshCollider: a triangle mesh in the object's own space, for the road, the walls and other fixed scenery. A mesh
// only collides while static or on a kinematic body; on a simulated body it is left out (logged).
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

namespace physics {
struct TriangleMesh;
}

class MeshCollider final : public Collider {
public:
    // Every three entries of triangles index vertices. Triangles with an index out of range are left out (logged);
    // a mesh without triangles adds nothing. Both faces of each triangle collide and are hit by rays.
    void SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    // Uses the same mesh as another collider (no copy).
    void ShareMesh(const MeshCollider& other);
    std::size_t triangleCount() const;

protected:
    bool DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const override;

private:
    std::shared_ptr<const physics::TriangleMesh> mesh;
};

}  // namespace engine
