// The inside of the physics world, shared by its source files: the records kept per body and per Bullet object, and
// the world's state. Used by engine/physics only.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/BulletAdapters.h"
#include "engine/physics/PhysicsWorld.h"

class btTriangleInfoMap;

namespace engine::physics {

constexpr float MIN_MASS = 1e-4f;

inline bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// sqrtf's answer (the correctly rounded root, so the same bits) without the library call that the errno rules make
// the compiler keep beside the instruction.
inline btScalar Root(btScalar x) {
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
#else
    return std::sqrt(x);
#endif
}

// What btVector3::normalize() leaves, bit for bit: the vector times one over its length (Bullet's own divides
// through the same reciprocal).
inline void Normalize(btVector3& v) {
    v *= btScalar(1) / Root(v.length2());
}

// Whether the pose is exactly the identity (zeros of either sign).
inline bool AtIdentity(const btTransform& pose) {
    const btMatrix3x3& b = pose.getBasis();
    const btVector3& o = pose.getOrigin();
#if defined(__SSE2__)
    // Row by row, four lanes at a time; the rows' and the origin's fourth lanes are left out.
    const __m128 r0 = _mm_cmpeq_ps(_mm_loadu_ps(b[0].m_floats), _mm_setr_ps(1.f, 0.f, 0.f, 0.f));
    const __m128 r1 = _mm_cmpeq_ps(_mm_loadu_ps(b[1].m_floats), _mm_setr_ps(0.f, 1.f, 0.f, 0.f));
    const __m128 r2 = _mm_cmpeq_ps(_mm_loadu_ps(b[2].m_floats), _mm_setr_ps(0.f, 0.f, 1.f, 0.f));
    const __m128 r3 = _mm_cmpeq_ps(_mm_loadu_ps(o.m_floats), _mm_setzero_ps());
    return (_mm_movemask_ps(_mm_and_ps(_mm_and_ps(r0, r1), _mm_and_ps(r2, r3))) & 7) == 7;
#else
    return b[0].x() == 1 && b[0].y() == 0 && b[0].z() == 0 && b[1].x() == 0 && b[1].y() == 1 && b[1].z() == 0 &&
           b[2].x() == 0 && b[2].y() == 0 && b[2].z() == 1 && o.x() == 0 && o.y() == 0 && o.z() == 0;
#endif
}

// The shape's own vertex and index copy, scaled, with the tables Bullet builds over it.
struct MeshStore {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btTriangleInfoMap> edges;
};

struct BodyRec;

// One Bullet collision object: a body's solid part, or one of its trigger shapes.
struct ObjectRec {
    BodyRec* body = nullptr;
    std::uint32_t id = 0;
    int triggerShape = -1;          // index into the body's shapes for a trigger object, -1 for the solid part
    std::uint32_t layerBits = 0;    // layers of the shapes in this object
    std::vector<int> childToShape;  // compound child index -> shape index (solid part)
    btCollisionObject* object = nullptr;
    IndexedMesh* rayMesh = nullptr;  // a static body that is one bare mesh: rays go to its grid directly
    // A static solid's answer to AtIdentity of its pose, kept wherever the pose is set, so rays need not ask.
    bool atIdentity = false;
    std::unique_ptr<btCollisionObject> ownedObject;  // trigger objects and static solids
    bool inWorld = false;
};

struct BodyRec {
    BodyId id = 0;
    BodyDesc desc;  // read through Described() where desc.pose counts
    // SetPose leaves the pose as it was given in desc.pose: what desc has always held is that pose turned into
    // Bullet's matrix and back, which only the rare readers of the description need, so they pay for it.
    bool poseAsGiven = false;
    const BodyDesc& Described() {
        if (poseAsGiven) {
            desc.pose = FromBt(ToBt(desc.pose));
            poseAsGiven = false;
        }
        return desc;
    }
    void SetDescribedPose(const Pose& pose) {
        desc.pose = pose;
        poseAsGiven = false;
    }
    btVector3 com{0, 0, 0};              // centre of mass, relative to the origin
    std::unique_ptr<btRigidBody> rigid;  // kinematic and dynamic bodies
    ObjectRec solid;
    std::vector<std::unique_ptr<ObjectRec>> triggers;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children and roots, deleted after the objects
    std::vector<std::unique_ptr<MeshStore>> meshes;
    std::vector<int> groundRays;  // indices of the ground-ray spheres among the shapes, kept out of Bullet
    btTransform originPose = btTransform::getIdentity();  // static bodies keep their pose here
    bool boundsStale = false;  // placed by hand since Bullet's bounds of it were last updated
    // A moving body's last pose answered and what it was worked out from (its Bullet transform and centre of
    // mass, by their bits), for the turn back from Bullet's matrix.
    struct PoseAnswer {
        btTransform from = btTransform::getIdentity();
        btVector3 com{0, 0, 0};
        Pose pose;
        bool answered = false;
    };
    std::unique_ptr<PoseAnswer> lastPose;  // made on the first question, for moving bodies only

