// Rigidbody: makes its object move under the physics world. The colliders on the object and below it (down to the
// next Rigidbody) form its shape. The race writes the velocity itself every step; the world then resolves contacts
// and writes the resulting pose back into the object's Transform after each physics step.
//
// Lifecycle: AddComponent<Rigidbody>() -> set mass, constraints ... -> the body joins the world at the next physics
// step (values set before that are kept and applied then) -> destroying or deactivating the object takes it out.
// Setting the Transform's position or rotation by hand moves the body there at the next step (a teleport: the
// velocity is kept).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class PhysicsSystem;

// Bits that lock movement along, or rotation about, world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Kilograms; values <= 0 are refused (logged). Default 1.
    float mass() const { return massValue; }
    void SetMass(float kilograms);
    // Linear and angular drag, 0 = none (per second). Defaults 0 and 0.05.
    float drag() const { return dragValue; }
    void SetDrag(float value);
    float angularDrag() const { return angularDragValue; }
    void SetAngularDrag(float value);

    // World velocity, metres per second. Writing it wakes a sleeping body (unless the value is zero); writes to a
    // kinematic body are ignored.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    // World angular velocity, radians per second, capped at maxAngularVelocity.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // Velocity of the body at a world point (linear plus the spin about the centre of mass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    // A kinematic body is moved only through its Transform; it pushes simulated bodies and is not pushed back.
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    // A kinematic body normally meets only simulated bodies; with this on it also reports touching static and
    // other kinematic bodies (a replayed car hitting a wall), though nothing is pushed. Default off.
    bool kinematicContacts() const { return kinematicTouches; }
    void SetKinematicContacts(bool value);
    RigidbodyConstraints constraints() const { return constraintBits; }
    void SetConstraints(RigidbodyConstraints value);
    // Radians per second; 0 means the physics never turns this body (its rotation changes only by hand). Default 7.
    float maxAngularVelocity() const { return maxSpin; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass relative to the object, in its unscaled axes: computed from the colliders (by volume) unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose in the physics world (the Transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;

    // Sleep: velocities become zero and the body rests until touched, moved, or given a velocity.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void PushDynamics();

    float massValue = 1.f;
    float dragValue = 0.f;
    float angularDragValue = 0.05f;
    bool gravity = true;
    bool kinematic = false;
    bool kinematicTouches = false;
    RigidbodyConstraints constraintBits = RigidbodyConstraints::None;
    float maxSpin = 7.f;
    std::optional<Vector3> centreOverride;
    // Kept while the body is not in the world (before its first step, or while its object is inactive).
    Vector3 pendingVelocity;
    Vector3 pendingSpin;
    bool pendingSleep = false;
    std::uint32_t body = 0;  // the world's id, 0 while not in the world
};

}  // namespace engine
