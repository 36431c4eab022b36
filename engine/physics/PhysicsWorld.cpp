#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/SphereMeshCollision.h"
#include "engine/physics/StaticMeshIndex.h"

namespace engine::physics {

namespace {

// Contacts closer than this count as touching; Bullet keeps points up to 2 cm apart for stability.
constexpr float CONTACT_OFFSET = 0.01f;
// Rays longer than this are cut: float precision along a longer ray is worse than a millimetre.
constexpr float MAX_RAY_LENGTH = 10000.f;
// A sphere of radius 0 is kept as a tiny one so the collision tests stay well defined.
constexpr float MIN_RADIUS = 1e-4f;
constexpr float MIN_MASS = 1e-4f;
// Bullet's box margin sits inside the box; thin boxes get a thinner margin so their size stays exact.
constexpr float BOX_MARGIN = 0.04f;
// Every shape's bounds reach this far past its surface. Bullet drops the narrow-phase work (and the contact points)
// of a compound's part whose bounds stop touching the other side's, so a wheel resting exactly on the road would
// lose its contact for a step whenever it rose by a hair; with the slack the points live as long as Bullet keeps
// them anyway (its contacts break at 2 cm).
constexpr float BOUNDS_SLACK = 0.02f;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    const float len = r.length();
    if (!(len > 1e-6f)) return btQuaternion::getIdentity();
    return r / len;
}
Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

// A Bullet shape whose bounds carry BOUNDS_SLACK; its collisions are the plain shape's.
template <class Shape>
struct Slack : Shape {
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        Shape::getAabb(t, lo, hi);
        const btVector3 slack(BOUNDS_SLACK, BOUNDS_SLACK, BOUNDS_SLACK);
        lo -= slack;
        hi += slack;
    }
};

// A triangle mesh whose box queries go to a grid instead of Bullet's tree; same triangles, same order.
struct IndexedMesh final : Slack<btBvhTriangleMeshShape> {
    using Slack<btBvhTriangleMeshShape>::Slack;
    StaticMeshIndex index;

    // Every part of every car asks for the track's bounds every step, always at the same pose: the last answer is
    // kept for that pose.
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        float key[12];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) key[3 * r + c] = t.getBasis()[r][c];
            key[9 + r] = t.getOrigin()[r];
        }
        if (!boundsKnown || std::memcmp(key, boundsPose, sizeof key) != 0) {
            Slack<btBvhTriangleMeshShape>::getAabb(t, boundsLo, boundsHi);
            std::memcpy(boundsPose, key, sizeof key);
            boundsKnown = true;
        }
        lo = boundsLo;
        hi = boundsHi;
    }
    mutable bool boundsKnown = false;
    mutable float boundsPose[12] = {};
    mutable btVector3 boundsLo, boundsHi;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo, const btVector3& hi) const override {
        if (index.empty()) {
            Slack<btBvhTriangleMeshShape>::processAllTriangles(callback, lo, hi);
        } else {
            index.ForEachInBox(*callback, lo, hi);
        }
    }
};

// A compound body against a mesh: Bullet's compound algorithm, skipped while no triangle is anywhere near the
// compound and none of its parts holds a contact from before (then it would find nothing and change nothing). A car
// is always inside the bounds of the whole track's wall mesh, so without this every wheel and the body would search
// the walls every step.
constexpr float NEAR_MESH = 0.1f;

class CompoundMeshAlgorithm final : public btCollisionAlgorithm {
public:
    CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner, bool swapped)
        : btCollisionAlgorithm(ci), inner(inner), swapped(swapped) {}
    ~CompoundMeshAlgorithm() override {
        inner->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(inner);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btCollisionObjectWrapper* meshWrap = swapped ? w0 : w1;
        const btCollisionObjectWrapper* compoundWrap = swapped ? w1 : w0;
        const auto* mesh = static_cast<const IndexedMesh*>(meshWrap->getCollisionShape());
        // The first pass always runs: it makes the parts' contact caches, in the order Bullet always made them.
        if (ranOnce && !mesh->index.empty()) {
            btVector3 lo, hi;
            compoundWrap->getCollisionShape()->getAabb(compoundWrap->getWorldTransform(), lo, hi);
            const btVector3 pad(NEAR_MESH, NEAR_MESH, NEAR_MESH);
            const btVector3 half = (hi - lo) * 0.5f + pad;
            btVector3 localLo, localHi;
            btTransformAabb(
                half, 0.f,
                meshWrap->getWorldTransform().inverse() * btTransform(btMatrix3x3::getIdentity(), (lo + hi) * 0.5f),
                localLo, localHi);
            if (!mesh->index.AnyInBox(localLo, localHi)) {
                manifolds.resizeNoInitialize(0);
                inner->getAllContactManifolds(manifolds);
                bool empty = true;
                for (int i = 0; i < manifolds.size() && empty; ++i) empty = manifolds[i]->getNumContacts() == 0;
                if (empty) return;
            }
        }
        ranOnce = true;
        inner->processCollision(w0, w1, info, result);
    }

    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return inner->calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& out) override { inner->getAllContactManifolds(out); }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* bullets = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            btCollisionAlgorithm* inner = bullets->CreateCollisionAlgorithm(ci, w0, w1);
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
            return new (mem) CompoundMeshAlgorithm(ci, inner, m_swapped);
        }
    };

