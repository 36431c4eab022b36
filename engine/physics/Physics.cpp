/*
 * Forwards the game's static physics calls to the current PhysicsSystem, looked up afresh on each
 * call, and converts between the engine's vectors and the world's. Without a system, queries
 * return a fallback value, while most setters log the call and drop it. Ray casts first let the
 * system take in flagged changes, then ask its world.
 */
#include "engine/physics/Physics.h"

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

PhysicsSystem* SystemOr(const char* call) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) Log(std::string("physics: ") + call + " before Physics::Install; ignored");
    return s;
}

// The world's answer, the world brought up to date with the Transforms first.
std::optional<physics::RayHit> Cast(PhysicsSystem& s, const Vector3& origin, const Vector3& direction,
                                    float maxDistance, int layerMask) {
    s.SyncIfChanged();
    // The cast to unsigned keeps the mask's bits: -1 becomes 0xFFFFFFFF, every layer, and the
    // default ~4 becomes 0xFFFFFFFB, all but layer 2.
    return s.world().Raycast({origin.x, origin.y, origin.z}, {direction.x, direction.y, direction.z}, maxDistance,
                             static_cast<std::uint32_t>(layerMask), s.queriesHitTriggers);
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    // Looked up at each call and not stored with the hit, so a collider gone since the cast gives
    // null here.
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}

void Physics::Install(Engine& engine) {
    // The system's constructor makes itself the current one, which is how the calls below find it;
    // the engine owns it from here.
    engine.SetPhysics(std::make_unique<PhysicsSystem>());
}

bool Physics::installed() {
    return PhysicsSystem::Current() != nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) return false;
    const auto found = Cast(*s, origin, direction, maxDistance, layerMask);
    // On a miss the caller's hit keeps whatever it held before, so its fields mean something only
    // after a true result.
    if (!found) return false;
    hit.point = {found->point.x, found->point.y, found->point.z};
    hit.normal = {found->normal.x, found->normal.y, found->normal.z};
    hit.distance = found->distance;
    // The world knows a collider only by the tag put in its shape's user value; the system turns
    // that back into the collider.
    hit.colliderRef = s->ColliderByTag(found->hit.user);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    // Only whether something is hit: no hit to fill, no collider to look up.
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) return false;
    s->SyncIfChanged();
    return s->world().RaycastHits({origin.x, origin.y, origin.z}, {direction.x, direction.y, direction.z}, maxDistance,
                                  static_cast<std::uint32_t>(layerMask), s->queriesHitTriggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = SystemOr("IgnoreLayerCollision")) s->world().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->world().GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s) return {0.f, -9.81f, 0.f};
    const auto g = s->world().Gravity();
    return {g.x, g.y, g.z};
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsSystem* s = SystemOr("SetGravity")) s->world().SetGravity({value.x, value.y, value.z});
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Current();
    // True without a system, matching the documented default.
    return !s || s->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsSystem* s = SystemOr("SetQueriesHitTriggers")) s->queriesHitTriggers = value;
}

void Physics::SyncTransforms() {
    // Unlike the ray casts' SyncIfChanged, this runs the sync unconditionally, so poses set by
    // hand reach the world too.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Sync();
}

}  // namespace engine
