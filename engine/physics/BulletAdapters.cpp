#include "engine/physics/BulletAdapters.h"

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

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                             const btDispatcherInfo& info, btManifoldResult* result) {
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

btCollisionAlgorithm* CompoundMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    btCollisionAlgorithm* inner = bullets->CreateCollisionAlgorithm(ci, w0, w1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
    return new (mem) CompoundMeshAlgorithm(ci, inner, m_swapped);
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

}  // namespace engine::physics
