// Contact tracking: the surfaces mixed at each new contact point, and after each step the touching pairs turned into
// enter, stay and exit events.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "engine/physics/WorldInternals.h"

namespace engine::physics {

namespace {

// Contacts closer than this count as touching; Bullet keeps points up to 2 cm apart for stability.
constexpr float CONTACT_OFFSET = 0.01f;

// When the two surfaces ask for different modes, the greater enumerator wins, so the order of
// Combine's enumerators affects the result. For 0.6 and 0.4, Average gives 0.5, Minimum 0.4,
// Multiply 0.24 and Maximum 0.6.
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

// The shape index of the leaf a wrapper chain ends in: shapes we built carry their index in the user index.
int ShapeIndexOf(const btCollisionObjectWrapper* w) {
    // Walks from the leaf outwards and stops at the first shape with an index of its own; Bullet's
    // default user index is -1, so untagged shapes are passed over.
    for (; w; w = w->m_parent) {
        const int index = w->getCollisionShape()->getUserIndex();
        if (index >= 0) return index;
    }
    return 0;
}

}  // namespace

// Runs for every new or refreshed contact point: smooths contacts on inner mesh edges, stores which of our shapes
// touch in the point's indices, and mixes the two surfaces.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                    const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // The edge helper takes the triangle's side first, hence the swapped wrappers in the second
    // branch.
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    } else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    }
    const ObjectRec* r0 = RecOf(w0->getCollisionObject());
    const ObjectRec* r1 = RecOf(w1->getCollisionObject());
    const int s0 = ShapeIndexOf(w0);
    const int s1 = ShapeIndexOf(w1);
    // CollectEvents reads these indices back after the step to name the shapes that touched.
    cp.m_index0 = s0;
    cp.m_index1 = s1;
    const ShapeDesc* d0 = ShapeOf(r0, s0);
    const ShapeDesc* d1 = ShapeOf(r1, s1);
    // If either description is missing, the friction and restitution Bullet has already mixed stay
    // in place.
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

// Drops the pairs without an exit event. The key packs two 32-bit ids, so both halves are checked;
// the remaining pairs keep their order, which the merge in CollectEvents relies on.
void PhysicsWorld::Impl::Forget(std::uint32_t objectId) {
    std::erase_if(touching, [&](const PairState& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == objectId ||
               static_cast<std::uint32_t>(p.key & 0xffffffffu) == objectId;
    });
}

// Hands out the next slot, reusing old ones. Only the points are cleared, so the caller must set
// the other fields, and the reference holds only until the next call, which may grow the vector.
PairEvent& PhysicsWorld::Impl::NewEvent() {
    if (eventCount == events.size()) events.emplace_back();
    PairEvent& e = events[eventCount++];
    e.points.clear();
    return e;
}

// Gathers the touching pairs, sorts them by key and merges them with the previous step's sorted
// list. With old keys 1 and 3 and new keys 2 and 3, it emits exit 1, enter 2, stay 3.
void PhysicsWorld::Impl::CollectEvents() {
    eventCount = 0;
    std::size_t used = 0;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const ObjectRec* r0 = RecOf(m->getBody0());
        const ObjectRec* r1 = RecOf(m->getBody1());
        if (!r0 || !r1 || !PairWanted(r0, r1)) continue;
        // The smaller id becomes side a, so a pair keeps its sides and key whichever way round
        // Bullet holds the two objects.
        const bool flip = r0->id > r1->id;
        const ObjectRec* ra = flip ? r1 : r0;
        const ObjectRec* rb = flip ? r0 : r1;
        const std::uint64_t key = Key(ra->id, rb->id);
        Current* entry = nullptr;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            // The entry is made at the first point close enough, so a manifold with only distant
            // points doesn't count as touching. Several manifolds of the same pair share one
            // entry.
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
            // Bullet's normal points from its second body towards its first; turning it when the
            // sides are swapped keeps it pointing from b to a.
            const btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            c.normal = FromBt(n);
            c.separation = pt.getDistance();
            // A trigger object's own shape index takes precedence over the one stored in the
            // point.
            const int s0 = r0->triggerShape >= 0 ? r0->triggerShape : pt.m_index0;
            const int s1 = r1->triggerShape >= 0 ? r1->triggerShape : pt.m_index1;
            c.shapeA = flip ? s1 : s0;
            c.shapeB = flip ? s0 : s1;
            c.userA = UserOf(ra, c.shapeA);
            c.userB = UserOf(rb, c.shapeB);
            // The first point kept decides which shapes stand for the pair in its events,
            // including a later exit.
            if (entry->points.empty()) {
                entry->state.a = {ra->body->id, c.shapeA, c.userA};
                entry->state.b = {rb->body->id, c.shapeB, c.userB};
            }
            entry->points.push_back(c);
        }
    }
    // Sorting indices leaves the pool entries and their point buffers where they are.
    currentOrder.resize(used);
    for (std::size_t k = 0; k < used; ++k) currentOrder[k] = static_cast<std::uint32_t>(k);
    std::sort(currentOrder.begin(), currentOrder.end(),
              [&](std::uint32_t x, std::uint32_t y) { return currentPool[x].state.key < currentPool[y].state.key; });

    nextTouching.clear();
    std::size_t old = 0;
    for (std::uint32_t k : currentOrder) {
        Current& c = currentPool[k];
        // Old keys below the current one were not found this step, so those pairs have parted.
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
        // Appended in key order, so the list is already sorted for the next step's merge.
        nextTouching.push_back(c.state);
    }
    for (; old < touching.size(); ++old) EmitExit(touching[old]);
    touching.swap(nextTouching);
    // Cuts off slots left from a step with more events; without this, stale events would remain at
    // the end.
    events.resize(eventCount);
}

// Built from the state saved when the pair last touched. The velocity is zeroed explicitly because
// a reused slot may still hold an old one.
void PhysicsWorld::Impl::EmitExit(const PairState& s) {
    PairEvent& e = NewEvent();
    e.phase = PairPhase::Exit;
    e.trigger = s.trigger;
    e.a = s.a;
    e.b = s.b;
    e.relativeVelocity = Vec3{};
}

// Clears the cached contacts of the objects in the world but leaves their overlapping pairs, so
// Bullet works the contacts out anew.
void PhysicsWorld::Impl::DropContactCaches() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    auto clean = [&](ObjectRec& r) {
        if (r.inWorld && r.object->getBroadphaseHandle()) {
            cache->cleanProxyFromPairs(r.object->getBroadphaseHandle(), &dispatcher);
        }
    };
    for (auto& [id, body] : bodies) {
        clean(body->solid);
        for (auto& t : body->triggers) clean(*t);
        // Bullet skips pairs in which neither body is active, so sleeping dynamic bodies are woken
        // to get their contacts back.
        if (body->rigid && body->desc.kind == BodyKind::Dynamic) body->rigid->activate(true);
    }
}

}  // namespace engine::physics
