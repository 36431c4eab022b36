// The Bullet pieces the physics world is built from: conversions between our value types and Bullet's, shapes whose
// bounds carry a little slack, the track mesh that answers box queries from its grid, the compound-against-mesh pair
// that skips cars far from any triangle, a ray down a mesh's own tree, and the solver that only sees contacts that
// hold points. Used by PhysicsWorld only.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticMeshIndex.h"
#include "engine/physics/StepClock.h"

namespace engine::physics {

// Bitwise, padding lanes included: equal bits give equal answers, and a pose or velocity alike but in its padding
// merely has what was worked out from it worked out again.
inline bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every shape's bounds reach this far past its surface. Bullet drops the narrow-phase work (and the contact points)
// of a compound's part whose bounds stop touching the other side's, so a wheel resting exactly on the road would
// lose its contact for a step whenever it rose by a hair; with the slack the points live as long as Bullet keeps
// them anyway (its contacts break at 2 cm).
constexpr float BOUNDS_SLACK = 0.02f;

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    const float len = r.length();
    if (!(len > 1e-6f)) return btQuaternion::getIdentity();
    return r / len;
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) {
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
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo, const btVector3& hi) const override;

private:
    mutable bool boundsKnown = false;
    mutable float boundsPose[12] = {};
    mutable btVector3 boundsLo, boundsHi;
};

// A compound body against a mesh: Bullet's compound algorithm, skipped while no triangle is anywhere near the
// compound and none of its parts holds a contact from before (then it would find nothing and change nothing). A car
// is always inside the bounds of the whole track's wall mesh, so without this every wheel and the body would search
// the walls every step. A search that finds nothing is made over a box a little larger than needed, so the steps
// after it need no search at all while the compound stays inside that box: for a moving body against a mesh at the
// origin (every car on its track), the box around its broadphase bounds stretched BOX_AHEAD_STEPS of its last step
// ahead and BOX_SIDE wider; otherwise a cube CLEAR_AHEAD wider than the compound reaches, turned any way.
constexpr float NEAR_MESH = 0.1f;
constexpr float CLEAR_AHEAD = 1.f;
constexpr float BOX_AHEAD_STEPS = 4.f;
constexpr float BOX_SIDE = 0.05f;

class CompoundMeshAlgorithm final : public btCollisionAlgorithm {
public:
    CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner, bool swapped)
        : btCollisionAlgorithm(ci), inner(inner), swapped(swapped) {}
    ~CompoundMeshAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return inner->calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& out) override { inner->getAllContactManifolds(out); }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* bullets = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

private:
    // Whether the mesh has no triangle near a compound with these world bounds: no search while they stay inside
    // the box last found clear (with the mesh where it was), a search over a larger box than needed when not.
    bool FarFromMesh(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* meshWrap,
                     const IndexedMesh& mesh);
    // The same for a body whose broadphase bounds are up to date (every active one during the pass) against a mesh
    // in the world's space: those bounds hold the compound's own, so a box around them found clear answers for every
    // step whose box lies inside it.
    bool FarByBounds(const btCollisionObjectWrapper* compoundWrap, const btBroadphaseProxy& proxy,
                     const IndexedMesh& mesh);
    // The search over the compound's own bounds, NEAR_MESH wider: the answer itself.
    bool OwnBoundsClear(const btCollisionObjectWrapper* compoundWrap, const IndexedMesh& mesh);
    void KeepBox(const btVector3& lo, const btVector3& hi);

    btCollisionAlgorithm* inner;
    bool swapped;
    bool ranOnce = false;
    // Set while no search has been run since the parts' caches were last found empty: they stay so until the
    // inner algorithm runs again.
    bool cachesEmpty = false;
    // No triangle within reach + NEAR_MESH + CLEAR_AHEAD of clearAt, per axis, in the mesh at knownMeshPose.
    bool clearKnown = false;
    bool reachKnown = false;
    int clearRevision = -1;  // of the compound, when its reach was found
    int skipAhead = 0;       // steps left without the larger search, after one that met triangles
    btScalar reach = 0;      // how far the compound's bounds reach from its origin, turned any way
    btVector3 clearAt;
    // The box last found clear around the broadphase bounds (the world's space), and the origin at the last step;
    // plain numbers, as Bullet's pool keeps algorithms no larger than its own.
    bool boxKnown = false, lastKnown = false;
    btScalar boxLo[3] = {}, boxHi[3] = {}, lastAt[3] = {};
    bool meshKnown = false;
    bool worldSpace = false;  // the mesh sits at the origin, unturned
    btTransform knownMeshPose;
};

