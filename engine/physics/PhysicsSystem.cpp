#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

struct Registry {
    std::vector<Collider*> colliders;  // in registration order
    std::vector<Rigidbody*> bodies;
    std::unordered_map<const GameObject*, Rigidbody*> bodyOnObject;
    // By tag: tags are handed out in order and never reused, so a tag is its collider's place here (null once gone).
    std::vector<Collider*> byTag{nullptr};
    std::uint64_t generation = 1;  // goes up with every change flagged, which no system can take from another
    void Flag() {
        detail::physicsChanged = true;
        ++generation;
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

template <class T>
bool BitsEqual(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

physics::Vec3 ToP(const Vector3& v) {
    return {v.x, v.y, v.z};
}
physics::Quat ToP(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromP(const physics::Vec3& v) {
    return {v.x, v.y, v.z};
}
Quaternion FromP(const physics::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

GameObject* ParentObject(const GameObject* o) {
    Transform* p = o->transform().parent();
    return p ? p->gameObject() : nullptr;
}

bool Alive(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->IsDestroying();
}

// Whether a component of the object has contact or trigger callbacks of its own: the rest would get empty ones.
bool AnyHearsContacts(const GameObject* target) {
    if (!target) return false;
    for (const auto& c : target->Components()) {
        if (c->HearsContacts()) return true;
    }
    return false;
}

// Calls `call` for each component of the object that hears contacts, in order.
template <class Call>
void ForEachComponent(GameObject* target, Call call) {
    if (!target) return;
    // Held as Refs so a callback that destroys a later component is safe; most objects have a handful.
    constexpr std::size_t INLINE = 8;
    const auto& all = target->Components();
    Ref<Component> inlineRefs[INLINE];
    std::vector<Ref<Component>> moreRefs;
    Ref<Component>* refs = inlineRefs;
    if (all.size() > INLINE) {
        moreRefs.resize(all.size());
        refs = moreRefs.data();
    }
    std::size_t count = 0;
    for (const auto& c : all) {
        if (c->HearsContacts()) refs[count++] = Ref<Component>(c.get());
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* live = refs[i].Get()) call(live);
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() : byTag(&Reg().byTag) {
    current = this;
    Reg().Flag();
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& e : entries) {
        if (e->rigidbody) e->rigidbody->body = 0;
    }
    if (current == this) current = nullptr;
}

// --- registry -----------------------------------------------------------------------------------------------

void PhysicsSystem::Register(Collider* c) {
    Registry& r = Reg();
    if (c->serial != 0) return;
    c->serial = r.byTag.size();
    r.colliders.push_back(c);
    r.byTag.push_back(c);
    r.Flag();
}

void PhysicsSystem::Unregister(Collider* c) {
    Registry& r = Reg();
    if (c->serial == 0) return;
    std::erase(r.colliders, c);
    r.byTag[c->serial] = nullptr;
    c->serial = 0;
    r.Flag();
    if (current) {
        current->caches.erase(c);
        current->DropEntry(c);
    }
}

void PhysicsSystem::Register(Rigidbody* b) {
    Registry& r = Reg();
    if (std::find(r.bodies.begin(), r.bodies.end(), b) != r.bodies.end()) return;
    r.bodies.push_back(b);
    r.bodyOnObject.emplace(b->gameObject(), b);
    r.Flag();
}

void PhysicsSystem::Unregister(Rigidbody* b) {
    Registry& r = Reg();
    auto found = std::find(r.bodies.begin(), r.bodies.end(), b);
    if (found == r.bodies.end()) return;
    r.bodies.erase(found);
    auto on = r.bodyOnObject.find(b->gameObject());
    if (on != r.bodyOnObject.end() && on->second == b) {
        r.bodyOnObject.erase(on);
        // A second body on the same object takes over.
        for (Rigidbody* other : r.bodies) {
            if (other->gameObject() == b->gameObject()) {
                r.bodyOnObject.emplace(other->gameObject(), other);
                break;
            }
        }
    }
    r.Flag();
    if (current) {
        current->DropEntry(b);
    }
    b->body = 0;
}

void PhysicsSystem::DropEntry(const void* key) {
    auto it = entryByKey.find(key);
    if (it == entryByKey.end()) return;
    Entry* e = it->second;
    physicsWorld.RemoveBody(e->id);
    if (e->id < entryById.size()) entryById[e->id] = nullptr;
    entryByKey.erase(it);
    std::erase_if(entries, [&](const std::unique_ptr<Entry>& x) { return x.get() == e; });
}

void PhysicsSystem::MarkChanged() {
    Reg().Flag();
}

Rigidbody* PhysicsSystem::BodyOf(physics::BodyId id) const {
    const Entry* e = id < entryById.size() ? entryById[id] : nullptr;
    return e ? e->rigidbody : nullptr;
}

PhysicsSystem::Entry* PhysicsSystem::EntryOf(physics::BodyId id) {
    return id < entryById.size() ? entryById[id] : nullptr;
}

// --- sync ---------------------------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::FindBody(const Collider& c) const {
    const auto& map = Reg().bodyOnObject;
    if (map.empty()) return nullptr;
    for (const GameObject* o = c.gameObject(); o; o = ParentObject(o)) {
        auto it = map.find(o);
        if (it != map.end()) return it->second;
    }
    return nullptr;
}

bool PhysicsSystem::Describe(const Collider& c, const Transform& owner, ColliderCache& k) {
    physics::ShapeDesc& out = k.shape;
    out = physics::ShapeDesc{};
    const Vector3 worldScale = c.transform().lossyScale();
    if (!c.DescribeShape(out, k.centre, worldScale)) return false;
    k.ownerScale = owner.lossyScale();
    // Carry the centre up the tree to the owner's space; the owner's own scale is applied at the end because the
    // body's frame is unscaled.
    Vector3 p = k.centre;
    Quaternion r = Quaternion::identity();
    std::size_t i = 0;
    for (const Transform* t = &c.transform(); t && t != &owner; t = t->parent(), ++i) {
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        r = t->localRotation() * r;
        if (i < k.chain.size()) {
            k.chain[i].placed = p;
            k.chain[i].turned = r;
        }
    }
    out.local.position = ToP(Vector3::Scale(k.ownerScale, p));
    out.local.rotation = ToP(r);
    out.layer = c.gameObject()->layer & 31;
    out.isTrigger = c.isTrigger();
    if (const auto& m = c.material()) {
        out.surface.friction = m->dynamicFriction;
        out.surface.bounciness = m->bounciness;
        out.surface.frictionCombine = static_cast<physics::Combine>(m->frictionCombine);
        out.surface.bounceCombine = static_cast<physics::Combine>(m->bounceCombine);
    }
    out.user = c.serial;
    return true;
}

bool PhysicsSystem::Replace(const Collider& c, ColliderCache& k) {
    // The places below the lowest transform that differs bit for bit stand as they were worked out.
    bool changed = false;
    std::size_t first = k.chain.size(), count = 0;
    for (const Transform* t = &c.transform(); t && t != k.owner; t = t->parent(), ++count) {
        const ColliderCache::Node& n = k.chain[count];
        if (n.position != t->localPosition() || n.rotation != t->localRotation()) changed = true;
        if (first == k.chain.size() && (std::memcmp(&n.position, &t->localPosition(), sizeof(Vector3)) != 0 ||
                                        std::memcmp(&n.rotation, &t->localRotation(), sizeof(Quaternion)) != 0)) {
            first = count;
        }
    }
    if (!changed) return false;
    Vector3 p = first == 0 ? k.centre : k.chain[first - 1].placed;
    Quaternion r = first == 0 ? Quaternion::identity() : k.chain[first - 1].turned;
    for (std::size_t i = first; i < count; ++i) {
        ColliderCache::Node& n = k.chain[i];
        const Transform* t = n.transform;
        n.position = t->localPosition();
        n.rotation = t->localRotation();
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        r = t->localRotation() * r;
        n.placed = p;
        n.turned = r;
    }
    if (k.described) {
        k.shape.local.position = ToP(Vector3::Scale(k.ownerScale, p));
        k.shape.local.rotation = ToP(r);
    }
    return true;
}

bool PhysicsSystem::SameMaterial(const PhysicMaterial* m, const ColliderCache& k) {
    if ((m != nullptr) != k.hasMaterial) return false;
    return !m || (m->dynamicFriction == k.friction && m->bounciness == k.bounciness &&
                  static_cast<int>(m->frictionCombine) == k.frictionCombine &&
                  static_cast<int>(m->bounceCombine) == k.bounceCombine);
}

physics::BodyDesc PhysicsSystem::BodyDescFor(const Entry& e) const {
    physics::BodyDesc d;
    d.pose = {ToP(e.owner->position()), ToP(e.owner->rotation())};
    d.shapes = e.nextShapes;
    if (const Rigidbody* rb = e.rigidbody) {
        d.kind = rb->isKinematic() ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
        d.kinematicContacts = rb->kinematicContacts();
        d.mass = rb->mass();
        d.useGravity = rb->useGravity();
        const RigidbodyConstraints k = rb->constraints();
        auto lock = [&](RigidbodyConstraints bit) { return HasConstraint(k, bit) ? 0.f : 1.f; };
        d.linearFactor = {lock(RigidbodyConstraints::FreezePositionX), lock(RigidbodyConstraints::FreezePositionY),
                          lock(RigidbodyConstraints::FreezePositionZ)};
        d.angularFactor = {lock(RigidbodyConstraints::FreezeRotationX), lock(RigidbodyConstraints::FreezeRotationY),
                           lock(RigidbodyConstraints::FreezeRotationZ)};
        d.maxAngularVelocity = rb->maxAngularVelocity();
        d.linearDamping = 1.f - std::exp(-rb->drag());
        d.angularDamping = 1.f - std::exp(-rb->angularDrag());
        if (rb->centreOverride) d.centreOfMass = ToP(*rb->centreOverride);
    }
    return d;
}

namespace {

// Whether the collider's layer, material and transform chain are still those the cache was made from, each value
// compared by `same`.
template <class Cache, class Same>
bool CacheMatches(const Collider& c, const Cache& k, Same same) {
    if (!k.valid || c.gameObject()->layer != k.layer) return false;
    const PhysicMaterial* m = c.material().get();
    if ((m != nullptr) != k.hasMaterial) return false;
    if (m && (!same(m->dynamicFriction, k.friction) || !same(m->bounciness, k.bounciness) ||
              static_cast<int>(m->frictionCombine) != k.frictionCombine ||
              static_cast<int>(m->bounceCombine) != k.bounceCombine)) {
        return false;
    }
    std::size_t i = 0;
    for (const Transform* t = &c.transform(); t; t = t->parent(), ++i) {
        if (i >= k.chain.size()) return false;
        const auto& n = k.chain[i];
        if (n.transform != t || !same(n.scale, t->localScale())) return false;
        if (n.belowOwner && (!same(n.position, t->localPosition()) || !same(n.rotation, t->localRotation())))
            return false;
    }
    return i == k.chain.size();
}

}  // namespace

bool PhysicsSystem::StillValid(const Collider& c, const ColliderCache& k) {
    return CacheMatches(c, k, [](const auto& a, const auto& b) { return a == b; });
}

bool PhysicsSystem::SameBits(const Collider& c, const ColliderCache& k) {
    return k.edits == c.edits && CacheMatches(c, k, [](const auto& a, const auto& b) { return BitsEqual(a, b); });
}

void PhysicsSystem::Remember(const Collider& c, ColliderCache& k) {
    k.edits = c.edits;
    k.layer = c.gameObject()->layer;
    const auto& m = c.material();
    k.hasMaterial = static_cast<bool>(m);
    if (m) {
        k.friction = m->dynamicFriction;
        k.bounciness = m->bounciness;
        k.frictionCombine = static_cast<int>(m->frictionCombine);
        k.bounceCombine = static_cast<int>(m->bounceCombine);
    }
    k.chain.clear();
    bool below = true;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        // A static collider's whole chain is compared, which also tells whether its body moved.
        if (t == k.owner && k.rigidbody) {
            below = false;
            t->MarkBodyRoot();
        }
        k.chain.push_back(
            {t, t->localScale(), t->localPosition(), t->localRotation(), below, {}, Quaternion::identity()});
        // The chain of a collider under a body is compared only when its transforms say something changed.
        if (k.rigidbody) t->MarkLocalWatched(below ? Transform::LocalWatch::Pose : Transform::LocalWatch::Shape);
    }
    k.valid = true;
}

bool PhysicsSystem::SyncAttached() {
    if (watchedGeneration != Reg().generation) return false;
    // The watched transforms' stamps only need a look when one of them went stale.
    if (watchedMoves != Transform::WatchedStamp()) {
        for (const Watch& w : watched) {
            if (w.transform->worldStamp() != w.stamp) return false;
        }
    }
    // The colliders' layers only need a look when one of their objects' layers was set.
    const bool sameLayers = watchedLayerStamp == Layer::WatchedStamp();
    if (!sameLayers) {
        for (const LayerWatch& l : watchedLayers) {
            if (*l.field != l.value) return false;
        }
    }
    // A collider's material is only replaced through SetMaterial, which moves the generation; its values can be
    // edited in place.
    for (const Watch* w : withMaterial) {
        const PhysicMaterial* m = w->material;
        const ColliderCache& k = *w->cache;
        if (m->dynamicFriction != k.friction || m->bounciness != k.bounciness ||
            static_cast<int>(m->frictionCombine) != k.frictionCombine ||
            static_cast<int>(m->bounceCombine) != k.bounceCombine) {
            return false;
        }
    }
    watchedMoves = Transform::WatchedStamp();
    // Which colliders and bodies are live only changes with their objects' watched life stamp.
    const bool sameLives = watchedLives == GameObject::WatchedLifeStamp();
    if (!sameLives) {
        for (const Watch& w : watched) {
            if (!w.collider->isActiveAndEnabled()) return false;
        }
        for (const Collider* c : idle) {
            if (c->isActiveAndEnabled()) return false;
        }
        for (const auto& [rb, live] : bodyStates) {
            if (Alive(rb->gameObject()) != live) return false;
        }
        for (const Attached& a : attached) {
            if (!a.collider->isActiveAndEnabled()) return false;
        }
        watchedLives = GameObject::WatchedLifeStamp();
    }
    // A body's colliders need a look when a transform of their chains changed (its root's local stamp tells, or
    // the chain stamp for all bodies), or when one's layer or material values were edited.
    stale.clear();
    const bool anyLocal = watchedLocals != Transform::LocalWatchedStamp();
    const bool anyChain = watchedChains != Transform::ChainStamp();
    for (BodyWatch& b : bodyWatches) b.check = anyChain || (anyLocal && b.owner->localStamp() != b.stamp);
    bool sameMaterials = true;
    for (const MaterialWatch& w : attachedMaterials) {
        const PhysicMaterial* m = w.material;
        if (m->dynamicFriction != w.friction || m->bounciness != w.bounciness ||
            static_cast<int>(m->frictionCombine) != w.frictionCombine ||
            static_cast<int>(m->bounceCombine) != w.bounceCombine) {
            sameMaterials = false;
            break;
        }
    }
    if (!sameLayers || !sameMaterials) {
        for (const Attached& a : attached) {
            const ColliderCache& k = *a.cache;
            if (!sameLayers && a.collider->gameObject()->layer != k.layer) bodyWatches[a.body].check = true;
            if (const PhysicMaterial* m = a.material) {
                if (m->dynamicFriction != k.friction || m->bounciness != k.bounciness ||
                    static_cast<int>(m->frictionCombine) != k.frictionCombine ||
                    static_cast<int>(m->bounceCombine) != k.bounceCombine) {
                    bodyWatches[a.body].check = true;
                }
            }
        }
    }
    // With the same parents and scales up every chain, a collider of the same layer and material values can only
    // have moved inside its body: its shape keeps everything but its place.
    for (const BodyWatch& b : bodyWatches) {
        if (!b.check) continue;
        for (std::size_t i = b.first; i < b.last; ++i) {
            const Attached& a = attached[i];
            ColliderCache& k = *a.cache;
            if (!anyChain && a.collider->gameObject()->layer == k.layer && SameMaterial(a.material, k)) {
                if (Replace(*a.collider, k) && b.entry->reshape == Reshape::None) b.entry->reshape = Reshape::Places;
                continue;
            }
            if (!StillValid(*a.collider, k)) stale.push_back(i);
        }
    }
    // A collider that moved to another body (or off one) changes which bodies exist: the full sync sorts that out.
    // Only a new parent along a chain can do that here (which bodies live was looked at above).
    if (anyChain) {
        for (std::size_t i : stale) {
            const Attached& a = attached[i];
            Rigidbody* rb = FindBody(*a.collider);
            if (rb && !Alive(rb->gameObject())) rb = nullptr;
            if (rb != a.cache->rigidbody) return false;
        }
    }
    watchedLocals = Transform::LocalWatchedStamp();
    watchedChains = Transform::ChainStamp();
    watchedLayerStamp = Layer::WatchedStamp();
    for (BodyWatch& b : bodyWatches) {
        if (b.check) b.stamp = b.owner->localStamp();
    }
    for (std::size_t i : stale) {
        const Attached& a = attached[i];
        ColliderCache& k = *a.cache;
        Remember(*a.collider, k);
        k.described = Describe(*a.collider, *k.owner, k);
        bodyWatches[a.body].entry->reshape = Reshape::Shapes;
    }
    if (!sameMaterials) NoteAttachedMaterials();
    // Each body's shapes in registration order, as the full sync lists them. A body whose shapes only moved had
    // them listed so by the last sync (`nextShapes` always ends a sync as its colliders' shapes), all but their places.
    for (const BodyWatch& b : bodyWatches) {
        Entry& e = *b.entry;
        if (e.reshape == Reshape::None) continue;
        if (e.reshape == Reshape::Places) {
            std::size_t j = 0;
            for (std::size_t i = b.first; i < b.last && j <= e.nextShapes.size(); ++i) {
                const ColliderCache& k = *attached[i].cache;
                if (!k.described) continue;
                if (j < e.nextShapes.size()) e.nextShapes[j].local = k.shape.local;
                ++j;
            }
            if (j == e.nextShapes.size()) continue;
            e.reshape = Reshape::Shapes;
        }
        e.nextShapes.clear();
        for (std::size_t i = b.first; i < b.last; ++i) {
            if (attached[i].cache->described) e.nextShapes.push_back(attached[i].cache->shape);
        }
    }
    return true;
}

void PhysicsSystem::NoteAttachedMaterials() {
    for (MaterialWatch& w : attachedMaterials) {
        w.friction = w.material->dynamicFriction;
        w.bounciness = w.material->bounciness;
        w.frictionCombine = static_cast<int>(w.material->frictionCombine);
        w.bounceCombine = static_cast<int>(w.material->bounceCombine);
    }
}

void PhysicsSystem::RememberWatched() {
    const Registry& reg = Reg();
    watched.clear();
    watchedLayers.clear();
    withMaterial.clear();
    attached.clear();
    attachedByBody.clear();
    bodyWatches.clear();
    idle.clear();
    bodyStates.clear();
    moving.clear();
    watched.reserve(reg.colliders.size());
    for (Collider* c : reg.colliders) {
        c->gameObject()->MarkLifeWatched();
        c->gameObject()->layer.MarkWatched();
        if (!c->isActiveAndEnabled()) {
            idle.push_back(c);
            continue;
        }
        ColliderCache& k = caches.find(c)->second;
        if (k.rigidbody) {
            Entry* e = entryByKey.find(k.key)->second;
            std::size_t body = 0;
            while (body < bodyWatches.size() && bodyWatches[body].entry != e) ++body;
            if (body == bodyWatches.size()) bodyWatches.push_back({e, k.owner, k.owner->localStamp(), 0, 0, false});
            attachedByBody.push_back({c, &k, body, c->material().get()});
            continue;
        }
        // Reading the world matrix leaves the chain clean, so any later change up the tree moves the stamp.
        const Transform& t = c->transform();
        t.localToWorldMatrix();
        t.MarkWatched();
        watched.push_back({c, &t, t.worldStamp(), &k, c->material().get()});
        // Scenery often has several colliders on one object, added one after the other: one look for them all.
        const Layer* layer = &c->gameObject()->layer;
        if (watchedLayers.empty() || watchedLayers.back().field != layer) watchedLayers.push_back({layer, k.layer});
    }
    for (const Watch& w : watched) {
        if (w.material) withMaterial.push_back(&w);
    }
    // Grouped by body, each group in registration order.
    for (std::size_t body = 0; body < bodyWatches.size(); ++body) {
        bodyWatches[body].first = attached.size();
        for (const Attached& a : attachedByBody) {
            if (a.body == body) attached.push_back(a);
        }
        bodyWatches[body].last = attached.size();
    }
    attachedMaterials.clear();
    for (const Attached& a : attached) {
        const bool known = std::any_of(attachedMaterials.begin(), attachedMaterials.end(),
                                       [&](const MaterialWatch& w) { return w.material == a.material; });
        if (a.material && !known) attachedMaterials.push_back({a.material, 0.f, 0.f, 0, 0});
    }
    NoteAttachedMaterials();
    for (Rigidbody* rb : reg.bodies) {
        rb->gameObject()->MarkLifeWatched();
        bodyStates.emplace_back(rb, Alive(rb->gameObject()));
    }
    for (auto& e : entries) {
        if (e->rigidbody) moving.push_back(e.get());
    }
    watchedGeneration = reg.generation;
    watchedLives = GameObject::WatchedLifeStamp();
    watchedMoves = Transform::WatchedStamp();
    watchedLocals = Transform::LocalWatchedStamp();
    watchedChains = Transform::ChainStamp();
    watchedLayerStamp = Layer::WatchedStamp();
}

void PhysicsSystem::Sync() {
    Registry& reg = Reg();
    // Anything registered, enabled or edited since the last sync may change which body a collider joins.
    const bool rebuildAll = detail::physicsChanged;
    detail::physicsChanged = false;
    // The usual step: nothing registered or enabled since the last sync and no collider's tree changed, so every
    // body keeps the shapes it has and only poses set by hand need pushing.
    if (!rebuildAll && SyncAttached()) {
        for (Entry* e : moving) {
            if (e->reshape == Reshape::Places && e->shapes.size() == e->nextShapes.size()) {
                // The rest of each shape is as the world has it.
                bool moved = false;
                for (std::size_t j = 0; j < e->shapes.size() && !moved; ++j)
                    moved = !(e->shapes[j].local == e->nextShapes[j].local);
                if (moved) {
                    physicsWorld.MoveShapes(e->id, e->nextShapes);
                    e->shapes = e->nextShapes;
                }
            } else if (e->reshape != Reshape::None && e->shapes != e->nextShapes) {
                physicsWorld.SetShapes(e->id, e->nextShapes);
                e->shapes = e->nextShapes;
            }
            e->reshape = Reshape::None;
            PushPose(*e);
        }
        return;
    }
    for (auto& e : entries) {
        e->seen = false;
        e->unmoved = false;
        e->reshape = Reshape::None;
        e->nextShapes.clear();
    }
    auto touch = [&](const void* key, Rigidbody* rb, Transform* owner) -> Entry& {
        auto it = entryByKey.find(key);
        Entry* e = nullptr;
        if (it == entryByKey.end()) {
            entries.push_back(std::make_unique<Entry>());
            e = entries.back().get();
            e->key = key;
            e->rigidbody = rb;
            e->owner = owner;
            entryByKey.emplace(key, e);
        } else {
            e = it->second;
        }
        e->seen = true;
        return *e;
    };
    for (Collider* c : reg.colliders) {
        if (!c->isActiveAndEnabled()) continue;
        ColliderCache& k = caches[c];
        if (!rebuildAll && StillValid(*c, k)) {
            Entry& e = touch(k.key, k.rigidbody, k.owner);
            if (k.described) e.nextShapes.push_back(k.shape);
            e.unmoved = !k.rigidbody;
            continue;
        }
        Rigidbody* rb = FindBody(*c);
        if (rb && !Alive(rb->gameObject())) rb = nullptr;
        // Whatever was registered, enabled or edited, a collider that stays with its body and whose own values and
        // tree are all as they were keeps the shape it has.
        if (rebuildAll && rb == k.rigidbody && k.owner == (rb ? &rb->transform() : &c->transform()) &&
            SameBits(*c, k)) {
            Entry& e = touch(k.key, k.rigidbody, k.owner);
            if (k.described) e.nextShapes.push_back(k.shape);
            e.unmoved = !k.rigidbody;
            continue;
        }
        k.key = rb ? static_cast<const void*>(rb) : static_cast<const void*>(c);
        k.rigidbody = rb;
        k.owner = rb ? &rb->transform() : &c->transform();
        Entry& e = touch(k.key, k.rigidbody, k.owner);
        Remember(*c, k);
        k.described = Describe(*c, *e.owner, k);
        if (k.described) e.nextShapes.push_back(k.shape);
    }
    for (Rigidbody* rb : reg.bodies) {
        if (Alive(rb->gameObject())) touch(rb, rb, &rb->transform());
    }

    for (auto it = entries.begin(); it != entries.end();) {
        Entry& e = **it;
        if (e.seen) {
            ++it;
            continue;
        }
        if (e.id != 0) {
            if (Rigidbody* rb = e.rigidbody) {
                // The object went inactive: keep the motion for when it comes back.
                rb->pendingVelocity = FromP(physicsWorld.GetVelocity(e.id));
                rb->pendingSpin = FromP(physicsWorld.GetAngularVelocity(e.id));
                rb->pendingSleep = physicsWorld.IsSleeping(e.id);
                rb->body = 0;
            }
            physicsWorld.RemoveBody(e.id);
            if (e.id < entryById.size()) entryById[e.id] = nullptr;
        }
        entryByKey.erase(e.key);
        it = entries.erase(it);
    }

    for (auto& ptr : entries) {
        Entry& e = *ptr;
        if (e.id == 0) {
            const physics::BodyDesc desc = BodyDescFor(e);
            e.id = physicsWorld.AddBody(desc);
            e.shapes = e.nextShapes;
            e.pose = desc.pose;
            if (e.id >= entryById.size()) entryById.resize(e.id + 1, nullptr);
            entryById[e.id] = &e;
            if (Rigidbody* rb = e.rigidbody) {
                rb->body = e.id;
                physicsWorld.SetVelocity(e.id, ToP(rb->pendingVelocity));
                physicsWorld.SetAngularVelocity(e.id, ToP(rb->pendingSpin));
                if (rb->pendingSleep) physicsWorld.Sleep(e.id);
            }
            continue;
        }
        if (e.shapes != e.nextShapes) {
            physicsWorld.SetShapes(e.id, e.nextShapes);
            e.shapes = e.nextShapes;
        }
        if (!e.unmoved) PushPose(e);
    }
    RememberWatched();
}

void PhysicsSystem::PushPose(Entry& e) {
    const physics::Pose now{ToP(e.owner->position()), ToP(e.owner->rotation())};
    if (now == e.pose) return;
    physicsWorld.SetPose(e.id, now);
    e.pose = now;
}

// --- stepping -----------------------------------------------------------------------------------------------

void PhysicsSystem::Step(float dt) {
    Sync();
    if (skipStepsMeetingNothing && physicsWorld.MeetsNothing()) {
        pendingCount = 0;
        return;
    }
    physicsWorld.Step(dt);
    // The sync above left the bodies' entries in `moving`, in entry order; static scenery has nothing to read back.
    for (Entry* moved : moving) {
        Entry& e = *moved;
        if (e.rigidbody->isKinematic()) continue;
        const physics::Pose p = physicsWorld.GetPose(e.id);
        if (p == e.pose) continue;
        e.owner->SetPositionAndRotation(FromP(p.position), FromP(p.rotation));
        // Read back what the Transform answers, so a hand-made move is the only thing that differs next step.
        e.pose = {ToP(e.owner->position()), ToP(e.owner->rotation())};
    }
    CollectPending();
}

void PhysicsSystem::CollectPending() {
    pendingCount = 0;
    for (const physics::PairEvent& ev : physicsWorld.Events()) {
        if (pendingCount == pending.size()) pending.emplace_back();
        Pending& p = pending[pendingCount++];
        p.points.clear();
        p.phase = ev.phase;
        p.trigger = ev.trigger;
        p.a = {ColliderByTag(ev.a.user), BodyOf(ev.a.body)};
        p.b = {ColliderByTag(ev.b.user), BodyOf(ev.b.body)};
        p.relativeVelocity = FromP(ev.relativeVelocity);
        for (const physics::ContactPointData& pt : ev.points) {
            p.points.push_back(
                {FromP(pt.point), FromP(pt.normal), pt.separation, ColliderByTag(pt.userA), ColliderByTag(pt.userB)});
        }
    }
}

void PhysicsSystem::DispatchCallbacks() {
    // A callback may step the world again; its events land in the other buffer and wait for the next dispatch.
    const std::size_t count = pendingCount;
    pendingCount = 0;
    pending.swap(dispatching);
    for (std::size_t i = 0; i < count; ++i) {
        Dispatch(dispatching[i], true);
        Dispatch(dispatching[i], false);
    }
    if (pendingCount == 0) pending.swap(dispatching);
}

void PhysicsSystem::Dispatch(const Pending& p, bool sideA) {
    const Side& me = sideA ? p.a : p.b;
    const Side& other = sideA ? p.b : p.a;
    Collider* mine = me.collider.Get();
    if (!mine || !other.collider) return;

    if (p.trigger) {
        const char* what = p.phase == physics::PairPhase::Enter  ? "OnTriggerEnter"
                           : p.phase == physics::PairPhase::Stay ? "OnTriggerStay"
                                                                 : "OnTriggerExit";
        auto send = [&](GameObject* target) {
            ForEachComponent(target, [&](Component* c) {
                if (c == &target->transform()) return;
                auto call = [&] {
                    Collider* o = other.collider.Get();
                    if (!o) return;
                    if (p.phase == physics::PairPhase::Enter) {
                        c->OnTriggerEnter(*o);
                    } else if (p.phase == physics::PairPhase::Stay) {
                        c->OnTriggerStay(*o);
                    } else {
                        c->OnTriggerExit(*o);
                    }
                };
                SafeCall(c, what, std::ref(call));
            });
        };
        GameObject* own = mine->gameObject();
        send(own);
        Rigidbody* rb = me.rigidbody.Get();
        if (rb && rb->gameObject() != own && me.collider) send(rb->gameObject());
        return;
    }

    Rigidbody* myBody = me.rigidbody.Get();
    GameObject* target = myBody ? myBody->gameObject() : mine->gameObject();
    if (!AnyHearsContacts(target)) return;
    const char* what = p.phase == physics::PairPhase::Enter  ? "OnCollisionEnter"
                       : p.phase == physics::PairPhase::Stay ? "OnCollisionStay"
                                                             : "OnCollisionExit";
    // The contact list's buffer is one kept from an earlier dispatch; a callback that dispatches again takes another.
    Collision col;
    if (!spareContacts.empty()) {
        col.contacts = std::move(spareContacts.back());
        spareContacts.pop_back();
    }
    bool built = false;
    // Built once for the target; built again when an earlier callback destroyed something it names.
    auto current = [&]() -> bool {
        if (built && col.collider == other.collider.Get() && col.rigidbody == other.rigidbody.Get()) {
            bool fresh = true;
            std::size_t k = 0;
            for (std::size_t i = 0; i < p.points.size() && fresh; ++i) {
                const PendingPoint& pt = p.points[i];
                Collider* a = (sideA ? pt.colliderA : pt.colliderB).Get();
                Collider* b = (sideA ? pt.colliderB : pt.colliderA).Get();
                if (!a || !b) continue;
                fresh =
                    k < col.contacts.size() && col.contacts[k].thisCollider == a && col.contacts[k].otherCollider == b;
                ++k;
            }
            if (fresh && k == col.contacts.size()) return col.collider != nullptr;
        }
        built = true;
        std::vector<ContactPoint> buffer = std::move(col.contacts);
        buffer.clear();
        col = Collision{};
        col.contacts = std::move(buffer);
        col.collider = other.collider.Get();
        if (!col.collider) return false;
        col.rigidbody = other.rigidbody.Get();
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : col.collider->gameObject();
        col.transform = &col.gameObject->transform();
        col.relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
        col.contacts.reserve(p.points.size());
        for (const PendingPoint& pt : p.points) {
            ContactPoint cp;
            cp.point = pt.point;
            cp.normal = sideA ? pt.normal : -pt.normal;
            cp.separation = pt.separation;
            cp.thisCollider = (sideA ? pt.colliderA : pt.colliderB).Get();
            cp.otherCollider = (sideA ? pt.colliderB : pt.colliderA).Get();
            if (cp.thisCollider && cp.otherCollider) col.contacts.push_back(cp);
        }
        return true;
    };
    ForEachComponent(target, [&](Component* c) {
        if (c == &target->transform()) return;
        auto call = [&] {
            if (!current()) return;
            if (p.phase == physics::PairPhase::Enter) {
                c->OnCollisionEnter(col);
            } else if (p.phase == physics::PairPhase::Stay) {
                c->OnCollisionStay(col);
            } else {
                c->OnCollisionExit(col);
            }
        };
        SafeCall(c, what, std::ref(call));
    });
    col.contacts.clear();
    spareContacts.push_back(std::move(col.contacts));
}

}  // namespace engine
