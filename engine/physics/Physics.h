// Physics: the game's calls on the physics world: install it on the engine, cast rays by layer mask, and set which
// layers collide. Everything works headless.
//
// Lifecycle: Physics::Install(engine) once after making the Engine (the app and the tests do) -> IgnoreLayerCollision
// and the rest -> the world goes with the Engine. Without an installed world ray casts hit nothing and settings
// are logged and dropped.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;         // world
    Vector3 normal;        // world, unit, facing the ray
    float distance = 0.f;  // metres from the ray's origin
    Ref<Collider> colliderRef;

    Collider* collider() const { return colliderRef.Get(); }
    // The collider's body (null for static scenery) and its object's transform.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    // Gives the engine its physics world: one simulation step per fixed step (none at time scale 0), right after
    // every FixedUpdate, then the contact and trigger callbacks.
    static void Install(Engine& engine);
    static bool installed();

    // The nearest collider along the ray on the layers in layerMask (bit n = layer n), within maxDistance metres
    // (capped at 10 km). The direction need not be unit length; a zero direction hits nothing. Colliders added or
    // changed since the last step are seen; poses moved by hand since then are seen after SyncTransforms().
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);

    // Whether colliders on the two layers (0..31) touch at all. All pairs touch at first.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Metres per second squared; default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    // Whether ray casts hit trigger colliders; default true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Brings the world up to date with every Transform now, instead of at the next step.
    static void SyncTransforms();
};

}  // namespace engine