// Two compounds of one part each (a car's body box against another car's, or against a wall box): what Bullet's
// compound-against-compound algorithm does for them, without its per-pair trees, pair hash and stack: the one part
// pair is tested, made, refreshed and dropped at the same moments and in the same order, so the contacts are
// Bullet's bit for bit. Made only for compounds with one part and a bounds tree each; any other pair keeps Bullet's.
class SinglePartsAlgorithm final : public btCollisionAlgorithm {
public:
    SinglePartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                         const btCollisionObjectWrapper* w1);
    ~SinglePartsAlgorithm() override { DropPart(); }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.f;
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (part) part->getAllContactManifolds(out);
    }

    // Whether a pair of these two shapes can take this algorithm.
    static bool Fits(const btCollisionShape* a, const btCollisionShape* b);

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* bullets = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

private:
    void DropPart();

    btCollisionAlgorithm* part = nullptr;  // the part pair's algorithm while their bounds meet
    bool partBoxes = false;                // it is a BoxPairAlgorithm (both parts are boxes)
    btPersistentManifold* shared = nullptr;
    int revision0 = 0, revision1 = 0;
    btManifoldArray manifolds;
};

// Where two boxes (half extents half0 and half1, at poses pose0 and pose1) touch, as one point: the normal of least
// penetration over the fifteen separating axes (pointing from box 1 towards box 0, Bullet's way), how deep the boxes
// overlap along it, and a point on box 1's surface. The axes are weighed as Bullet's box test weighs them (edge axes
// a little less than face axes, nearly parallel edges not at all), so the normal is the one it picks. For a face axis
// the point is the middle of the overlap of the incident face with the reference face along the reference face's two
// sides, as deep as the patch is there; faces tilted against each other take the middle of the incident face's
// corners clipped to the reference face and inside the other box, with their mean depth. For two edges it is
// Bullet's one point. False when an axis separates the boxes.
struct BoxTouch {
    btVector3 normal, at;
    btScalar depth = 0;  // positive when the boxes overlap
};
bool TouchBoxes(const btTransform& pose0, const btVector3& half0, const btTransform& pose1, const btVector3& half1,
                BoxTouch& touch);

// Two boxes: Bullet's box-against-box test, or for two simulated bodies our own one-point test (TouchBoxes). Bullet
// hands such a pair up to four points across the patch the boxes meet by: four contact rows and four friction rows in
// the solver, each pass. Between two simulated bodies (cars pushing each other, whose velocities the game writes every
// step) one point in the middle of the patch, as deep as the boxes overlap there, carries the same push through the
// same place; it is also free of the turn a sequential solver gives a pair pushed through only some of the patch's
// corners. Points of earlier steps are dropped once the test finds the boxes touching again (a test that finds them
// apart leaves Bullet's refreshed points, as Bullet does). A box against a static or kinematic one (a wall, a floor)
// keeps every point Bullet's test finds: a box resting on one point would tip over.
class BoxPairAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoxPairAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                     const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1);
    ~BoxPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.f;
    }
    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold && own) out.push_back(manifold);
    }
    // The one cache getAllContactManifolds hands out, if any.
    btPersistentManifold* OwnManifold() const { return own ? manifold : nullptr; }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

private:
    btPersistentManifold* manifold = nullptr;
    bool own = false;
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
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
};

