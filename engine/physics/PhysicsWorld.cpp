#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Lanes.h"
#include "engine/physics/WorldInternals.h"

namespace engine::physics {

namespace {

// Rays longer than this are cut: float precision along a longer ray is worse than a millimetre.
constexpr float MAX_RAY_LENGTH = 10000.f;

// What btCollisionObject::activate(true) does, without the call when it would change nothing: the body is active
// and its count towards sleep is a plain zero.
void Activate(btRigidBody& rb) {
    if (rb.getActivationState() != ACTIVE_TAG || std::bit_cast<std::uint32_t>(rb.getDeactivationTime()) != 0u) {
        rb.activate(true);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    auto body = std::make_unique<BodyRec>();
    body->id = impl->nextBody++;
    body->desc = desc;
    if (!Finite(body->desc.pose.position)) body->desc.pose.position = {};
    impl->Build(*body);
    const BodyId id = body->id;
    if (body->rigid) impl->moving.push_back(body.get());
    if (impl->byId.size() <= id) impl->byId.resize(id + 1, nullptr);
    impl->byId[id] = body.get();
    impl->bodies.emplace(id, std::move(body));
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    auto it = impl->bodies.find(id);
    if (it == impl->bodies.end()) return;
    impl->Teardown(*it->second, false);
    std::erase(impl->moving, it->second.get());
    std::erase(impl->staleBounds, it->second.get());
    impl->byId[id] = nullptr;
    impl->bodies.erase(it);
}

bool PhysicsWorld::HasBody(BodyId id) const {
    return impl->Find(id) != nullptr;
}

const BodyDesc* PhysicsWorld::Desc(BodyId id) const {
    BodyRec* b = impl->Find(id);
    return b ? &b->Described() : nullptr;
}

void PhysicsWorld::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
    BodyRec* b = impl->Find(id);
    if (!b || impl->MoveParts(*b, shapes)) return;
    Rebuild(id, shapes);
}

void PhysicsWorld::Rebuild(BodyId id, const std::vector<ShapeDesc>& shapes) {
    BodyRec* b = impl->Find(id);
    if (!b) return;
    b->SetDescribedPose(GetPose(id));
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
    BodyRec* b = impl->Find(id);
    if (!b) return {};
    if (!b->rigid) return FromBt(b->OriginTransform());
    // A moving body is asked for its pose again before it moves (a car reads it before its writes and after the
    // step): the pose is a function of Bullet's transform and the centre of mass, so equal bits give the last answer.
    if (!b->lastPose) b->lastPose = std::make_unique<BodyRec::PoseAnswer>();
    BodyRec::PoseAnswer& s = *b->lastPose;
    const btTransform& t = b->rigid->getWorldTransform();
    if (s.answered && SameBits(t, s.from) && SameBits(b->com, s.com)) return s.pose;
    s.from = t;
    s.com = b->com;
    s.pose = FromBt(b->OriginTransform());
    s.answered = true;
    return s.pose;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    BodyRec* b = impl->Find(id);
    if (!b || !Finite(pose.position)) return;
    const btTransform origin = ToBt(pose);
    b->desc.pose = pose;
    b->poseAsGiven = true;
    if (b->rigid) {
        btTransform t = origin;
        t.setOrigin(origin * b->com);
        b->rigid->setWorldTransform(t);
        // A kinematic body moved by hand gets its velocity from the move; a dynamic one is placed outright.
        if (b->desc.kind == BodyKind::Dynamic) {
            b->rigid->setInterpolationWorldTransform(t);
            Activate(*b->rigid);
        }
        if (b->solid.inWorld) impl->MarkBoundsStale(*b);
    } else {
        b->solid.object->setWorldTransform(origin);
        b->solid.atIdentity = AtIdentity(origin);
        if (b->solid.inWorld) impl->world.updateSingleAabb(b->solid.object);
    }
    if (!b->triggers.empty()) impl->PlaceTriggers(*b);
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
    if (!bv.isZero()) Activate(*b->rigid);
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
    b->SetDescribedPose(GetPose(id));
    b->desc.kind = kind;
    // The centre of mass only exists for dynamic bodies, so the solid part is rebuilt around the new one.
    Rebuild(id, b->desc.shapes);
}

void PhysicsWorld::SetKinematicContacts(BodyId id, bool value) {
    // Pairs are judged again every step, so the flag needs no rebuild.
    if (BodyRec* b = impl->Find(id)) b->desc.kinematicContacts = value;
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
    Impl::KeepGyroscopic(*b->rigid);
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
    if (b->desc.kind == BodyKind::Dynamic) Rebuild(id, b->desc.shapes);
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
    const StepClock::Ticks start = StepClock::Now();
    const StepClock::Ticks collisionBefore = impl->world.collisionTicks, solverBefore = impl->world.solverTicks;
    impl->FreshenBounds(true);
    impl->ClampSpin();
    impl->HoldOnGround(dt);
    const StepClock::Ticks bulletStart = StepClock::Now();
    // Static objects never turn active (nothing activates them), so the bodies that move and their triggers are all
    // the objects Bullet would update. The list holds until objects come or go.
    auto& movers = impl->world.movers;
    if (impl->world.moversStale) {
        movers.resizeNoInitialize(0);
        for (BodyRec* b : impl->moving) {
            if (b->solid.inWorld) movers.push_back(b->solid.object);
            for (auto& t : b->triggers) {
                if (t->inWorld) movers.push_back(t->object);
            }
        }
        // Mostly in the world's order already (bodies are added in the order they are listed): sorted only when not.
        bool ordered = true;
        for (int i = 1; i < movers.size() && ordered; ++i)
            ordered = movers[i - 1]->getWorldArrayIndex() < movers[i]->getWorldArrayIndex();
        if (!ordered) {
            movers.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
        }
        impl->world.moversSimulated = std::any_of(impl->moving.begin(), impl->moving.end(),
                                                  [](const BodyRec* b) { return b->desc.kind == BodyKind::Dynamic; });
        impl->world.moversStale = false;
    }
    if (impl->world.moversSimulated) {
        impl->world.stepSimulation(dt, 0, dt);
    } else {
        impl->world.StepPosedOnly(dt);
    }
    const StepClock::Ticks bulletEnd = StepClock::Now();
    impl->ClampSpin();
    for (BodyRec* body : impl->moving) {
        if (!body->triggers.empty()) impl->PlaceTriggers(*body);
    }
    impl->CollectEvents();
    const StepClock::Ticks end = StepClock::Now();

    Impl::TickSplit& t = impl->ticks;
    const StepClock::Ticks bullet = bulletEnd - bulletStart;
    const StepClock::Ticks collision = impl->world.collisionTicks - collisionBefore;
    const StepClock::Ticks solver = impl->world.solverTicks - solverBefore;
    ++impl->split.steps;
    t.collision += collision;
    t.solver += solver;
    t.bulletOther += std::max<StepClock::Ticks>(0, bullet - collision - solver);
    t.ours += std::max<StepClock::Ticks>(0, end - start - bullet);
}

void PhysicsWorld::Impl::FreshenBounds(bool beforeStep) {
    for (BodyRec* b : staleBounds) {
        b->boundsStale = false;
        if (!b->rigid || !b->solid.inWorld || (beforeStep && b->rigid->isActive())) continue;
        world.updateSingleAabb(b->rigid.get());
    }
    staleBounds.clear();
}

bool PhysicsWorld::MeetsNothing() const {
    if (!impl->touching.empty()) return false;
    std::uint32_t movingLayers = 0;
    for (const BodyRec* b : impl->moving) {
        if (b->desc.kind == BodyKind::Dynamic || b->desc.kinematicContacts || !b->triggers.empty()) return false;
        if (b->solid.inWorld) movingLayers |= b->solid.layerBits;
    }
    impl->RefreshRayLists();
    return (impl->triggerLayers & impl->CollideMask(movingLayers)) == 0;
}

const StepSplit& PhysicsWorld::Split() const {
    StepSplit& s = impl->split;
    const double perTick = impl->clock.SecondsPerTick();
    const Impl::TickSplit& t = impl->ticks;
    s.ours = static_cast<double>(t.ours) * perTick;
    s.collision = static_cast<double>(t.collision) * perTick;
    s.solver = static_cast<double>(t.solver) * perTick;
    s.bulletOther = static_cast<double>(t.bulletOther) * perTick;
    return s;
}

const std::vector<PairEvent>& PhysicsWorld::Events() const {
    return impl->events;
}

namespace {

// Whether origin and direction are both free of infinities and NaNs, in one test: a finite value less itself is
// zero, anything else gives a NaN, which a sum keeps and which equals nothing.
inline bool BothFinite(Vec3 a, Vec3 b) {
#if defined(__SSE2__)
    // Four lanes at a time: each lane's sum is zero only when its values are finite.
    const __m128 xy = _mm_setr_ps(a.x, a.y, b.x, b.y), z = _mm_setr_ps(a.z, b.z, 0.f, 0.f);
    const __m128 sum = _mm_add_ps(_mm_sub_ps(xy, xy), _mm_sub_ps(z, z));
    return _mm_movemask_ps(_mm_cmpeq_ps(sum, _mm_setzero_ps())) == 0xf;
#else
    const float sum = ((a.x - a.x) + (a.y - a.y)) + ((a.z - a.z) + (b.x - b.x)) + ((b.y - b.y) + (b.z - b.z));
    return sum == 0.f;
#endif
}

// The segment a ray query tests, from its origin along the unit direction to its reach; false when it tests nothing.
bool RaySegment(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, btVector3& from, btVector3& to,
                btVector3& dir, float& length) {
    if (!BothFinite(origin, direction) || !(maxDistance > 0.f) || layerMask == 0) return false;
    dir = ToBt(direction);
    const float length2 = dir.length2();
    // A unit direction (a wheel's straight down) is left as it is: its root and the division by it give 1 and
    // change no bit, and they would stand first in line for everything after.
    if (length2 != 1.f) {
        const float len = Root(length2);
        if (!(len > 1e-12f)) return false;
        dir /= len;
    }
    length = std::min(maxDistance, MAX_RAY_LENGTH);
    from = ToBt(origin);
    to = from + dir * length;
    return true;
}

inline Vec3 ToVec3(Lanes v) {
    return {v.X(), v.Y(), v.Z()};
}

}  // namespace

// Taken into both queries: a call of its own would cost a ray more than the part of the hit the other leaves out.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const ObjectRec*
PhysicsWorld::Impl::CastRay(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers,
                            bool firstHit, btScalar& fraction, btVector3& normal, int& shape) {
    // The bare static meshes first, straight through their grids; Bullet's broadphase only for the rest, and then
    // only for hits nearer than the meshes gave. Both sides use Bullet's arithmetic, so the hit is the one Bullet's
    // own ray test finds.
    RayListsCurrent();
    const ObjectRec* rec = nullptr;
    for (const ObjectRec* r : rayMeshes) {
        if ((r->layerBits & layerMask) == 0) continue;
        StaticMeshIndex::RayHit h;
        h.fraction = fraction;
        CastMesh(*r, r->atIdentity, from, to, h);
        if (h.triangle < 0) continue;
        rec = r;
        if (firstHit) break;
        fraction = h.fraction;
        normal = (LaneMatrix::Of(r->object->getWorldTransform().getBasis()) * Lanes::Of(h.normal)).Vector();
    }
    if (rec && !firstHit) shape = rec->childToShape.front();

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
    const std::uint32_t others = otherSolidLayers | (hitTriggers ? triggerLayers : 0u);
    if ((others & layerMask) != 0) {
        FreshenBounds(false);
        // A mesh's hit already answers a ray that asks for any hit; the bounds are brought up to date all the
        // same, as the full query would.
        if (firstHit && rec) return rec;
        Callback cb(from, to, layerMask, hitTriggers);
        cb.m_closestHitFraction = fraction;
        world.rayTest(from, to, cb);
        if (cb.hasHit()) {
            fraction = cb.m_closestHitFraction;
            normal = cb.m_hitNormalWorld;
            rec = RecOf(cb.m_collisionObject);
            shape = cb.shape;
        }
    }
    return rec;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) const {
    btVector3 from, to, dir;
    float length = 0;
    if (!RaySegment(origin, direction, maxDistance, layerMask, from, to, dir, length)) return std::nullopt;
    btScalar fraction = 1.f;
    btVector3 normal(0, 0, 0);
    int shape = 0;
    const ObjectRec* rec = impl->CastRay(from, to, layerMask, hitTriggers, false, fraction, normal, shape);
    if (!rec) return std::nullopt;
    std::optional<RayHit> out(std::in_place);
    RayHit& hit = *out;
    // Bullet's setInterpolate3, (1 - fraction) * from + fraction * to.
    hit.point = ToVec3(Lanes::All(btScalar(1.0) - fraction) * Lanes::Of(from) + Lanes::All(fraction) * Lanes::Of(to));
    Lanes n = Lanes::Of(normal);
    const btScalar length2 = Dot(n, n);
    if (length2 > 0.f) n = n * (btScalar(1) / Root(length2));
    if (Dot(n, Lanes::Of(dir)) > 0.f) n = -n;
    hit.normal = ToVec3(n);
    hit.distance = fraction * length;
    const std::vector<ShapeDesc>& shapes = rec->body->desc.shapes;
    const std::uint64_t user = shape >= 0 && static_cast<std::size_t>(shape) < shapes.size()
                                   ? shapes[static_cast<std::size_t>(shape)].user
                                   : 0;
    hit.hit = {rec->body->id, shape, user};
    return out;
}

bool PhysicsWorld::RaycastHits(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                               bool hitTriggers) const {
    btVector3 from, to, dir;
    float length = 0;
    if (!RaySegment(origin, direction, maxDistance, layerMask, from, to, dir, length)) return false;
    btScalar fraction = 1.f;
    btVector3 normal(0, 0, 0);
    int shape = 0;
    return impl->CastRay(from, to, layerMask, hitTriggers, true, fraction, normal, shape) != nullptr;
}

bool PhysicsWorld::GetBounds(BodyId id, Vec3& centre, Vec3& halfSize) const {
    const BodyRec* b = impl->Find(id);
    if (!b || (b->solid.childToShape.empty() && b->groundRays.empty())) return false;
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
    if (!b->groundRays.empty()) {
        const btTransform origin = b->OriginTransform();
        for (int i : b->groundRays) {
            const ShapeDesc& s = b->desc.shapes[static_cast<std::size_t>(i)];
            const btVector3 at = origin * ToBt(s.local.position);
            const float r = std::fabs(s.radius);
            lo.setMin(at - btVector3(r, r, r));
            hi.setMax(at + btVector3(r, r, r));
        }
    }
    centre = FromBt((lo + hi) * 0.5f);
    halfSize = FromBt((hi - lo) * 0.5f);
    return true;
}

}  // namespace engine::physics