private:
    btCollisionAlgorithm* inner;
    bool swapped;
    bool ranOnce = false;
    btManifoldArray manifolds;
};

// A ray down a mesh's own tree, for rays too long for its grid.
struct TreeRay : btTriangleRaycastCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    TreeRay(const btVector3& from, const btVector3& to, btScalar fraction) : btTriangleRaycastCallback(from, to) {
        m_hitFraction = fraction;
    }
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int index) override {
        normal = n;
        triangle = index;
        return fraction;
    }
};

// Bullet's solver, handed only the contact caches that hold points. Every car keeps a cache per part against each
// mesh and car around it, most of them empty every step; an empty one adds no constraint, only the walk over it.
// Friction rows of frictionless contacts (every wheel on the road) are dropped too: their impulse is clamped to
// zero, so solving them never moves anything.
struct Solver final : btSequentialImpulseConstraintSolver {
    btAlignedObjectArray<btPersistentManifold*> holding;
    btAlignedObjectArray<int> remap;
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
        holding.resizeNoInitialize(0);
        for (int i = 0; i < count; ++i) {
            if (manifolds[i]->getNumContacts() > 0) holding.push_back(manifolds[i]);
        }
        btSequentialImpulseConstraintSolver::convertContacts(holding.size() > 0 ? &holding[0] : nullptr, holding.size(),
                                                             info);
        if (info.m_solverMode & (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
            return;
        btConstraintArray& rows = m_tmpSolverContactFrictionConstraintPool;
        int dropped = -1;
        for (int i = 0; i < rows.size() && dropped < 0; ++i) {
            if (rows[i].m_friction == 0.f) dropped = i;
        }
        if (dropped < 0) return;
        // One frictionless row stays, at the end, for the contacts whose rows went to read their (zero) impulse from.
        const btSolverConstraint spare = rows[dropped];
        remap.resizeNoInitialize(rows.size());
        int kept = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].m_friction == 0.f) {
                remap[i] = -1;
                continue;
            }
            remap[i] = kept;
            if (kept != i) rows[kept] = rows[i];
            ++kept;
        }
        rows.resizeNoInitialize(kept);
        rows.push_back(spare);
        btConstraintArray& contacts = m_tmpSolverContactConstraintPool;
        for (int i = 0; i < contacts.size(); ++i) {
            const int f = contacts[i].m_frictionIndex;
            contacts[i].m_frictionIndex = f >= 0 && f < remap.size() && remap[f] >= 0 ? remap[f] : kept;
        }
    }
};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float CombineValues(float a, Combine ma, float b, Combine mb) {
    switch (std::max(ma, mb)) {
        case Combine::Average:
            return 0.5f * (a + b);
        case Combine::Minimum:
            return std::min(a, b);
        case Combine::Multiply:
            return a * b;
        case Combine::Maximum:
            return std::max(a, b);
    }
    return a * b;
}

float ShapeVolume(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return 4.18879f * s.radius * s.radius * s.radius;
        case ShapeKind::Box:
            return 8.f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeKind::Mesh:
            return 0.f;
    }
    return 0.f;
}

// The shape's own vertex and index copy, scaled, with the tables Bullet builds over it.
struct MeshStore {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btTriangleInfoMap> edges;
};

}  // namespace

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
    std::unique_ptr<btCollisionObject> ownedObject;  // trigger objects and static solids
    bool inWorld = false;
};

struct BodyRec {
    BodyId id = 0;
    BodyDesc desc;
    btVector3 com{0, 0, 0};              // centre of mass, relative to the origin
    std::unique_ptr<btRigidBody> rigid;  // kinematic and dynamic bodies
    ObjectRec solid;
    std::vector<std::unique_ptr<ObjectRec>> triggers;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children and roots, deleted after the objects
    std::vector<std::unique_ptr<MeshStore>> meshes;
    btTransform originPose = btTransform::getIdentity();  // static bodies keep their pose here

    bool Moves() const { return desc.kind != BodyKind::Static; }
    btTransform OriginTransform() const {
        if (!rigid) return solid.object->getWorldTransform();
        btTransform t = rigid->getWorldTransform();
        t.setOrigin(t * (-com));
        return t;
    }
};

namespace {

ObjectRec* RecOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectRec*>(o->getUserPointer()) : nullptr;
}

// The shape index of the leaf a wrapper chain ends in: shapes we built carry their index in the user index.
int ShapeIndexOf(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent) {
        const int index = w->getCollisionShape()->getUserIndex();
        if (index >= 0) return index;
    }
    return 0;
}

const ShapeDesc* ShapeOf(const ObjectRec* rec, int index) {
    if (!rec || index < 0 || index >= static_cast<int>(rec->body->desc.shapes.size())) return nullptr;
    return &rec->body->desc.shapes[static_cast<std::size_t>(index)];
}