// Bullet's world, with the time its collision pass and its solver take summed, so the benchmarks can tell which part
// of a step costs what. Two readings of the step clock per part and step.
struct TimedWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    StepClock::Ticks collisionTicks = 0, solverTicks = 0;

    // The objects that can move, handed over by the physics world before each step. Bullet's own step walks every
    // object of the world to find them (a track holds a thousand static ones); these two do the same work on this
    // list, in the world's order, so the results are Bullet's.
    btAlignedObjectArray<btCollisionObject*> movers;
    // Set whenever objects come or go (the movers, their order in the world and their kinds may have changed): the
    // list is made again before the next step.
    bool moversStale = true;
    bool moversSimulated = false;  // some mover is a simulated body
    // Bullet works out a kinematic body's velocities from its last pose and its new one. A body whose poses and
    // velocities are still, bit for bit, those of the last time they were worked out would get the same answer
    // again (a ghost waiting at the start, or done with its lap), so it is left as it is.
    void saveKinematicState(btScalar dt) override;
    // Bullet's bounds of every active mover, handed to its broadphase as Bullet does. A compound's bounds come of
    // the box of its parts it keeps, in Bullet's own arithmetic, without the two calls into Bullet that get there.
    void updateAabbs() override;
    // Bullet's bounds of a compound shape at `pose`: its getAabb, term by term.
    static void CompoundAabb(const btCompoundShape& shape, const btTransform& pose, btVector3& lo, btVector3& hi);

    struct KinematicRest {
        const btCollisionObject* object = nullptr;
        btScalar dt = 0;
        btTransform pose = btTransform::getIdentity();  // the last pose and the one before it, when they were one
        // The velocities that came of it (the interpolation ones are the same).
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    };
    btAlignedObjectArray<KinematicRest> rests;  // by place in the movers

    // Bullet's damping, and its predicted poses only where something reads them. It scales the velocities by
    // (1 - damping) to the power of the step, two powers per body and step that come out as exactly one for bodies
    // without damping. The pose it predicts for each simulated body is only read by swept contacts and the
    // continuous bounds (this world has no motion states), and the integration overwrites it; without those it is
    // not worked out.
    void predictUnconstraintMotion(btScalar dt) override;
    bool SweptContacts() const;
    // Bullet's damping factor, (1 - damping) to the power of the step: every car has the same damping and every step
    // the same length, so the last power is kept with its base and exponent (the same bits in, the same bits out).
    struct Power {
        std::uint32_t base = 0x3f800000u, exponent = 0;  // 1 and 0
        btScalar value = 1;
        btScalar Of(btScalar b, btScalar e) {
            if (std::bit_cast<std::uint32_t>(b) != base || std::bit_cast<std::uint32_t>(e) != exponent) {
                base = std::bit_cast<std::uint32_t>(b);
                exponent = std::bit_cast<std::uint32_t>(e);
                value = btPow(b, e);
            }
            return value;
        }
    };
    Power linearDamping, angularDamping;

    // Bullet's islands, tagged over the movers instead of every object: static and kinematic objects never join
    // an island, so the same tags, unions and solver indices come out of a walk over a few dozen objects instead of
    // a track's thousand.
    void calculateSimulationIslands() override;

    // Bullet predicts every body's next pose here to find the ones fast enough for swept contacts, which only
    // bodies given a motion threshold ever get; without any such body all that is left is to reset the hit
    // fractions, as Bullet's own pass does.
    void createPredictiveContacts(btScalar dt) override;

    void performDiscreteCollisionDetection() override {
        const StepClock::Ticks start = StepClock::Now();
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        collisionTicks += StepClock::Now() - start;
    }
    // A step of a world with nothing simulated in it (only static and kinematic bodies): the kinematic bodies get
    // the velocities of their moves and the pairs are found, so triggers still report, with no motion, islands or
    // solver to run. What Bullet's own step would do for such a world, without its walks over every object.
    void StepPosedOnly(btScalar dt) {
        saveKinematicState(dt);
        getDispatchInfo().m_timeStep = dt;
        performDiscreteCollisionDetection();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        const StepClock::Ticks start = StepClock::Now();
        btDiscreteDynamicsWorld::solveConstraints(info);
        solverTicks += StepClock::Now() - start;
    }
};

}  // namespace engine::physics
