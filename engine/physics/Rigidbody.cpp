/*
 * Keeps a body's settings in the component and passes them on to the physics world while the body
 * is in it. WorldOf picks the path: with a world, calls go there by body id; without one, they use
 * the component's own fields or the Transform. Settings such as mass are stored either way, while
 * velocity, spin and sleep are written only to the world once the body is there. Awake registers
 * the component and the destructor withdraws it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

physics::Vec3 ToP(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromP(const physics::Vec3& v) {
    return {v.x, v.y, v.z};
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The world, when this body is in it.
physics::PhysicsWorld* WorldOf(std::uint32_t body) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && body != 0 ? &s->world() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // Awake handed out this raw pointer, so it must be withdrawn before the object is gone.
    PhysicsSystem::Unregister(this);
}

void Rigidbody::Awake() {
    PhysicsSystem::Register(this);
}
void Rigidbody::OnEnable() {
    PhysicsSystem::MarkChanged();
}
void Rigidbody::OnDisable() {
    PhysicsSystem::MarkChanged();
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused too; infinity passes it and needs the
    // second test.
    if (!(kilograms > 0.f) || !std::isfinite(kilograms)) {
        Log("physics: a Rigidbody's mass must be above 0, got " + std::to_string(kilograms));
        return;
    }
    massValue = kilograms;
    if (auto* w = WorldOf(body)) w->SetMass(body, kilograms);
}

void Rigidbody::SetDrag(float value) {
    if (!(value >= 0.f)) return;
    dragValue = value;
    PushDynamics();
}

void Rigidbody::SetAngularDrag(float value) {
    if (!(value >= 0.f)) return;
    angularDragValue = value;
    PushDynamics();
}

void Rigidbody::PushDynamics() {
    // Turns a decay rate per second into the fraction lost in one second, which cannot exceed 1:
    // drag 0 gives 0, drag 0.05 gives about 0.049.
    if (auto* w = WorldOf(body)) w->SetDamping(body, 1.f - std::exp(-dragValue), 1.f - std::exp(-angularDragValue));
}

Vector3 Rigidbody::velocity() const {
    if (auto* w = WorldOf(body)) return FromP(w->GetVelocity(body));
    return pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (kinematic || !Finite(value)) return;
    if (auto* w = WorldOf(body)) {
        w->SetVelocity(body, ToP(value));
        return;
    }
    pendingVelocity = value;
    // A stored velocity cancels a stored sleep, but zero leaves the body asleep.
    if (value != Vector3::zero()) pendingSleep = false;
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* w = WorldOf(body)) return FromP(w->GetAngularVelocity(body));
    return pendingSpin;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (kinematic || !Finite(value)) return;
    if (auto* w = WorldOf(body)) {
        w->SetAngularVelocity(body, ToP(value));
        return;
    }
    // The cap shortens the vector and keeps its axis: with a cap of 7, (0, 10, 0) becomes (0, 7,
    // 0).
    pendingSpin = maxSpin == 0.f ? Vector3::zero() : Vector3::ClampMagnitude(value, maxSpin);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (auto* w = WorldOf(body)) return FromP(w->GetPointVelocity(body, ToP(worldPoint)));
    // Spin (0, 2, 0) at a point 1 along x from the centre of mass adds (0, 0, -2).
    return pendingVelocity + Vector3::Cross(pendingSpin, worldPoint - worldCenterOfMass());
}

void Rigidbody::SetUseGravity(bool value) {
    gravity = value;
    if (auto* w = WorldOf(body)) w->SetUseGravity(body, value);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    if (auto* w = WorldOf(body)) w->SetKind(body, value ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic);
    // Otherwise velocity() would still report the old motion of a kinematic body outside the
    // world.
    if (value) pendingVelocity = pendingSpin = Vector3::zero();
}

void Rigidbody::SetKinematicContacts(bool value) {
    kinematicTouches = value;
    if (auto* w = WorldOf(body)) w->SetKinematicContacts(body, value);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraintBits = value;
    auto* w = WorldOf(body);
    if (!w) return;
    // A factor of 0 locks an axis and 1 leaves it free: FreezePositionY | FreezeRotationX gives
    // linear (1, 0, 1) and angular (0, 1, 1).
    auto lock = [&](RigidbodyConstraints bit) { return HasConstraint(value, bit) ? 0.f : 1.f; };
    w->SetFactors(body,
                  {lock(RigidbodyConstraints::FreezePositionX), lock(RigidbodyConstraints::FreezePositionY),
                   lock(RigidbodyConstraints::FreezePositionZ)},
                  {lock(RigidbodyConstraints::FreezeRotationX), lock(RigidbodyConstraints::FreezeRotationY),
                   lock(RigidbodyConstraints::FreezeRotationZ)});
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (!(radiansPerSecond >= 0.f)) return;
    maxSpin = radiansPerSecond;
    if (auto* w = WorldOf(body)) w->SetMaxAngularVelocity(body, radiansPerSecond);
}

Vector3 Rigidbody::centerOfMass() const {
    // A centre set by hand wins even over the world's; with neither, the object's origin stands
    // in.
    if (centreOverride) return *centreOverride;
    if (auto* w = WorldOf(body)) return FromP(w->GetCentreOfMass(body));
    return Vector3::zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    centreOverride = local;
    if (auto* w = WorldOf(body)) w->SetCentreOfMass(body, ToP(local));
}

void Rigidbody::ResetCenterOfMass() {
    centreOverride.reset();
    if (auto* w = WorldOf(body)) w->SetCentreOfMass(body, std::nullopt);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Scale is left out on purpose, because the local centre is in unscaled axes.
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    if (auto* w = WorldOf(body)) return FromP(w->GetPose(body).position);
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (auto* w = WorldOf(body)) {
        const physics::Quat q = w->GetPose(body).rotation;
        return {q.x, q.y, q.z, q.w};
    }
    return transform().rotation();
}

void Rigidbody::Sleep() {
    if (auto* w = WorldOf(body)) {
        w->Sleep(body);
        return;
    }
    // Sleeping discards the stored motion, so a later WakeUp does not bring it back.
    pendingVelocity = pendingSpin = Vector3::zero();
    pendingSleep = true;
}

void Rigidbody::WakeUp() {
    if (auto* w = WorldOf(body)) {
        w->WakeUp(body);
        return;
    }
    pendingSleep = false;
}

bool Rigidbody::IsSleeping() const {
    if (auto* w = WorldOf(body)) return w->IsSleeping(body);
    return pendingSleep;
}

}  // namespace engine
