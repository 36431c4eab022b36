#include "engine/physics/BulletAdapters.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstring>
#include <new>

namespace engine::physics {

void IndexedMesh::getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const {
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

void IndexedMesh::processAllTriangles(btTriangleCallback* callback, const btVector3& lo, const btVector3& hi) const {
    if (index.empty()) {
        Slack<btBvhTriangleMeshShape>::processAllTriangles(callback, lo, hi);
    } else {
        index.ForEachInBox(*callback, lo, hi);
    }
}

CompoundMeshAlgorithm::~CompoundMeshAlgorithm() {
    inner->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner);
}

bool CompoundMeshAlgorithm::FarFromMesh(const btCollisionObjectWrapper* compoundWrap,
                                        const btCollisionObjectWrapper* meshWrap, const IndexedMesh& mesh) {
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btTransform& pose = compoundWrap->getWorldTransform();
    const btTransform& meshPose = meshWrap->getWorldTransform();
    const btVector3& at = pose.getOrigin();
    // A centimetre, far more than the rounding of the boxes below (and of their carrying into the mesh's space), so
    // the box a search would look at lies inside the box the clear search looked at.
    constexpr float INSET = 0.01f;
    // What is known holds for the mesh where it was: a mesh placed anew is looked at afresh.
    if (!meshKnown || !SameBits(meshPose, knownMeshPose)) {
        knownMeshPose = meshPose;
        meshKnown = true;
        clearKnown = false;
        boxKnown = false;
        // A mesh at the origin, unturned (every track), has the world's own space: a box carried into it comes out
        // the same, bit for bit, so it is taken as it is.
        const btMatrix3x3& basis = meshPose.getBasis();
        worldSpace = basis[0] == btVector3(1, 0, 0) && basis[1] == btVector3(0, 1, 0) &&
                     basis[2] == btVector3(0, 0, 1) && meshPose.getOrigin() == btVector3(0, 0, 0);
    }
    // An active body's broadphase bounds (its whole shape's at its pose, grown by Bullet's contact threshold) are
    // brought up to date before this pass.
    const btCollisionObject* object = compoundWrap->getCollisionObject();
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (worldSpace && proxy && object->isActive() && &pose == &object->getWorldTransform() &&
        object->getCollisionShape() == compound)
        return FarByBounds(compoundWrap, *proxy, mesh);
    if (clearKnown && compound->getUpdateRevision() == clearRevision) {
        const btVector3 moved = (at - clearAt).absolute();
        if (moved.x() <= CLEAR_AHEAD - INSET && moved.y() <= CLEAR_AHEAD - INSET && moved.z() <= CLEAR_AHEAD - INSET)
            return true;
    }
    clearKnown = false;
    auto clear = [&](const btVector3& centre, const btVector3& half) {
        if (worldSpace) return !mesh.index.AnyInBox(centre - half, centre + half);
        btVector3 localLo, localHi;
        btTransformAabb(half, 0.f, meshPose.inverse() * btTransform(btMatrix3x3::getIdentity(), centre), localLo,
                        localHi);
        return !mesh.index.AnyInBox(localLo, localHi);
    };
    if (skipAhead > 0) {
        --skipAhead;
    } else {
        // Turned any way, the compound stays within its farthest corner's reach of its origin.
        if (compound->getUpdateRevision() != clearRevision || !reachKnown) {
            btVector3 lo, hi;
            compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 corner = lo.absolute();
            corner.setMax(hi.absolute());
            reach = corner.length() + INSET;
            clearRevision = compound->getUpdateRevision();
            reachKnown = true;
        }
        const btScalar half = reach + NEAR_MESH + CLEAR_AHEAD;
        if (clear(at, btVector3(half, half, half))) {
            clearKnown = true;
            clearAt = at;
            return true;
        }
        // Walls near by: the next few steps only ask about the compound's own bounds.
        skipAhead = 2;
    }
    return OwnBoundsClear(compoundWrap, mesh);
}

bool CompoundMeshAlgorithm::OwnBoundsClear(const btCollisionObjectWrapper* compoundWrap, const IndexedMesh& mesh) {
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    btVector3 lo, hi;
    compound->getAabb(compoundWrap->getWorldTransform(), lo, hi);
    const btVector3 pad(NEAR_MESH, NEAR_MESH, NEAR_MESH);
    const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f + pad;
    if (worldSpace) return !mesh.index.AnyInBox(centre - half, centre + half);
    btVector3 localLo, localHi;
    btTransformAabb(half, 0.f, knownMeshPose.inverse() * btTransform(btMatrix3x3::getIdentity(), centre), localLo,
                    localHi);
    return !mesh.index.AnyInBox(localLo, localHi);
}

void CompoundMeshAlgorithm::KeepBox(const btVector3& lo, const btVector3& hi) {
    boxKnown = true;
    for (int k = 0; k < 3; ++k) {
        boxLo[k] = lo[k];
        boxHi[k] = hi[k];
    }
}

bool CompoundMeshAlgorithm::FarByBounds(const btCollisionObjectWrapper* compoundWrap, const btBroadphaseProxy& proxy,
                                        const IndexedMesh& mesh) {
    // A centimetre more than needed: the box around the broadphase bounds holds the one around the compound's own,
    // rounding and all.
    const btScalar reachOut = NEAR_MESH + 0.01f;
    const btVector3 pad(reachOut, reachOut, reachOut);
    const btVector3 lo = proxy.m_aabbMin - pad, hi = proxy.m_aabbMax + pad;
    const btVector3& at = compoundWrap->getWorldTransform().getOrigin();
    const btVector3 was(lastAt[0], lastAt[1], lastAt[2]);
    const bool wasKnown = lastKnown;
    for (int k = 0; k < 3; ++k) lastAt[k] = at[k];
    lastKnown = true;
    if (boxKnown && lo.x() >= boxLo[0] && lo.y() >= boxLo[1] && lo.z() >= boxLo[2] && hi.x() <= boxHi[0] &&
        hi.y() <= boxHi[1] && hi.z() <= boxHi[2])
        return true;
    boxKnown = false;
    if (skipAhead > 0) {
        --skipAhead;
    } else {
        // The box stretched along the way the compound went last step, for a few more such steps, and a little
        // wider all round for its turning and drifting.
        const btVector3 side(BOX_SIDE, BOX_SIDE, BOX_SIDE);
        btVector3 ahead = wasKnown ? (at - was) * btScalar(BOX_AHEAD_STEPS) : btVector3(0, 0, 0);
        btVector3 back = ahead;
        back.setMin(btVector3(0, 0, 0));
        ahead.setMax(btVector3(0, 0, 0));
        const btVector3 farLo = lo - side + back, farHi = hi + side + ahead;
        if (!mesh.index.AnyInBox(farLo, farHi)) {
            KeepBox(farLo, farHi);
            return true;
        }
        // Walls near by: the next few steps only ask about the compound's own surroundings.
        skipAhead = 2;
    }
    if (!mesh.index.AnyInBox(lo, hi)) {
        KeepBox(lo, hi);
        return true;
    }
    return OwnBoundsClear(compoundWrap, mesh);
}

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                             const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* meshWrap = swapped ? w0 : w1;
    const btCollisionObjectWrapper* compoundWrap = swapped ? w1 : w0;
    const auto* mesh = static_cast<const IndexedMesh*>(meshWrap->getCollisionShape());
    // The first pass always runs: it makes the parts' contact caches, in the order Bullet always made them.
    if (ranOnce && !mesh->index.empty() && FarFromMesh(compoundWrap, meshWrap, *mesh)) {
        if (cachesEmpty) return;
        btManifoldArray manifolds;
        inner->getAllContactManifolds(manifolds);
        bool empty = true;
        for (int i = 0; i < manifolds.size() && empty; ++i) empty = manifolds[i]->getNumContacts() == 0;
        if (empty) {
            cachesEmpty = true;
            return;
        }
    }
    ranOnce = true;
    cachesEmpty = false;
    inner->processCollision(w0, w1, info, result);
}

