// Collider: the base of the shapes that make an object solid (or a trigger) to the physics world. A collider on an
// object with a Rigidbody, or below one in the tree, moves with the nearest such body as one compound shape; a
// collider with no Rigidbody above it is static. World scale applies: a sphere's radius grows with the largest
// axis of the object's world scale, a box's size and a mesh's vertices axis by axis.
//
// Lifecycle: AddComponent<SphereCollider / BoxCollider / MeshCollider>() -> set the shape -> the collider joins the
// world at the next physics step or ray cast; disabling it, deactivating or destroying its object takes it out.
// Reparenting, layer and scale changes are picked up at the next physics step.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
namespace physics {
struct ShapeDesc;
}

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter / OnTriggerExit for overlaps and pushes nothing.
    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);

    // The surface; null means the default (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& material() const { return surface; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> value);

    // The Rigidbody this collider moves with (on its object or the nearest ancestor), or null for a static one.
    Rigidbody* attachedRigidbody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Tells the physics world that the shape changed.
    void Changed();
    // Fills in the kind and size of the shape, scaled by the object's world scale, and its centre in the object's
    // own (unscaled) space. Answers false when the collider has nothing to add.
    virtual bool DescribeShape(physics::ShapeDesc& shape, Vector3& centre, const Vector3& worldScale) const = 0;

private:
    friend class PhysicsSystem;
    bool trigger = false;
    std::shared_ptr<PhysicMaterial> surface;
    std::uint64_t serial = 0;  // our tag in the physics world; 0 until registered
    std::uint64_t edits = 0;   // goes up with every change of what the shape is made from
};

}  // namespace engine