// Runs for every new or refreshed contact point: smooths contacts on inner mesh edges, stores which of our shapes
// touch in the point's indices, and mixes the two surfaces.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                    const btCollisionObjectWrapper* w1, int partId1, int index1) {
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    } else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    }
    const ObjectRec* r0 = RecOf(w0->getCollisionObject());
    const ObjectRec* r1 = RecOf(w1->getCollisionObject());
    const int s0 = ShapeIndexOf(w0);
    const int s1 = ShapeIndexOf(w1);
    cp.m_index0 = s0;
    cp.m_index1 = s1;
    const ShapeDesc* d0 = ShapeOf(r0, s0);
    const ShapeDesc* d1 = ShapeOf(r1, s1);
    if (d0 && d1) {
        cp.m_combinedFriction = CombineValues(d0->surface.friction, d0->surface.frictionCombine, d1->surface.friction,
                                              d1->surface.frictionCombine);
        cp.m_combinedRestitution = CombineValues(d0->surface.bounciness, d0->surface.bounceCombine,
                                                 d1->surface.bounciness, d1->surface.bounceCombine);
        cp.m_combinedRollingFriction = 0.f;
        cp.m_combinedSpinningFriction = 0.f;
    }
    return true;
}

// Pairs that can never matter are kept out of the broadphase: parts of one body, and two static bodies.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectRec* a = RecOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectRec* b = RecOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a->body == b->body) return false;
        return a->body->Moves() || b->body->Moves();
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Checked for every pair the broadphase keeps, every step, so matrix and kind changes apply at once.
    struct Dispatcher : btCollisionDispatcher {
        Impl* owner;
        Dispatcher(btCollisionConfiguration* c, Impl* o) : btCollisionDispatcher(c), owner(o) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return owner->PairWanted(RecOf(a), RecOf(b)) && btCollisionDispatcher::needsCollision(a, b);
        }
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    CompoundMeshAlgorithm::CreateFunc compoundMesh, meshCompound;
    btVector3 gravity{0.f, -9.81f, 0.f};

    std::uint32_t collides[32];  // collides[l] has bit m set when layers l and m touch
    std::unordered_map<BodyId, std::unique_ptr<BodyRec>> bodies;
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

    void RefreshRayLists() const {
        if (!rayListsDirty) return;
        rayMeshes.clear();
        otherSolidLayers = triggerLayers = 0;
        for (const auto& [id, body] : bodies) {
            if (body->solid.inWorld) {
                if (body->solid.rayMesh) {
                    rayMeshes.push_back(&body->solid);
                } else {
                    otherSolidLayers |= body->solid.layerBits;
                }
            }
            for (const auto& t : body->triggers) {
                if (t->inWorld) triggerLayers |= t->layerBits;
            }
        }
        std::sort(rayMeshes.begin(), rayMeshes.end(),
                  [](const ObjectRec* a, const ObjectRec* b) { return a->id < b->id; });
        rayListsDirty = false;
    }

    Impl() {
        std::fill(std::begin(collides), std::end(collides), ~0u);
        world.setGravity(gravity);
        RegisterSphereMeshCollision(dispatcher);
        compoundMesh.bullets =
            config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE);
        meshCompound.bullets =
            config.getCollisionAlgorithmCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
        meshCompound.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundMesh);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshCompound);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only moving objects get new bounds each step; static ones are updated when moved by hand.
        world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = &OnContactAdded;
    }

    ~Impl() {
        for (auto& [id, body] : bodies) RemoveObjects(*body);
    }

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
            return false;
        }
        return (a->layerBits & CollideMask(b->layerBits)) != 0;
    }

    BodyRec* Find(BodyId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // --- building -------------------------------------------------------------------------------------------

    btCollisionShape* BuildShape(BodyRec& body, const ShapeDesc& s, int index) {
        std::unique_ptr<btCollisionShape> shape;
        switch (s.kind) {
            case ShapeKind::Sphere:
                shape = std::make_unique<Slack<btSphereShape>>(std::max(std::fabs(s.radius), MIN_RADIUS));
                break;
            case ShapeKind::Box: {
                const btVector3 h(std::fabs(s.halfExtents.x), std::fabs(s.halfExtents.y), std::fabs(s.halfExtents.z));
                auto box = std::make_unique<btBoxShape>(h);
                box->setMargin(std::min(BOX_MARGIN, h.minAxis() < 0 ? 0.f : h[h.minAxis()]));
                shape = std::move(box);
                break;
            }
            case ShapeKind::Mesh:
                shape = BuildMesh(body, s);
                if (!shape) return nullptr;
                break;
        }
        shape->setUserIndex(index);
        body.shapes.push_back(std::move(shape));
        return body.shapes.back().get();
    }

    std::unique_ptr<btCollisionShape> BuildMesh(BodyRec& body, const ShapeDesc& s) {
        if (!s.mesh) {
            Log("physics: a mesh collider without a mesh is left out");
            return nullptr;
        }
        auto store = std::make_unique<MeshStore>();
        const auto& v = s.mesh->vertices;
        const auto& t = s.mesh->triangles;
        store->vertices.reserve(v.size() * 3);
        for (const Vec3& p : v) {
            store->vertices.push_back(p.x * s.meshScale.x);
            store->vertices.push_back(p.y * s.meshScale.y);
            store->vertices.push_back(p.z * s.meshScale.z);
        }
        const int count = static_cast<int>(v.size());
        std::size_t dropped = 0;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] < 0 || t[i] >= count || t[i + 1] < 0 || t[i + 1] >= count || t[i + 2] < 0 || t[i + 2] >= count) {
                ++dropped;
                continue;
            }
            store->indices.insert(store->indices.end(), {t[i], t[i + 1], t[i + 2]});
        }
        if (dropped > 0 || t.size() % 3 != 0) {
            Log("physics: mesh collider: " + std::to_string(dropped) + " triangles with bad indices left out");
        }
        if (store->indices.empty()) {
            Log("physics: a mesh collider without triangles is left out");
            return nullptr;
        }
        store->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(store->indices.size() / 3), store->indices.data(), static_cast<int>(3 * sizeof(int)),
            count, store->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        auto mesh = std::make_unique<IndexedMesh>(store->array.get(), true);
        store->edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(mesh.get(), store->edges.get());
        mesh->index.Build(*mesh);
        body.meshes.push_back(std::move(store));
        return mesh;
    }

    // Builds the Bullet side of a body from its description: the solid part (a rigid body for moving bodies, a
    // plain object for static ones) and one object per trigger shape.
    void Build(BodyRec& body) {
        BodyDesc& d = body.desc;
        body.com = btVector3(0, 0, 0);
        if (d.kind == BodyKind::Dynamic) {
            if (d.centreOfMass) {
                body.com = ToBt(*d.centreOfMass);
            } else {
                float total = 0.f;
                btVector3 sum(0, 0, 0);
                for (const ShapeDesc& s : d.shapes) {
                    if (s.isTrigger || s.kind == ShapeKind::Mesh) continue;
                    const float v = ShapeVolume(s);
                    sum += ToBt(s.local.position) * v;
                    total += v;
                }
                if (total > 0.f) body.com = sum / total;
            }
        }

        std::vector<int> solidShapes;
        body.solid.layerBits = 0;
        for (int i = 0; i < static_cast<int>(d.shapes.size()); ++i) {
            const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
            if (s.isTrigger) continue;
            if (s.kind == ShapeKind::Mesh && d.kind == BodyKind::Dynamic) {
                Log("physics: a triangle mesh cannot move with a simulated body; make the body kinematic");
                continue;
            }
            solidShapes.push_back(i);
        }

        btCollisionShape* root = nullptr;
        body.solid.childToShape.clear();
        body.solid.rayMesh = nullptr;
        const bool bareMesh = solidShapes.size() == 1 && d.kind == BodyKind::Static &&
                              d.shapes[static_cast<std::size_t>(solidShapes[0])].kind == ShapeKind::Mesh &&
                              d.shapes[static_cast<std::size_t>(solidShapes[0])].local == Pose{};
        if (bareMesh) {
            root = BuildShape(body, d.shapes[static_cast<std::size_t>(solidShapes[0])], solidShapes[0]);
            if (root) {
                body.solid.childToShape.push_back(solidShapes[0]);
                body.solid.rayMesh = static_cast<IndexedMesh*>(root);
            }
        }
        if (!root) {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solidShapes.size()));
            for (int i : solidShapes) {
                const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
                btCollisionShape* child = BuildShape(body, s, i);
                if (!child) continue;
                btTransform local = ToBt(s.local);
                local.setOrigin(local.getOrigin() - body.com);
                compound->addChildShape(local, child);
                body.solid.childToShape.push_back(i);
            }
            root = compound.get();
            body.shapes.push_back(std::move(compound));
        }
        for (int i : body.solid.childToShape)
            body.solid.layerBits |= 1u << (d.shapes[static_cast<std::size_t>(i)].layer & 31);

        const btTransform origin = ToBt(d.pose);
        btTransform comPose = origin;
        comPose.setOrigin(origin * body.com);
        if (d.kind == BodyKind::Static) {
            body.solid.ownedObject = std::make_unique<btCollisionObject>();
            body.solid.object = body.solid.ownedObject.get();
            body.solid.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            body.solid.object->setWorldTransform(origin);
            body.solid.object->setActivationState(ISLAND_SLEEPING);
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, root);
            info.m_startWorldTransform = comPose;
            info.m_friction = 0.6f;
            body.rigid = std::make_unique<btRigidBody>(info);
            body.rigid->setSleepingThresholds(0.1f, 0.1f);
            body.solid.object = body.rigid.get();
        }
        body.solid.object->setCollisionShape(root);
        body.solid.object->setCollisionFlags(body.solid.object->getCollisionFlags() |
                                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        body.solid.object->setUserPointer(&body.solid);
        body.solid.body = &body;
        if (body.solid.id == 0) body.solid.id = nextObject++;
        if (body.rigid) ApplyDynamics(body);

        for (int i = 0; i < static_cast<int>(d.shapes.size()); ++i) {
            const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
            if (!s.isTrigger) continue;
            btCollisionShape* shape = BuildShape(body, s, i);
            if (!shape) continue;
            auto rec = std::make_unique<ObjectRec>();
            rec->body = &body;
            rec->id = nextObject++;
            rec->triggerShape = i;
            rec->layerBits = 1u << (s.layer & 31);
            rec->ownedObject = std::make_unique<btCollisionObject>();
            rec->object = rec->ownedObject.get();
            rec->object->setCollisionShape(shape);
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            flags |= body.Moves() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            rec->object->setCollisionFlags(flags);
            rec->object->setActivationState(body.Moves() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            rec->object->setUserPointer(rec.get());
            rec->object->setWorldTransform(origin * ToBt(s.local));
            body.triggers.push_back(std::move(rec));
        }
        AddObjects(body);
    }

    // Mass, gravity, factors and kind flags of a moving body, applied while it is out of the world.
    void ApplyDynamics(BodyRec& body) {
        btRigidBody& rb = *body.rigid;
        const BodyDesc& d = body.desc;
        int flags =
            rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (d.kind == BodyKind::Kinematic) {
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(0.f, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(flags);
            const float mass = std::max(d.mass, MIN_MASS);
            btVector3 inertia(0, 0, 0);
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        }
        rb.setLinearFactor(ToBt(d.linearFactor));
        rb.setAngularFactor(d.maxAngularVelocity == 0.f ? btVector3(0, 0, 0) : ToBt(d.angularFactor));
        rb.setDamping(std::clamp(d.linearDamping, 0.f, 1.f), std::clamp(d.angularDamping, 0.f, 1.f));
        int bodyFlags = rb.getFlags();
        if (d.useGravity) {
            rb.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            rb.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        }
        rb.updateInertiaTensor();
    }

    void AddObjects(BodyRec& body) {
        rayListsDirty = true;
        if (body.rigid) {
            world.addRigidBody(body.rigid.get(), -1, -1);
            // addRigidBody hands out the world's gravity; a body without gravity must not keep it.
            body.rigid->setGravity(body.desc.useGravity && body.desc.kind == BodyKind::Dynamic ? gravity
                                                                                               : btVector3(0, 0, 0));
        } else {
            world.addCollisionObject(body.solid.object, -1, -1);
        }
        body.solid.inWorld = true;
        for (auto& t : body.triggers) {
            world.addCollisionObject(t->object, -1, -1);
            t->inWorld = true;
        }
    }

    void RemoveObjects(BodyRec& body) {
        rayListsDirty = true;
        for (auto& t : body.triggers) {
            if (t->inWorld) world.removeCollisionObject(t->object);
            t->inWorld = false;
        }
        if (body.solid.inWorld) {
            if (body.rigid) {
                world.removeRigidBody(body.rigid.get());
            } else {
                world.removeCollisionObject(body.solid.object);
            }
        }
        body.solid.inWorld = false;
    }

    void Forget(std::uint32_t objectId) {
        std::erase_if(touching, [&](const PairState& p) {
            return static_cast<std::uint32_t>(p.key >> 32) == objectId ||
                   static_cast<std::uint32_t>(p.key & 0xffffffffu) == objectId;
        });
    }

    // Tears down the Bullet side, keeping the solid part's id so pairs carry over a rebuild.
    void Teardown(BodyRec& body, bool keepSolidId) {
        RemoveObjects(body);
        for (auto& t : body.triggers) Forget(t->id);
        body.triggers.clear();
        if (!keepSolidId) Forget(body.solid.id);
        body.rigid.reset();
        body.solid.ownedObject.reset();
        body.solid.object = nullptr;
        body.shapes.clear();
        body.meshes.clear();
    }

    // Re-inserts a moving body after a change that Bullet only takes while the body is out of the world.
    void Reinsert(BodyRec& body) {
        RemoveObjects(body);
        if (body.rigid) ApplyDynamics(body);
        AddObjects(body);
    }

    void PlaceTriggers(BodyRec& body) {
        if (body.triggers.empty()) return;
        const btTransform origin = body.OriginTransform();
        for (auto& t : body.triggers) {
            const ShapeDesc& s = body.desc.shapes[static_cast<std::size_t>(t->triggerShape)];
            t->object->setWorldTransform(origin * ToBt(s.local));
            if (!body.Moves() && t->inWorld) world.updateSingleAabb(t->object);
        }
    }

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

    PairEvent& NewEvent() {
        if (eventCount == events.size()) events.emplace_back();
        PairEvent& e = events[eventCount++];
        e.points.clear();
        return e;
    }

    void CollectEvents() {
        eventCount = 0;
        std::size_t used = 0;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const ObjectRec* r0 = RecOf(m->getBody0());
            const ObjectRec* r1 = RecOf(m->getBody1());
            if (!r0 || !r1 || !PairWanted(r0, r1)) continue;
            const bool flip = r0->id > r1->id;
            const ObjectRec* ra = flip ? r1 : r0;
            const ObjectRec* rb = flip ? r0 : r1;
            const std::uint64_t key = Key(ra->id, rb->id);
            Current* entry = nullptr;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > CONTACT_OFFSET) continue;
                if (!entry) {
                    for (std::size_t k = 0; k < used && !entry; ++k) {
                        if (currentPool[k].state.key == key) entry = &currentPool[k];
                    }
                    if (!entry) {
                        if (used == currentPool.size()) currentPool.emplace_back();
                        entry = &currentPool[used++];
                        entry->points.clear();
                        entry->state = PairState{};
                        entry->state.key = key;
                        entry->state.trigger = ra->triggerShape >= 0 || rb->triggerShape >= 0;
                        entry->relativeVelocity = FromBt(VelocityOf(*ra) - VelocityOf(*rb));
                    }
                }
                ContactPointData c;
                const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                c.point = FromBt(mid);
                const btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                c.normal = FromBt(n);
                c.separation = pt.getDistance();
                const int s0 = r0->triggerShape >= 0 ? r0->triggerShape : pt.m_index0;
                const int s1 = r1->triggerShape >= 0 ? r1->triggerShape : pt.m_index1;
                c.shapeA = flip ? s1 : s0;
                c.shapeB = flip ? s0 : s1;
                c.userA = UserOf(ra, c.shapeA);
                c.userB = UserOf(rb, c.shapeB);
                if (entry->points.empty()) {
                    entry->state.a = {ra->body->id, c.shapeA, c.userA};
                    entry->state.b = {rb->body->id, c.shapeB, c.userB};
                }
                entry->points.push_back(c);
            }
        }
        currentOrder.resize(used);
        for (std::size_t k = 0; k < used; ++k) currentOrder[k] = static_cast<std::uint32_t>(k);
        std::sort(currentOrder.begin(), currentOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
            return currentPool[x].state.key < currentPool[y].state.key;
        });

        nextTouching.clear();
        std::size_t old = 0;
        for (std::uint32_t k : currentOrder) {
            Current& c = currentPool[k];
            while (old < touching.size() && touching[old].key < c.state.key) {
                EmitExit(touching[old]);
                ++old;
            }
            PairEvent& e = NewEvent();
            e.phase = PairPhase::Enter;
            if (old < touching.size() && touching[old].key == c.state.key) {
                e.phase = PairPhase::Stay;
                ++old;
            }
            e.trigger = c.state.trigger;
            e.a = c.state.a;
            e.b = c.state.b;
            e.points.swap(c.points);  // the pair's buffer goes to the event and the event's old one back to the pool
            e.relativeVelocity = c.relativeVelocity;
            nextTouching.push_back(c.state);
        }
        for (; old < touching.size(); ++old) EmitExit(touching[old]);
        touching.swap(nextTouching);
        events.resize(eventCount);
    }

    void EmitExit(const PairState& s) {
        PairEvent& e = NewEvent();
        e.phase = PairPhase::Exit;
        e.trigger = s.trigger;
        e.a = s.a;
        e.b = s.b;
        e.relativeVelocity = Vec3{};
    }

    static std::uint64_t UserOf(const ObjectRec* r, int shape) {
        const ShapeDesc* d = ShapeOf(r, shape);
        return d ? d->user : 0;
    }

    static btVector3 VelocityOf(const ObjectRec& r) {
        return r.body->rigid ? r.body->rigid->getLinearVelocity() : btVector3(0, 0, 0);
    }

    // Pairs keep their contact points while the narrow phase skips them, and the solver would still push on those:
    // after a filter change every cached contact is dropped and found again next step. Resting bodies are woken.
    void DropContactCaches() {
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        auto clean = [&](ObjectRec& r) {
            if (r.inWorld && r.object->getBroadphaseHandle()) {
                cache->cleanProxyFromPairs(r.object->getBroadphaseHandle(), &dispatcher);
            }
        };
        for (auto& [id, body] : bodies) {
            clean(body->solid);
            for (auto& t : body->triggers) clean(*t);
            if (body->rigid && body->desc.kind == BodyKind::Dynamic) body->rigid->activate(true);
        }
    }

    void ClampSpin() {
        for (auto& [id, body] : bodies) {
            if (!body->rigid || body->desc.kind != BodyKind::Dynamic) continue;
            const float max = body->desc.maxAngularVelocity;
            if (max <= 0.f) {
                body->rigid->setAngularVelocity(btVector3(0, 0, 0));
                continue;
            }
            const btVector3 w = body->rigid->getAngularVelocity();
            const float len = w.length();
            if (len > max) body->rigid->setAngularVelocity(w * (max / len));
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    auto body = std::make_unique<BodyRec>();
    body->id = impl->nextBody++;
    body->desc = desc;
    if (!Finite(body->desc.pose.position)) body->desc.pose.position = {};
    impl->Build(*body);
    const BodyId id = body->id;
    impl->bodies.emplace(id, std::move(body));
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    auto it = impl->bodies.find(id);
    if (it == impl->bodies.end()) return;
    impl->Teardown(*it->second, false);
    impl->bodies.erase(it);
}

bool PhysicsWorld::HasBody(BodyId id) const {
    return impl->Find(id) != nullptr;
}

const BodyDesc* PhysicsWorld::Desc(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b ? &b->desc : nullptr;
}

void PhysicsWorld::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
    BodyRec* b = impl->Find(id);
    if (!b) return;
    b->desc.pose = GetPose(id);
    Vec3 v = GetVelocity(id), w = GetAngularVelocity(id);
    const bool sleeping = IsSleeping(id);
    b->desc.shapes = shapes;
    impl->Teardown(*b, true);
    impl->Build(*b);
    if (b->rigid && b->desc.kind == BodyKind::Dynamic) {
        b->rigid->setLinearVelocity(ToBt(v));
        b->rigid->setAngularVelocity(ToBt(w));
        if (sleeping) b->rigid->setActivationState(ISLAND_SLEEPING);
    }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b ? FromBt(b->OriginTransform()) : Pose{};
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    BodyRec* b = impl->Find(id);
    if (!b || !Finite(pose.position)) return;
    const btTransform origin = ToBt(pose);
    b->desc.pose = FromBt(origin);
    if (b->rigid) {
        btTransform t = origin;
        t.setOrigin(origin * b->com);
        b->rigid->setWorldTransform(t);
        // A kinematic body moved by hand gets its velocity from the move; a dynamic one is placed outright.
        if (b->desc.kind == BodyKind::Dynamic) {
            b->rigid->setInterpolationWorldTransform(t);
            b->rigid->activate(true);
        }
        if (b->solid.inWorld) impl->world.updateSingleAabb(b->rigid.get());
    } else {
        b->solid.object->setWorldTransform(origin);
        if (b->solid.inWorld) impl->world.updateSingleAabb(b->solid.object);
    }
    impl->PlaceTriggers(*b);
}

Vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b && b->rigid ? FromBt(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 v) {
    BodyRec* b = impl->Find(id);
    if (!b || !b->rigid || b->desc.kind != BodyKind::Dynamic || !Finite(v)) return;
    // Bullet only masks forces with the factors; a locked axis must not move by a written velocity either.
    const btVector3 bv = ToBt(v) * b->rigid->getLinearFactor();
    b->rigid->setLinearVelocity(bv);
    if (!bv.isZero()) b->rigid->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b && b->rigid ? FromBt(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 w) {
    BodyRec* b = impl->Find(id);
    if (!b || !b->rigid || b->desc.kind != BodyKind::Dynamic || !Finite(w)) return;
    btVector3 bw = ToBt(w) * b->rigid->getAngularFactor();
    const float max = b->desc.maxAngularVelocity;
    if (bw.length() > max) bw = max > 0.f ? bw * (max / bw.length()) : btVector3(0, 0, 0);
    b->rigid->setAngularVelocity(bw);
    if (!bw.isZero()) b->rigid->activate(true);
}

Vec3 PhysicsWorld::GetPointVelocity(BodyId id, Vec3 p) const {
    const BodyRec* b = impl->Find(id);
    if (!b || !b->rigid) return {};
    return FromBt(b->rigid->getVelocityInLocalPoint(ToBt(p) - b->rigid->getCenterOfMassPosition()));
}

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    BodyRec* b = impl->Find(id);
    if (!b || !b->rigid || kind == BodyKind::Static || b->desc.kind == kind) return;
    b->desc.pose = GetPose(id);
    b->desc.kind = kind;
    // The centre of mass only exists for dynamic bodies, so the solid part is rebuilt around the new one.
    SetShapes(id, b->desc.shapes);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl->Find(id);
    if (!b || !(mass > 0.f)) return;
    b->desc.mass = mass;
    if (b->rigid && b->desc.kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        const float m = std::max(mass, MIN_MASS);
        b->rigid->getCollisionShape()->calculateLocalInertia(m, inertia);
        b->rigid->setMassProps(m, inertia);
        b->rigid->updateInertiaTensor();
    }
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = impl->Find(id);
    if (!b || b->desc.useGravity == useGravity) return;
    b->desc.useGravity = useGravity;
    if (b->rigid) impl->Reinsert(*b);
}