// Bullet's pool hands out blocks the size of its largest own algorithm.
static_assert(sizeof(CompoundMeshAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));
static_assert(sizeof(SinglePartsAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));
static_assert(sizeof(BoxPairAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));

btCollisionAlgorithm* CompoundMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    btCollisionAlgorithm* inner = bullets->CreateCollisionAlgorithm(ci, w0, w1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
    return new (mem) CompoundMeshAlgorithm(ci, inner, m_swapped);
}

bool SinglePartsAlgorithm::Fits(const btCollisionShape* a, const btCollisionShape* b) {
    if (!a->isCompound() || !b->isCompound()) return false;
    const auto* ca = static_cast<const btCompoundShape*>(a);
    const auto* cb = static_cast<const btCompoundShape*>(b);
    return ca->getNumChildShapes() == 1 && cb->getNumChildShapes() == 1 && ca->getDynamicAabbTree() &&
           cb->getDynamicAabbTree() && ca->getDynamicAabbTree()->m_root && cb->getDynamicAabbTree()->m_root;
}

SinglePartsAlgorithm::SinglePartsAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
    : btCollisionAlgorithm(ci), shared(ci.m_manifold) {
    revision0 = static_cast<const btCompoundShape*>(w0->getCollisionShape())->getUpdateRevision();
    revision1 = static_cast<const btCompoundShape*>(w1->getCollisionShape())->getUpdateRevision();
}