    bool Moves() const { return desc.kind != BodyKind::Static; }
    btTransform OriginTransform() const {
        if (!rigid) return solid.object->getWorldTransform();
        btTransform t = rigid->getWorldTransform();
        t.setOrigin(t * (-com));
        return t;
    }
};

inline ObjectRec* RecOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectRec*>(o->getUserPointer()) : nullptr;
}

inline const ShapeDesc* ShapeOf(const ObjectRec* rec, int index) {
    if (!rec || index < 0 || index >= static_cast<int>(rec->body->desc.shapes.size())) return nullptr;
    return &rec->body->desc.shapes[static_cast<std::size_t>(index)];
}

// Runs for every new or refreshed contact point: smooths contacts on inner mesh edges, stores which of our shapes
// touch in the point's indices, and mixes the two surfaces.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                    const btCollisionObjectWrapper* w1, int partId1, int index1);

// Pairs that can never matter are kept out of the broadphase: parts of one body, and two static bodies.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectRec* a = RecOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectRec* b = RecOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a->body == b->body) return false;
        return a->body->Moves() || b->body->Moves();
    }
};

// Bullet keeps pools of contact caches and pair algorithms, written through when made, so their whole size is
// memory the process holds. A race keeps well under a hundred caches alive; past the pools Bullet allocates one by
// one, so smaller pools cost nothing but a little speed in a much busier world.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsWorld::Impl {
    // Checked for every pair the broadphase keeps, every step, so matrix and kind changes apply at once.
    struct Dispatcher : btCollisionDispatcher {
        Impl* owner;
        Dispatcher(btCollisionConfiguration* c, Impl* o) : btCollisionDispatcher(c), owner(o) {
            setNearCallback(&Near);
        }
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override { return Needs(a, b); }
        bool Needs(const btCollisionObject* a, const btCollisionObject* b) const {
            return owner->PairWanted(RecOf(a), RecOf(b)) && BulletNeeds(a, b);
        }
        // Bullet's defaultNearCallback for the discrete step, with our check called directly rather than through
        // the dispatcher's table: the pair's two objects wrapped at their poses, its algorithm found once and run.
        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
                defaultNearCallback(pair, d, info);
                return;
            }
            const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!static_cast<const Dispatcher&>(d).Needs(o0, o1)) return;
            btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
            if (!pair.m_algorithm) pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (!pair.m_algorithm) return;
            btManifoldResult result(&w0, &w1);
            pair.m_algorithm->processCollision(&w0, &w1, info, &result);
        }
        // Bullet's own check (btCollisionDispatcher::needsCollision), here where it inlines: a pair needs an
        // active object and the leave of both.
        static bool BulletNeeds(const btCollisionObject* a, const btCollisionObject* b) {
            if (!a->isActive() && !b->isActive()) return false;
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        }
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    Solver solver;
    TimedWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    CompoundMeshAlgorithm::CreateFunc compoundMesh, meshCompound;
    SinglePartsAlgorithm::CreateFunc singleParts;
    btVector3 gravity{0.f, -9.81f, 0.f};

    std::uint32_t collides[32];  // collides[l] has bit m set when layers l and m touch
    std::unordered_map<BodyId, std::unique_ptr<BodyRec>> bodies;
    // The kinematic and dynamic bodies, in the order they were added: the per-step work looks at these only. A body
    // never turns static or stops being so, so the list changes only when bodies come and go.
    std::vector<BodyRec*> moving;
    // The split of the steps in the step clock's ticks, turned into seconds when asked for.
    struct TickSplit {
        StepClock::Ticks ours = 0, collision = 0, solver = 0, bulletOther = 0;
    } ticks;
    StepClock clock;
    mutable StepSplit split;
    // Moving bodies placed by hand whose broadphase bounds wait for the step (which updates every active body's
    // anyway) or for the next ray that asks Bullet's broadphase, so a body placed every step is not updated twice.
    std::vector<BodyRec*> staleBounds;
    void MarkBoundsStale(BodyRec& body) {
        if (body.boundsStale) return;
        body.boundsStale = true;
        staleBounds.push_back(&body);
    }
    // Brings the waiting bounds up to date; before a step, only those of bodies the step will not update itself.
    void FreshenBounds(bool beforeStep);
    BodyId nextBody = 1;
    std::uint32_t nextObject = 1;

    struct PairState {
        std::uint64_t key = 0;
        PairSide a, b;
        bool trigger = false;
    };
    std::vector<PairState> touching;  // sorted by key
    std::vector<PairEvent> events;

    // What rays look at: the bare static meshes they query directly, and the layers of everything else.
    mutable bool rayListsDirty = true;
    mutable std::vector<const ObjectRec*> rayMeshes;  // by object id
    mutable std::uint32_t otherSolidLayers = 0, triggerLayers = 0;
    mutable std::uint32_t otherStaticLayers = 0;         // of the static solids that are not bare meshes
    mutable std::vector<const ObjectRec*> staticSolids;  // those solids, by object id
    // The static solids a ground ray of each layer mask looks at, found once per change of the world's bodies:
    // `plain` when they are a few boxes and spheres the ray can test itself.
    struct SolidsFor {
        std::uint32_t mask = 0;
        bool plain = true;
        std::vector<const ObjectRec*> solids;
    };
    mutable std::vector<SolidsFor> solidsByMask;
    const SolidsFor& StaticSolidsFor(std::uint32_t mask) const;

    void RefreshRayLists() const;
    // The same, but without the call when nothing changed: every ray asks.
    void RayListsCurrent() const {
        if (rayListsDirty) RefreshRayLists();
    }
    // One bare static mesh's nearest hit of from..to (world space) that beats `h.fraction`: `h` gets the fraction,
    // the triangle's normal in the mesh's space and the triangle, or keeps its triangle at -1. `identity` when the
    // mesh sits at the identity pose.
    static void CastMesh(const ObjectRec& r, bool identity, const btVector3& from, const btVector3& to,
                         StaticMeshIndex::RayHit& h) {
        // The road and walls are built in world space: at the identity pose the grid takes the segment as it is.
        // Moving it to mesh space would give the same coordinates but for the signs of zeros, which the grid's
        // answer never depends on (they only meet comparisons, which take -0 for 0, and products and sums that
        // come out zero, after which the triangle is skipped). Bullet's tree turns the direction into its inverse,
        // where a zero's sign does count, so it still gets the points moved as before.
        const btScalar fraction = h.fraction;
        if (identity && r.rayMesh->index.Raycast(from, to, h)) return;
        const btTransform toLocal = r.object->getWorldTransform().inverse();
        const btVector3 fromLocal = toLocal * from;
        const btVector3 toLocalEnd = toLocal * to;
        // At the identity the grid has already said no (and left `h` as it was).
        if (!identity && r.rayMesh->index.Raycast(fromLocal, toLocalEnd, h)) return;
        TreeRay tree(fromLocal, toLocalEnd, fraction);
        r.rayMesh->performRaycast(&tree, fromLocal, toLocalEnd);
        h.fraction = tree.m_hitFraction;
        h.normal = tree.normal;
        h.triangle = tree.triangle;
    }
    // The nearest hit of a query ray on the layers of `mask` (the bare meshes through their grids, then Bullet's
    // broadphase for the rest) that beats `fraction`: its object, with the fraction, the world normal as the shape
    // gave it and the shape's index. With `firstHit` any hit will do: the object is the first found, and the
    // fraction, normal and shape are left unset.
    const ObjectRec* CastRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool hitTriggers,
                             bool firstHit, btScalar& fraction, btVector3& normal, int& shape);

    Impl();
    ~Impl();

    std::uint32_t CollideMask(std::uint32_t bits) const {
        std::uint32_t mask = 0;
        for (; bits != 0; bits &= bits - 1) mask |= collides[std::countr_zero(bits)];
        return mask;
    }

    bool PairWanted(const ObjectRec* a, const ObjectRec* b) const {
        if (!a || !b || a->body == b->body) return false;
        const bool trigger = a->triggerShape >= 0 || b->triggerShape >= 0;
        const BodyKind ka = a->body->desc.kind, kb = b->body->desc.kind;
        if (trigger) {
            if (ka == BodyKind::Static && kb == BodyKind::Static) return false;
        } else if (ka != BodyKind::Dynamic && kb != BodyKind::Dynamic) {
            const bool reports = (ka == BodyKind::Kinematic && a->body->desc.kinematicContacts) ||
                                 (kb == BodyKind::Kinematic && b->body->desc.kinematicContacts);
            if (!reports) return false;
        }
        return (a->layerBits & CollideMask(b->layerBits)) != 0;
    }

    // The bodies by id, null for ids removed: the accessors look bodies up every call, several times a car and
    // step, and ids only go up (so the table holds a pointer for every body ever added).
    std::vector<BodyRec*> byId;
    BodyRec* Find(BodyId id) const { return id < byId.size() ? byId[id] : nullptr; }

    // --- bodies ---------------------------------------------------------------------------------------------

    btCollisionShape* BuildShape(BodyRec& body, const ShapeDesc& s, int index);
    std::unique_ptr<btCollisionShape> BuildMesh(BodyRec& body, const ShapeDesc& s);
    // Builds the Bullet side of a body from its description: the solid part (a rigid body for moving bodies, a
    // plain object for static ones) and one object per trigger shape.
    void Build(BodyRec& body);
    static btVector3 CentreOfMass(const BodyDesc& d);
    // A moving body whose parts only moved relative to its origin (a car's body rolling in a drift) keeps its
    // Bullet side and its contacts: the parts are moved in place and the mass and centre of mass follow. False
    // when anything else about the shapes changed; the body is then rebuilt.
    bool MoveParts(BodyRec& body, const std::vector<ShapeDesc>& shapes);
    // Puts the compound's parts at the shapes' places (which may differ from the body's in places only), the centre of
    // mass and the mass with them, the origin staying where it is.
    void PlaceParts(BodyRec& body, btCompoundShape& parts, const std::vector<ShapeDesc>& shapes);
    // Mass, gravity, factors and kind flags of a moving body, applied while it is out of the world.
    void ApplyDynamics(BodyRec& body);
    // A body that cannot turn gets no gyroscopic term: the solver would work it out from a spin of zero to a
    // change of zero, every step.
    static void KeepGyroscopic(btRigidBody& rb);
    void AddObjects(BodyRec& body);
    void RemoveObjects(BodyRec& body);
    // Tears down the Bullet side, keeping the solid part's id so pairs carry over a rebuild.
    void Teardown(BodyRec& body, bool keepSolidId);
    // Re-inserts a moving body after a change that Bullet only takes while the body is out of the world.
    void Reinsert(BodyRec& body);
    void PlaceTriggers(BodyRec& body);
    void ClampSpin();

    // --- ground rays ----------------------------------------------------------------------------------------

    // Before Bullet's step: every simulated body's ground-ray spheres look for the static ground below them, a body
    // sunk into it is lifted out, and the velocities are limited so that after this step's gravity and motion no
    // sphere goes into the ground.
    void HoldOnGround(float dt);
    // The nearest static solid that is not a bare mesh (the ground boxes and spheres, anything else through Bullet)
    // along from..to on the layers of `mask` that beats `fraction`, lowered to it, with the surface's normal.
    bool CastStaticSolids(const btVector3& from, const btVector3& to, std::uint32_t mask, btScalar& fraction,
                          btVector3& normal) const;
    // The bare static meshes as one step's ground rays see them: nothing moves them during the hold, so their
    // layers, whether they sit at the identity and the columns of their rotation are read once per step.
    struct GroundMesh {
        const ObjectRec* rec = nullptr;
        std::uint32_t layerBits = 0;
        bool identity = false;
        btVector3 column[3];
    };
    std::vector<GroundMesh> groundMeshes;
    void ListGroundMeshes();
    struct GroundContact {
        btVector3 normal, arm;  // arm: from the centre of mass to the touching point
        btScalar gap = 0, impulse = 0;
        btScalar allowed = 0, k = 0;  // the closing speed the gap allows, and the point's response per impulse
    };
    std::vector<GroundContact> groundContacts;  // one body's at a time (the first ones), kept between steps

    // --- pairs ----------------------------------------------------------------------------------------------

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

    // Per-step scratch, kept between steps so a step allocates nothing once the pair counts settle.
    struct Current {
        PairState state;
        std::vector<ContactPointData> points;
        Vec3 relativeVelocity;
    };
    std::vector<Current> currentPool;
    std::vector<std::uint32_t> currentOrder;
    std::vector<PairState> nextTouching;
    std::size_t eventCount = 0;

    PairEvent& NewEvent();
    void CollectEvents();
    void EmitExit(const PairState& s);
    void Forget(std::uint32_t objectId);

    static std::uint64_t UserOf(const ObjectRec* r, int shape) {
        const ShapeDesc* d = ShapeOf(r, shape);
        return d ? d->user : 0;
    }

    static btVector3 VelocityOf(const ObjectRec& r) {
        return r.body->rigid ? r.body->rigid->getLinearVelocity() : btVector3(0, 0, 0);
    }

    // Pairs keep their contact points while the narrow phase skips them, and the solver would still push on those:
    // after a filter change every cached contact is dropped and found again next step. Resting bodies are woken.
    void DropContactCaches();
};

}  // namespace engine::physics