void PhysicsWorld::SetFactors(BodyId id, Vec3 linear, Vec3 angular) {
    BodyRec* b = impl->Find(id);
    if (!b) return;
    b->desc.linearFactor = linear;
    b->desc.angularFactor = angular;
    if (!b->rigid) return;
    b->rigid->setLinearFactor(ToBt(linear));
    b->rigid->setAngularFactor(b->desc.maxAngularVelocity == 0.f ? btVector3(0, 0, 0) : ToBt(angular));
    b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() * ToBt(linear));
    b->rigid->setAngularVelocity(b->rigid->getAngularVelocity() * b->rigid->getAngularFactor());
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float max) {
    BodyRec* b = impl->Find(id);
    if (!b || !(max >= 0.f)) return;
    b->desc.maxAngularVelocity = max;
    SetFactors(id, b->desc.linearFactor, b->desc.angularFactor);
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRec* b = impl->Find(id);
    if (!b || !std::isfinite(linear) || !std::isfinite(angular)) return;
    b->desc.linearDamping = linear;
    b->desc.angularDamping = angular;
    if (b->rigid) b->rigid->setDamping(std::clamp(linear, 0.f, 1.f), std::clamp(angular, 0.f, 1.f));
}

void PhysicsWorld::SetCentreOfMass(BodyId id, std::optional<Vec3> local) {
    BodyRec* b = impl->Find(id);
    if (!b) return;
    b->desc.centreOfMass = local;
    if (b->desc.kind == BodyKind::Dynamic) SetShapes(id, b->desc.shapes);
}