void SinglePartsAlgorithm::DropPart() {
    if (!part) return;
    part->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(part);
    part = nullptr;
}

void SinglePartsAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
    const auto* compound0 = static_cast<const btCompoundShape*>(w0->getCollisionShape());
    const auto* compound1 = static_cast<const btCompoundShape*>(w1->getCollisionShape());
    if (compound0->getUpdateRevision() != revision0 || compound1->getUpdateRevision() != revision1) {
        DropPart();
        revision0 = compound0->getUpdateRevision();
        revision1 = compound1->getUpdateRevision();
    }
    const btScalar threshold = result->m_closestPointDistanceThreshold;
    const btVector3 pad(threshold, threshold, threshold);
    // Two bodies whose broadphase bounds (their whole shape's, grown by Bullet's contact threshold, brought up to
    // date for every active body before this pass and for static ones whenever placed) stay apart have parts whose
    // bounds are apart too: with no part pair held, nothing below would run.
    if (!part) {
        const btCollisionObject* o0 = w0->getCollisionObject();
        const btCollisionObject* o1 = w1->getCollisionObject();
        const btBroadphaseProxy* p0 = o0->getBroadphaseHandle();
        const btBroadphaseProxy* p1 = o1->getBroadphaseHandle();
        if (p0 && p1 && (o0->isActive() || o0->isStaticObject()) && (o1->isActive() || o1->isStaticObject()) &&
            &w0->getWorldTransform() == &o0->getWorldTransform() &&
            &w1->getWorldTransform() == &o1->getWorldTransform() &&
            !TestAabbAgainstAabb2(p0->m_aabbMin - pad, p0->m_aabbMax + pad, p1->m_aabbMin, p1->m_aabbMax))
            return;
    }
    // The points kept from before are refreshed first, at the bodies' new poses.
    if (part) {
        auto refresh = [&](btPersistentManifold* m) {
            if (m->getNumContacts() == 0) return;
            result->setPersistentManifold(m);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        };
        if (partBoxes) {
            // Two boxes (every car's body against another's): their one cache, without the list.
            if (btPersistentManifold* m = static_cast<BoxPairAlgorithm*>(part)->OwnManifold()) refresh(m);
        } else {
            manifolds.resizeNoInitialize(0);
            part->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) refresh(manifolds[m]);
        }
    }
    const btCollisionShape* shape0 = compound0->getChildShape(0);
    const btCollisionShape* shape1 = compound1->getChildShape(0);
    const btTransform world0 = w0->getWorldTransform() * compound0->getChildTransform(0);
    const btTransform world1 = w1->getWorldTransform() * compound1->getChildTransform(0);
    // Asked once or twice (before the test and after it), with the same poses: worked out once.
    int meet = -1;
    auto partsMeet = [&] {
        if (meet < 0) {
            btVector3 lo0, hi0, lo1, hi1;
            shape0->getAabb(world0, lo0, hi0);
            shape1->getAabb(world1, lo1, hi1);
            lo0 -= pad;
            hi0 += pad;
            meet = TestAabbAgainstAabb2(lo0, hi0, lo1, hi1) ? 1 : 0;
        }
        return meet == 1;
    };

    // Bullet's tree pass: the second part's bounds carried into the first compound's space meet the first's.
    const btDbvtVolume& volume0 = compound0->getDynamicAabbTree()->m_root->volume;
    const btDbvtVolume& volume1 = compound1->getDynamicAabbTree()->m_root->volume;
    const btTransform xform = w0->getWorldTransform().inverse() * w1->getWorldTransform();
    btVector3 lo, hi;
    btTransformAabb(volume1.Mins(), volume1.Maxs(), 0.f, xform, lo, hi);
    lo -= pad;
    hi += pad;
    const btDbvtVolume moved = btDbvtVolume::FromMM(lo, hi);
    if (Intersect(volume0, moved) &&
        (!gCompoundCompoundChildShapePairCallback || gCompoundCompoundChildShapePairCallback(shape0, shape1)) &&
        partsMeet()) {
        btCollisionObjectWrapper part0(w0, shape0, w0->getCollisionObject(), world0, -1, 0);
        btCollisionObjectWrapper part1(w1, shape1, w1->getCollisionObject(), world1, -1, 0);
        btCollisionAlgorithm* algorithm = part;
        const bool closest = threshold > 0;
        if (closest) {
            algorithm = m_dispatcher->findAlgorithm(&part0, &part1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        } else if (!algorithm) {
            algorithm = part = m_dispatcher->findAlgorithm(&part0, &part1, shared, BT_CONTACT_POINT_ALGORITHMS);
            // The dispatcher makes a BoxPairAlgorithm for every two boxes.
            partBoxes = shape0->getShapeType() == BOX_SHAPE_PROXYTYPE && shape1->getShapeType() == BOX_SHAPE_PROXYTYPE;
        }
        const btCollisionObjectWrapper* was0 = result->getBody0Wrap();
        const btCollisionObjectWrapper* was1 = result->getBody1Wrap();
        result->setBody0Wrap(&part0);
        result->setBody1Wrap(&part1);
        result->setShapeIdentifiersA(-1, 0);
        result->setShapeIdentifiersB(-1, 0);
        algorithm->processCollision(&part0, &part1, info, result);
        result->setBody0Wrap(was0);
        result->setBody1Wrap(was1);
        if (closest) {
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
        }
    }
    // A part pair whose bounds parted is dropped, with its contacts.
    if (part && !partsMeet()) DropPart();
}

