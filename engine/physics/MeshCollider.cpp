/*
 * Keeps a collider's triangles behind a shared pointer to a const mesh and describes them to the
 * physics world as a mesh shape, with the world scale passed beside the vertices and not
 * multiplied into them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    auto m = std::make_shared<physics::TriangleMesh>();
    m->vertices.reserve(vertices.size());
    for (const Vector3& v : vertices) m->vertices.push_back({v.x, v.y, v.z});
    m->triangles = triangles;
    // Colliders sharing the earlier mesh keep it, since only this one's pointer is replaced.
    mesh = std::move(m);
    Changed();
}

void MeshCollider::ShareMesh(const MeshCollider& other) {
    mesh = other.mesh;
    Changed();
}

std::size_t MeshCollider::triangleCount() const {
    return mesh ? mesh->triangles.size() / 3 : 0;
}

bool MeshCollider::DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const {
    if (!mesh) return false;
    shape.kind = physics::ShapeKind::Mesh;
    shape.mesh = mesh;
    shape.meshScale = {worldScale.x, worldScale.y, worldScale.z};
    centre = Vector3::zero();
    return true;
}

}  // namespace engine
