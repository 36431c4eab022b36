// The rigid-body world under the physics components: bodies made of spheres, boxes and triangle meshes, a layer
// collision matrix, one simulation step at a time, contact and trigger tracking between steps, and ray casts.
// Only engine/physics uses it directly; game code talks to Rigidbody, the colliders and Physics.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics {

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    friend bool operator==(const Quat&, const Quat&) = default;
};

// Position and rotation of a body's origin (not its centre of mass), in world space.
struct Pose {
    Vec3 position;
    Quat rotation;
    friend bool operator==(const Pose&, const Pose&) = default;
};

// How two surfaces' values mix at a contact. When the two sides ask for different rules, the later one in this list
// wins, so a Multiply surface with friction 0 gives a frictionless contact against anything short of Maximum.
enum class Combine : std::uint8_t { Average, Minimum, Multiply, Maximum };

struct Surface {
    float friction = 0.6f;   // dynamic friction coefficient, 0 = ice
    float bounciness = 0.f;  // restitution, 0..1
    Combine frictionCombine = Combine::Multiply;
    Combine bounceCombine = Combine::Average;
    friend bool operator==(const Surface&, const Surface&) = default;
};

// Triangle soup: every three entries of `triangles` index `vertices`. Shared between shapes that use the same mesh.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

enum class ShapeKind : std::uint8_t { Sphere, Box, Mesh };

// One collider's shape, already in world scale, placed relative to the body's origin.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    Pose local;                                // relative to the body's origin, metres
    float radius = 0.5f;                       // sphere
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};        // box
    std::shared_ptr<const TriangleMesh> mesh;  // mesh
    Vec3 meshScale{1.f, 1.f, 1.f};             // mesh vertices are multiplied by this
    bool isTrigger = false;                    // overlaps are reported, nothing is pushed
    // A sphere that rolls on the ground (a wheel): instead of touching things it holds its simulated body up on the
    // static surfaces its layer meets, found by a ray along gravity from its centre. It meets nothing else, reports
    // no contacts and is not seen by rays; on a body that is not simulated it does nothing.
    bool groundRay = false;
    int layer = 0;  // 0..31
    Surface surface;
    std::uint64_t user = 0;  // the owner's tag for this shape, handed back in events and hits
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

enum class BodyKind : std::uint8_t {
    Static,     // never moves by itself; may be moved by hand
    Kinematic,  // moved by hand only, pushes dynamic bodies, gets no pushes back
    Dynamic,    // simulated
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    Pose pose;
    float mass = 1.f;  // kilograms, dynamic bodies only
    bool useGravity = true;
    Vec3 linearFactor{1.f, 1.f, 1.f};   // 0 on an axis locks movement along that world axis
    Vec3 angularFactor{1.f, 1.f, 1.f};  // 0 on an axis locks rotation about that world axis
    float maxAngularVelocity = 7.f;     // radians per second; 0 means the simulation never turns the body
    float linearDamping = 0.f;          // fraction of the velocity lost per second, 0..1
    float angularDamping = 0.f;
    std::optional<Vec3> centreOfMass;  // relative to the origin; computed from the shapes when empty
    // A kinematic body meets only simulated bodies, unless this is set: it then also reports touching static
    // bodies and other kinematic bodies (contacts only, nobody is pushed).
    bool kinematicContacts = false;
    std::vector<ShapeDesc> shapes;
};

// Names a body for as long as it exists; ids are never reused within a world. 0 is "no body".
using BodyId = std::uint32_t;

// One side of a touching pair: the body and the index of its shape in the BodyDesc.
struct PairSide {
    BodyId body = 0;
    int shape = 0;
    std::uint64_t user = 0;  // the shape's tag
};

struct ContactPointData {
    Vec3 point;              // world, between the two surfaces
    Vec3 normal;             // world, unit, pointing from side b towards side a
    float separation = 0.f;  // negative while the shapes overlap
    int shapeA = 0, shapeB = 0;
    std::uint64_t userA = 0, userB = 0;  // the two shapes' tags
};

enum class PairPhase : std::uint8_t { Enter, Stay, Exit };