btCollisionAlgorithm* SinglePartsAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    if (!Fits(w0->getCollisionShape(), w1->getCollisionShape())) return bullets->CreateCollisionAlgorithm(ci, w0, w1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SinglePartsAlgorithm));
    return new (mem) SinglePartsAlgorithm(ci, w0, w1);
}

BoxPairAlgorithm::BoxPairAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                                   const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
    : btActivatingCollisionAlgorithm(ci, w0, w1), manifold(shared) {
    if (!manifold && m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
        manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
        own = true;
    }
}

BoxPairAlgorithm::~BoxPairAlgorithm() {
    if (own && manifold) m_dispatcher->releaseManifold(manifold);
}

bool TouchBoxes(const btTransform& pose0, const btVector3& half0, const btTransform& pose1, const btVector3& half1,
                BoxTouch& touch) {
    const btMatrix3x3& b0 = pose0.getBasis();
    const btMatrix3x3& b1 = pose1.getBasis();
    const btVector3 u[3] = {b0.getColumn(0), b0.getColumn(1), b0.getColumn(2)};
    const btVector3 v[3] = {b1.getColumn(0), b1.getColumn(1), b1.getColumn(2)};
    const btVector3 p = pose1.getOrigin() - pose0.getOrigin();
    const btScalar a[3] = {half0.x(), half0.y(), half0.z()};
    const btScalar b[3] = {half1.x(), half1.y(), half1.z()};
    btScalar r[3][3], q[3][3], pp[3];
    // The loops over the axes are unrolled: with every index known, the sums stay in registers (and come out the
    // same, term by term).
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        pp[i] = u[i].dot(p);
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            r[i][j] = u[i].dot(v[j]);
            q[i][j] = btFabs(r[i][j]);
        }
    }
    // The least deep axis so far (s, the largest overlap below zero), as code 1-3 (a face of box 0), 4-6 (a face of
    // box 1) or 7-15 (box 0's edge i crossed with box 1's edge j, 7 + 3i + j).
    btScalar s = -BT_LARGE_FLOAT;
    int code = 0;
    bool invert = false;
    btVector3 axis(0, 0, 0);
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const btScalar s2 = btFabs(pp[i]) - (a[i] + b[0] * q[i][0] + b[1] * q[i][1] + b[2] * q[i][2]);
        if (s2 > 0) return false;
        if (s2 > s) {
            s = s2;
            code = 1 + i;
            invert = pp[i] < 0;
            axis = u[i];
        }
    }
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        const btScalar along = v[j].dot(p);
        const btScalar s2 = btFabs(along) - (a[0] * q[0][j] + a[1] * q[1][j] + a[2] * q[2][j] + b[j]);
        if (s2 > 0) return false;
        if (s2 > s) {
            s = s2;
            code = 4 + j;
            invert = along < 0;
            axis = v[j];
        }
    }
    // Edge axes: the extents are taken a hair larger, so edges nearly parallel (whose cross is nearly zero) never
    // win on rounding, and an edge axis must be 5% less deep than the best face axis to be taken.
    constexpr btScalar fudge = 1.05f;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) q[i][j] += btScalar(1.0e-5f);
    btVector3 local(0, 0, 0);
    bool edge = false;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // e_i x (column j of r), in box 0's frame.
            btScalar n[3];
            n[i] = 0;
            n[i1] = -r[i2][j];
            n[i2] = r[i1][j];
            const btScalar along = pp[i1] * n[i1] + pp[i2] * n[i2];
            const btScalar extent = a[i1] * q[i2][j] + a[i2] * q[i1][j] + b[j1] * q[i][j2] + b[j2] * q[i][j1];
            btScalar s2 = btFabs(along) - extent;
            if (s2 > SIMD_EPSILON) return false;
            const btScalar l = btSqrt(n[i1] * n[i1] + n[i2] * n[i2]);
            if (!(l > SIMD_EPSILON)) continue;
            s2 /= l;
            if (s2 * fudge > s) {
                s = s2;
                code = 7 + 3 * i + j;
                invert = along < 0;
                local.setValue(n[0] / l, n[1] / l, n[2] / l);
                edge = true;
            }
        }
    }
    if (!code) return false;
    btVector3 normal = edge ? b0 * local : axis;  // from box 0 towards box 1
    if (invert) normal = -normal;

    if (code > 6) {
        // An edge of each: the closest points of the two edges nearest the other box.
        btVector3 pa = pose0.getOrigin(), pb = pose1.getOrigin();
        for (int k = 0; k < 3; ++k) {
            pa += (normal.dot(u[k]) > 0 ? a[k] : -a[k]) * u[k];
            pb += (normal.dot(v[k]) > 0 ? -b[k] : b[k]) * v[k];
        }
        const btVector3& ua = u[(code - 7) / 3];
        const btVector3& ub = v[(code - 7) % 3];
        const btVector3 gap = pb - pa;
        const btScalar uaub = ua.dot(ub);
        const btScalar q1 = ua.dot(gap), q2 = -ub.dot(gap);
        btScalar d = 1 - uaub * uaub;
        btScalar beta = 0;
        if (d > btScalar(0.0001f)) beta = (uaub * q1 + q2) / d;
        touch.normal = -normal;
        touch.at = pb + ub * beta;
        touch.depth = -s;
        return true;
    }

    // A face of one box (the reference) against the nearest face of the other (the incident one).
    const bool onFirst = code <= 3;
    const btVector3* ra = onFirst ? u : v;
    const btVector3* rb = onFirst ? v : u;
    const btScalar* sa = onFirst ? a : b;
    const btScalar* sb = onFirst ? b : a;
    const btVector3 normal2 = onFirst ? normal : -normal;  // out of the reference face
    const btScalar nr[3] = {rb[0].dot(normal2), rb[1].dot(normal2), rb[2].dot(normal2)};
    const btScalar anr[3] = {btFabs(nr[0]), btFabs(nr[1]), btFabs(nr[2])};
    int lanr, a1, a2;
    if (anr[1] > anr[0]) {
        if (anr[1] > anr[2]) {
            a1 = 0, lanr = 1, a2 = 2;
        } else {
            a1 = 0, a2 = 1, lanr = 2;
        }
    } else if (anr[0] > anr[2]) {
        lanr = 0, a1 = 1, a2 = 2;
    } else {
        a1 = 0, a2 = 1, lanr = 2;
    }
    const btVector3 pa = onFirst ? pose0.getOrigin() : pose1.getOrigin();
    // The incident face's centre, from the reference box's centre.
    const btVector3 centre = (onFirst ? p : -p) + (nr[lanr] < 0 ? sb[lanr] : -sb[lanr]) * rb[lanr];
    const int codeN = onFirst ? code - 1 : code - 4;
    const int code1 = codeN == 0 ? 1 : 0;
    const int code2 = codeN == 2 ? 1 : 2;
    const btScalar c1 = centre.dot(ra[code1]), c2 = centre.dot(ra[code2]);
    const btScalar m11 = ra[code1].dot(rb[a1]), m12 = ra[code1].dot(rb[a2]);
    const btScalar m21 = ra[code2].dot(rb[a1]), m22 = ra[code2].dot(rb[a2]);
    const btScalar k1 = m11 * sb[a1], k2 = m21 * sb[a1], k3 = m12 * sb[a2], k4 = m22 * sb[a2];
    const btScalar det = 1.f / (m11 * m22 - m12 * m21);
    const btScalar rest = sa[codeN] - normal2.dot(centre);
    const btScalar rect[2] = {sa[code1], sa[code2]};
    // (x, y) on the reference plane, from the incident face's centre, is centre + m1 * rb[a1] + m2 * rb[a2] on the
    // incident face, as deep as the reference face is above it there.
    struct OnIncident {
        btScalar m1, m2, depth;
    };
    auto onIncident = [&](btScalar x, btScalar y) {
        const btScalar m1 = (m22 * x - m12 * y) * det;
        const btScalar m2 = (-m21 * x + m11 * y) * det;
        return OnIncident{m1, m2, rest - m1 * nr[a1] - m2 * nr[a2]};
    };
    // The touch at that place, on box 1's surface.
    auto touchAt = [&](const OnIncident& o) {
        btVector3 at = centre + o.m1 * rb[a1] + o.m2 * rb[a2] + pa;
        if (!onFirst) at -= normal * o.depth;
        touch.normal = -normal;
        touch.at = at;
        touch.depth = o.depth;
        return true;
    };
    {
        // Cheaply first: the middle of the overlap of the incident face's extent along each of the reference face's
        // sides with that side. Exact for faces square to each other (a car pushed from behind or beside), close for
        // turned ones. The depth varies linearly over the face, so its value at the middle is the patch's mean.
        const btScalar e1 = btFabs(k1) + btFabs(k3), e2 = btFabs(k2) + btFabs(k4);
        const btScalar lo1 = btMax(c1 - e1, -rect[0]), hi1 = btMin(c1 + e1, rect[0]);
        const btScalar lo2 = btMax(c2 - e2, -rect[1]), hi2 = btMin(c2 + e2, rect[1]);
        const btScalar x = btScalar(0.5f) * (lo1 + hi1) - c1, y = btScalar(0.5f) * (lo2 + hi2) - c2;
        const OnIncident middle = onIncident(x, y);
        // Tilted faces, whose middle may stand out of the other box, take the corners' way below.
        if (middle.depth >= 0 && btFabs(middle.m1) <= sb[a1] && btFabs(middle.m2) <= sb[a2] &&
            btFabs(nr[lanr]) > btScalar(0.98f)) {
            return touchAt(middle);
        }
    }
    // The incident face's corners on the reference face's plane, clipped to its rectangle, one side at a time.
    btScalar poly[2][16] = {{c1 - k1 - k3, c2 - k2 - k4, c1 - k1 + k3, c2 - k2 + k4, c1 + k1 + k3, c2 + k2 + k4,
                             c1 + k1 - k3, c2 + k2 - k4}};
    int count = 4;
    int from = 0;
    for (int dir = 0; dir < 2; ++dir) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const btScalar* in = poly[from];
            btScalar* out = poly[1 - from];
            int kept = 0;
            for (int k = 0; k < count && kept < 8; ++k) {
                const btScalar* here = in + 2 * k;
                const btScalar* next = in + 2 * ((k + 1) % count);
                const btScalar hereOut = sign * here[dir] - rect[dir];
                const btScalar nextOut = sign * next[dir] - rect[dir];
                if (hereOut <= 0) {
                    out[2 * kept] = here[0];
                    out[2 * kept + 1] = here[1];
                    ++kept;
                    if (kept >= 8) break;
                }
                if ((hereOut < 0) != (nextOut < 0) && hereOut != 0 && nextOut != 0) {
                    const btScalar t = hereOut / (hereOut - nextOut);
                    out[2 * kept + dir] = sign * rect[dir];
                    out[2 * kept + 1 - dir] = here[1 - dir] + t * (next[1 - dir] - here[1 - dir]);
                    ++kept;
                }
            }
            count = kept;
            from = 1 - from;
            if (count == 0) return false;
        }
    }
    // Back on the incident face: only the corners inside the reference box count.
    btScalar sumX = 0, sumY = 0, sumDepth = 0;
    int inside = 0;
    const btScalar* corners = poly[from];
    for (int k = 0; k < count; ++k) {
        const btScalar x = corners[2 * k] - c1, y = corners[2 * k + 1] - c2;
        const btScalar depth = onIncident(x, y).depth;
        if (depth >= 0) {
            sumX += x;
            sumY += y;
            sumDepth += depth;
            ++inside;
        }
    }
    if (inside == 0) return false;
    const btScalar share = btScalar(1) / static_cast<btScalar>(inside);
    OnIncident mean = onIncident(sumX * share, sumY * share);
    mean.depth = sumDepth * share;
    return touchAt(mean);
}

void BoxPairAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                        const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold) return;
    result->setPersistentManifold(manifold);
    const auto* box0 = static_cast<const btBoxShape*>(w0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(w1->getCollisionShape());
    const bool moving = !w0->getCollisionObject()->isStaticOrKinematicObject() &&
                        !w1->getCollisionObject()->isStaticOrKinematicObject();
    if (!moving) {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = w0->getWorldTransform();
        input.m_transformB = w1->getWorldTransform();
        btBoxBoxDetector detector(box0, box1);
        detector.getClosestPoints(input, *result, info.m_debugDraw);
        if (own) result->refreshContactPoints();
        return;
    }
    BoxTouch touch;
    if (TouchBoxes(w0->getWorldTransform(), box0->getHalfExtentsWithMargin(), w1->getWorldTransform(),
                   box1->getHalfExtentsWithMargin(), touch)) {
        result->addContactPoint(touch.normal, touch.at, -touch.depth);
        // Only the point just found stays: its place on the side it was reported from is the one given here.
        for (int i = manifold->getNumContacts() - 1; i >= 0; --i) {
            const btManifoldPoint& mp = manifold->getContactPoint(i);
            if (!(mp.m_positionWorldOnB == touch.at || mp.m_positionWorldOnA == touch.at))
                manifold->removeContactPoint(i);
        }
    }
    if (own) result->refreshContactPoints();
}