Vec3 PhysicsWorld::GetCentreOfMass(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b ? FromBt(b->com) : Vec3{};
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = impl->Find(id);
    if (!b || !b->rigid || b->desc.kind != BodyKind::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = impl->Find(id);
    if (b && b->rigid && b->desc.kind == BodyKind::Dynamic) b->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = impl->Find(id);
    return b && b->rigid && b->desc.kind == BodyKind::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl->gravity = ToBt(g);
    impl->world.setGravity(impl->gravity);
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl->gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log("physics: IgnoreLayerCollision needs layers 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    if (ignore) {
        impl->collides[a] &= ~(1u << b);
        impl->collides[b] &= ~(1u << a);
    } else {
        impl->collides[a] |= 1u << b;
        impl->collides[b] |= 1u << a;
    }
    impl->DropContactCaches();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl->collides[a] & (1u << b)) == 0;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    impl->ClampSpin();
    impl->world.stepSimulation(dt, 0, dt);
    impl->ClampSpin();
    for (auto& [id, body] : impl->bodies) {
        if (body->rigid) impl->PlaceTriggers(*body);
    }
    impl->CollectEvents();
}

const std::vector<PairEvent>& PhysicsWorld::Events() const {
    return impl->events;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) const {
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.f) || layerMask == 0) return std::nullopt;
    btVector3 dir = ToBt(direction);
    const float len = dir.length();
    if (!(len > 1e-12f)) return std::nullopt;
    dir /= len;
    const float length = std::min(maxDistance, MAX_RAY_LENGTH);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + dir * length;

    // The bare static meshes first, straight through their grids; Bullet's broadphase only for the rest, and then
    // only for hits nearer than the meshes gave. Both sides use Bullet's arithmetic, so the hit is the one Bullet's
    // own ray test finds.
    impl->RefreshRayLists();
    btScalar fraction = 1.f;
    const ObjectRec* rec = nullptr;
    int shape = 0;
    btVector3 normal(0, 0, 0);
    for (const ObjectRec* r : impl->rayMeshes) {
        if ((r->layerBits & layerMask) == 0) continue;
        const btTransform& pose = r->object->getWorldTransform();
        const btTransform toLocal = pose.inverse();
        const btVector3 fromLocal = toLocal * from;
        const btVector3 toLocalEnd = toLocal * to;
        StaticMeshIndex::RayHit h;
        h.fraction = fraction;
        if (!r->rayMesh->index.Raycast(fromLocal, toLocalEnd, h)) {
            TreeRay tree(fromLocal, toLocalEnd, fraction);
            r->rayMesh->performRaycast(&tree, fromLocal, toLocalEnd);
            h.fraction = tree.m_hitFraction;
            h.normal = tree.normal;
            h.triangle = tree.triangle;
        }
        if (h.triangle < 0) continue;
        fraction = h.fraction;
        normal = pose.getBasis() * h.normal;
        rec = r;
        shape = r->childToShape.front();
    }

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        std::uint32_t mask;
        bool triggers;
        int shape = 0;
        Callback(const btVector3& f, const btVector3& t, std::uint32_t m, bool tr)
            : ClosestRayResultCallback(f, t), mask(m), triggers(tr) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectRec* r = RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!r || r->rayMesh || (r->layerBits & mask) == 0) return false;
            return triggers || r->triggerShape < 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
            const ObjectRec* r = RecOf(result.m_collisionObject);
            int s = 0;
            if (r->triggerShape >= 0) {
                s = r->triggerShape;
            } else if (!r->childToShape.empty()) {
                int child = 0;
                if (r->childToShape.size() > 1 && result.m_localShapeInfo)
                    child = result.m_localShapeInfo->m_triangleIndex;
                if (child < 0 || child >= static_cast<int>(r->childToShape.size())) child = 0;
                s = r->childToShape[static_cast<std::size_t>(child)];
            }
            const ShapeDesc* d = ShapeOf(r, s);
            if (d && (mask & (1u << (d->layer & 31))) == 0) return m_closestHitFraction;
            shape = s;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
        }
    };
    const std::uint32_t others = impl->otherSolidLayers | (hitTriggers ? impl->triggerLayers : 0u);
    if ((others & layerMask) != 0) {
        Callback cb(from, to, layerMask, hitTriggers);
        cb.m_closestHitFraction = fraction;
        impl->world.rayTest(from, to, cb);
        if (cb.hasHit()) {
            fraction = cb.m_closestHitFraction;
            normal = cb.m_hitNormalWorld;
            rec = RecOf(cb.m_collisionObject);
            shape = cb.shape;
        }
    }
    if (!rec) return std::nullopt;
    RayHit hit;
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    hit.point = FromBt(point);
    btVector3 n = normal;
    if (n.length2() > 0.f) n.normalize();
    if (n.dot(dir) > 0.f) n = -n;
    hit.normal = FromBt(n);
    hit.distance = fraction * length;
    hit.hit = {rec->body->id, shape, Impl::UserOf(rec, shape)};
    return hit;
}

bool PhysicsWorld::GetBounds(BodyId id, Vec3& centre, Vec3& halfSize) const {
    const BodyRec* b = impl->Find(id);
    if (!b || b->solid.childToShape.empty()) return false;
    const btTransform& pose = b->solid.object->getWorldTransform();
    const btCollisionShape* root = b->solid.object->getCollisionShape();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    // The shapes' own bounds, without the slack the spheres and meshes carry for Bullet.
    auto add = [&](const btCollisionShape* shape, const btTransform& t) {
        btVector3 a, z;
        shape->getAabb(t, a, z);
        const int type = shape->getShapeType();
        if (type == SPHERE_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            const btVector3 slack(BOUNDS_SLACK, BOUNDS_SLACK, BOUNDS_SLACK);
            a += slack;
            z -= slack;
        }
        lo.setMin(a);
        hi.setMax(z);
    };
    if (root->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(root);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            add(compound->getChildShape(i), pose * compound->getChildTransform(i));
        }
    } else {
        add(root, pose);
    }
    centre = FromBt((lo + hi) * 0.5f);
    halfSize = FromBt((hi - lo) * 0.5f);
    return true;
}

}  // namespace engine::physics