// A change (or continuation) of touch between two bodies, reported once per step per pair.
struct PairEvent {
    PairPhase phase = PairPhase::Enter;
    bool trigger = false;                  // at least one side is a trigger shape
    PairSide a, b;                         // the shapes of the first contact point (or of the last step's, on Exit)
    std::vector<ContactPointData> points;  // empty for Exit
    Vec3 relativeVelocity;                 // velocity of a minus velocity of b
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.f;
    PairSide hit;
};

// Where the time of the steps went, in seconds summed over every step since the world was made: our own work around
// Bullet's step (limits, triggers, events), Bullet's collision pass, its solver, and the rest of its step (motion,
// islands, sleeping).
struct StepSplit {
    long steps = 0;
    double ours = 0.0, collision = 0.0, solver = 0.0, bulletOther = 0.0;
    double Total() const { return ours + collision + solver + bulletOther; }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. AddBody never fails; shapes that cannot be built (an empty mesh, a mesh on a dynamic body) are left out
    // and logged. RemoveBody forgets the body's pairs without reporting exits.
    BodyId AddBody(const BodyDesc& desc);
    void RemoveBody(BodyId body);
    bool HasBody(BodyId body) const;
    // Replaces the body's shapes, keeping its pose, velocities and pairs (pairs that no longer touch exit).
    void SetShapes(BodyId body, const std::vector<ShapeDesc>& shapes);
    // SetShapes for shapes that differ from the body's only in their places (`local`), with the same outcome: the
    // rest is taken as it is instead of compared.
    void MoveShapes(BodyId body, const std::vector<ShapeDesc>& shapes);
    const BodyDesc* Desc(BodyId body) const;

    // Pose of the body's origin. SetPose moves the body there at once (velocities kept, a sleeping body wakes).
    Pose GetPose(BodyId body) const;
    void SetPose(BodyId body, const Pose& pose);

    // Velocities, world space, metres and radians per second. Writes to static or kinematic bodies are ignored;
    // a non-zero write wakes a sleeping body.
    Vec3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, Vec3 velocity);
    Vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vec3 velocity);
    Vec3 GetPointVelocity(BodyId body, Vec3 worldPoint) const;

    void SetKind(BodyId body, BodyKind kind);            // between Kinematic and Dynamic; Static bodies stay static
    void SetKinematicContacts(BodyId body, bool value);  // see BodyDesc::kinematicContacts
    void SetMass(BodyId body, float mass);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetFactors(BodyId body, Vec3 linearFactor, Vec3 angularFactor);
    void SetMaxAngularVelocity(BodyId body, float radiansPerSecond);
    void SetDamping(BodyId body, float linear, float angular);
    void SetCentreOfMass(BodyId body, std::optional<Vec3> local);
    Vec3 GetCentreOfMass(BodyId body) const;  // relative to the origin

    void Sleep(BodyId body);  // velocities zeroed, the body rests until something touches or moves it
    void WakeUp(BodyId body);
    bool IsSleeping(BodyId body) const;

    // World settings.
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);  // layers outside 0..31 are logged and ignored
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // One simulation step of dt seconds (nothing happens for dt <= 0), then the pair events of that step.
    void Step(float dt);
    // True when a step could neither move a body nor report a pair: nothing is simulated, no kinematic body asks
    // for contacts, no trigger is on a layer the moving bodies meet (nor on a moving body) and no pair touches.
    bool MeetsNothing() const;
    const std::vector<PairEvent>& Events() const;
    const StepSplit& Split() const;

    // The nearest hit along the ray within maxDistance (capped at 10 km) on the layers in layerMask. A zero
    // direction or a maxDistance <= 0 hits nothing. Both faces of a triangle mesh are hit; the normal faces the ray.
    std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                  bool hitTriggers) const;
    // Whether that ray hits anything, for callers that want no more than that.
    bool RaycastHits(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers) const;

    // Centre and half size of the body's world bounding box over its solid (non-trigger) shapes.
    bool GetBounds(BodyId body, Vec3& centre, Vec3& halfSize) const;

private:
    // Builds the body's Bullet side again from these shapes, keeping its pose, velocities and pairs.
    void Rebuild(BodyId body, const std::vector<ShapeDesc>& shapes);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine::physics
