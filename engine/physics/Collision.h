// What OnCollisionEnter / Stay / Exit receive: the other side of a touch and the contact points of this step.
// The pointers are valid for the callback only; keep Ref<T> to anything needed later.
#pragma once

#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;                     // world, between the two surfaces
    Vector3 normal;                    // world, unit, pointing from the other collider towards this one
    float separation = 0.f;            // metres, negative while overlapping
    Collider* thisCollider = nullptr;  // which of this body's colliders touches
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other side's collider (of the first contact point)
    Rigidbody* rigidbody = nullptr;    // the other side's body, null for static scenery
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when static
    Transform* transform = nullptr;
    Vector3 relativeVelocity;            // this side's velocity minus the other's
    std::vector<ContactPoint> contacts;  // empty on OnCollisionExit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