btCollisionAlgorithm* BoxPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                             const btCollisionObjectWrapper* w0,
                                                                             const btCollisionObjectWrapper* w1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxPairAlgorithm));
    return new (mem) BoxPairAlgorithm(ci.m_manifold, ci, w0, w1);
}

void Solver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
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

namespace {

// The box of its parts a compound keeps is not public.
struct CompoundParts : btCompoundShape {
    static const btVector3& Lo(const btCompoundShape& s) { return s.*(&CompoundParts::m_localAabbMin); }
    static const btVector3& Hi(const btCompoundShape& s) { return s.*(&CompoundParts::m_localAabbMax); }
};

// Four floats worked on at once: every lane gets the operations one float would, in the same order, so the same
// bits come out; Bullet's compiled getAabb spends as long again shuffling its rows about.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::uint32_t __attribute__((vector_size(16)));

Lanes LanesOf(const btVector3& v) {
    Lanes l;
    std::memcpy(&l, v.m_floats, sizeof l);
    return l;
}

Lanes Abs(Lanes l) {
    const LaneBits magnitude = std::bit_cast<LaneBits>(l) & 0x7fffffffu;
    return std::bit_cast<Lanes>(magnitude);
}

}  // namespace

void TimedWorld::CompoundAabb(const btCompoundShape& shape, const btTransform& pose, btVector3& lo, btVector3& hi) {
    // Bullet's getAabb: the box's half extents grown by the margin and its centre, turned by the pose; the extent
    // along each world axis is the half extents dotted with that row of the turn's absolute values.
    const Lanes partsLo = LanesOf(CompoundParts::Lo(shape)), partsHi = LanesOf(CompoundParts::Hi(shape));
    Lanes half = (partsHi - partsLo) * 0.5f, centre = (partsHi + partsLo) * 0.5f;
    if (shape.getNumChildShapes() == 0) half = centre = Lanes{};
    half += shape.getMargin();
    // Column j of the turn holds the factors of the centre's and half extents' j-th value in every row's dot
    // product, so the three sums run down the lanes in Bullet's order: (x + y) + z, then the origin.
    const btMatrix3x3& turn = pose.getBasis();
    const Lanes column[3] = {{turn[0].x(), turn[1].x(), turn[2].x(), 0.f},
                             {turn[0].y(), turn[1].y(), turn[2].y(), 0.f},
                             {turn[0].z(), turn[1].z(), turn[2].z(), 0.f}};
    const Lanes mid = column[0] * centre[0] + column[1] * centre[1] + column[2] * centre[2] + LanesOf(pose.getOrigin());
    const Lanes extent = Abs(column[0]) * half[0] + Abs(column[1]) * half[1] + Abs(column[2]) * half[2];
    const Lanes low = mid - extent, high = mid + extent;
    lo.setValue(low[0], low[1], low[2]);
    hi.setValue(high[0], high[1], high[2]);
}

void TimedWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const bool swept = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < movers.size(); ++i) {
        btCollisionObject* o = movers[i];
        if (!o->isActive()) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        // Swept bounds also take in the pose before the step: Bullet's own update does those.
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE ||
            (swept && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject())) {
            updateSingleAabb(o);
            continue;
        }
        btVector3 lo, hi;
        CompoundAabb(*static_cast<const btCompoundShape*>(shape), o->getWorldTransform(), lo, hi);
        lo -= threshold;
        hi += threshold;
        // A moving object whose bounds have grown absurd (or are not a number) is switched off by Bullet's own
        // update, which is left to do it.
        if (!o->isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
            updateSingleAabb(o);
            continue;
        }
        getBroadphase()->setAabb(o->getBroadphaseHandle(), lo, hi, getDispatcher());
    }
}

void TimedWorld::calculateSimulationIslands() {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    btUnionFind& unions = islands.getUnionFind();
    int index = 0;
    for (int i = 0; i < movers.size(); ++i) {
        btCollisionObject* o = movers[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1.f);
    }
    islands.initUnionFind(index);
    islands.findUnions(getDispatcher(), this);
    auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
        if (a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    };
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
    for (int i = 0; i < m_constraints.size(); ++i) {
        if (m_constraints[i]->isEnabled())
            unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
    }
    index = 0;
    for (int i = 0; i < movers.size(); ++i) {
        btCollisionObject* o = movers[i];
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(unions.find(index));
            unions.getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

void TimedWorld::saveKinematicState(btScalar dt) {
    if (rests.size() < movers.size()) rests.resize(movers.size());
    for (int i = 0; i < movers.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(movers[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        KinematicRest& rest = rests[i];
        const bool still = SameBits(body->getWorldTransform(), body->getInterpolationWorldTransform());
        if (still && rest.object == body && rest.dt == dt && SameBits(body->getWorldTransform(), rest.pose) &&
            SameBits(body->getLinearVelocity(), rest.linear) && SameBits(body->getAngularVelocity(), rest.angular) &&
            SameBits(body->getInterpolationLinearVelocity(), rest.linear) &&
            SameBits(body->getInterpolationAngularVelocity(), rest.angular))
            continue;
        body->saveKinematicState(dt);
        if (still && dt != 0.f) {
            rest.object = body;
            rest.dt = dt;
            rest.pose = body->getWorldTransform();
            rest.linear = body->getLinearVelocity();
            rest.angular = body->getAngularVelocity();
        } else {
            rest.object = nullptr;
        }
    }
}

bool TimedWorld::SweptContacts() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.f) return true;
    }
    return false;
}

void TimedWorld::predictUnconstraintMotion(btScalar dt) {
    const bool predict = getDispatchInfo().m_useContinuous || SweptContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // A velocity times one keeps its bits; none of our bodies asks for Bullet's additional damping, so what is
        // left of Bullet's applyDamping is the two products, by its own powers.
        if (body->getLinearDamping() != 0.f || body->getAngularDamping() != 0.f) {
            body->setLinearVelocity(body->getLinearVelocity() *
                                    linearDamping.Of(btScalar(1) - body->getLinearDamping(), dt));
            body->setAngularVelocity(body->getAngularVelocity() *
                                     angularDamping.Of(btScalar(1) - body->getAngularDamping(), dt));
        }
        if (predict) body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
}

void TimedWorld::createPredictiveContacts(btScalar dt) {
    if (SweptContacts()) {
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

}  // namespace engine::physics
