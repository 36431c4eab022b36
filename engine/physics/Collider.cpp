/*
 * Ties a collider's lifetime to PhysicsSystem: Awake registers it and the destructor unregisters
 * it. Enabling or disabling just marks the world changed, while the setters go through Changed,
 * which also raises the edit count.
 */
#include "engine/physics/Collider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    PhysicsSystem::Unregister(this);
}

void Collider::Awake() {
    PhysicsSystem::Register(this);
}
void Collider::OnEnable() {
    PhysicsSystem::MarkChanged();
}
void Collider::OnDisable() {
    PhysicsSystem::MarkChanged();
}

void Collider::Changed() {
    ++edits;
    PhysicsSystem::MarkChanged();
}

void Collider::SetIsTrigger(bool value) {
    trigger = value;
    Changed();
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> value) {
    surface = std::move(value);
    Changed();
}

// Looked up afresh on every call, so the answer follows reparenting.
Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

}  // namespace engine
