// Wheels on the ground: the ground-ray spheres of the simulated bodies, held on the static surfaces below them by
// rays instead of Bullet's contacts. A car on four wheels would otherwise keep four contact caches against the road
// and solve them every step, for a contact whose answer is nearly always "stay on the road".
#include <algorithm>
#include <cmath>

#include "engine/physics/Lanes.h"
#include "engine/physics/WorldInternals.h"

namespace engine::physics {

namespace {

// Velocity passes over a body's ground contacts; four wheels settle in two or three.
constexpr int GROUND_PASSES = 4;
// Surfaces steeper than this (the cosine of their slope) are walls, not ground: a ray along gravity only grazes them.
constexpr btScalar MIN_GROUND_COSINE = 0.2f;
// How far past the reach of a step the rays look, so a sphere resting on the ground always finds it.
constexpr btScalar GROUND_LOOK_AHEAD = 0.05f;

// How far the part of a ground ray still to beat is widened before it is checked against a solid's bounds.
constexpr btScalar NEAR_BOUNDS = 0.01f;

// Past this many static solids on the asked layers (a track's wall boxes) Bullet's broadphase finds the few a ray
// passes faster than a look at each.
constexpr int FEW_SOLIDS = 8;

// The segment from..to (in the box's space) entering the box centred at the origin: the fraction where it enters
// and the face's normal. A segment starting inside hits nothing, as with Bullet's rays.
bool RayIntoBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = 0, leave = fraction;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (from[a] < -half[a] || from[a] > half[a]) return false;
            continue;
        }
        btScalar t0 = (-half[a] - from[a]) / d[a], t1 = (half[a] - from[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool RayIntoSphere(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    const btScalar a = d.length2(), b = from.dot(d), c = from.length2() - radius * radius;
    if (c <= 0 || a < 1e-12f) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t >= fraction) return false;
    fraction = t;
    normal = (from + d * t).normalized();
    return true;
}

}  // namespace

const PhysicsWorld::Impl::SolidsFor& PhysicsWorld::Impl::StaticSolidsFor(std::uint32_t mask) const {
    RayListsCurrent();
    for (const SolidsFor& s : solidsByMask) {
        if (s.mask == mask) return s;
    }
    SolidsFor s;
    s.mask = mask;
    for (const ObjectRec* r : staticSolids) {
        if ((r->layerBits & mask) == 0) continue;
        s.solids.push_back(r);
        const btCollisionShape* root = r->object->getCollisionShape();
        if (static_cast<int>(s.solids.size()) > FEW_SOLIDS || !root->isCompound()) {
            s.plain = false;
            continue;
        }
        const auto* compound = static_cast<const btCompoundShape*>(root);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const int type = compound->getChildShape(i)->getShapeType();
            if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) s.plain = false;
        }
    }
    solidsByMask.push_back(std::move(s));
    return solidsByMask.back();
}

bool PhysicsWorld::Impl::CastStaticSolids(const btVector3& from, const btVector3& to, std::uint32_t mask,
                                          btScalar& fraction, btVector3& normal) const {
    bool hit = false;
    // A few boxes and spheres (the ground under a track) are tested here, exactly.
    const SolidsFor& near = StaticSolidsFor(mask);
    if (near.plain) {
        // The part of the segment a hit must beat. A solid whose broadphase bounds (kept current when a static
        // body is moved, and larger than its shapes by Bullet's contact margin) miss that part, widened by far
        // more than any rounding here, has nothing nearer to give.
        const btVector3 end = fraction < 1 ? from + (to - from) * fraction : to;
        const btVector3 widen(NEAR_BOUNDS, NEAR_BOUNDS, NEAR_BOUNDS);
        btVector3 reachLo = from, reachHi = from;
        reachLo.setMin(end);
        reachHi.setMax(end);
        reachLo -= widen;
        reachHi += widen;
        for (const ObjectRec* r : near.solids) {
            const btBroadphaseProxy* proxy = r->object->getBroadphaseHandle();
            if (proxy && !TestAabbAgainstAabb2(reachLo, reachHi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            const auto* compound = static_cast<const btCompoundShape*>(r->object->getCollisionShape());
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const ShapeDesc* d = ShapeOf(r, r->childToShape[static_cast<std::size_t>(i)]);
                if (d && (mask & (1u << (d->layer & 31))) == 0) continue;
                const btTransform pose = r->object->getWorldTransform() * compound->getChildTransform(i);
                const btTransform toLocal = pose.inverse();
                const btCollisionShape* child = compound->getChildShape(i);
                btVector3 n;
                btScalar f = fraction;
                const bool into =
                    child->getShapeType() == BOX_SHAPE_PROXYTYPE
                        ? RayIntoBox(toLocal * from, toLocal * to,
                                     static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin(), f, n)
                        : RayIntoSphere(toLocal * from, toLocal * to,
                                        static_cast<const btSphereShape*>(child)->getRadius(), f, n);
                if (!into || f >= fraction) continue;
                fraction = f;
                normal = pose.getBasis() * n;
                hit = true;
            }
        }
        return hit;
    }

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        std::uint32_t mask;
        Callback(const btVector3& f, const btVector3& t, std::uint32_t m) : ClosestRayResultCallback(f, t), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectRec* r = RecOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return r && !r->rayMesh && r->triggerShape < 0 && r->body->desc.kind == BodyKind::Static &&
                   (r->layerBits & mask) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
            const ObjectRec* r = RecOf(result.m_collisionObject);
            int child = 0;
            if (r->childToShape.size() > 1 && result.m_localShapeInfo) child = result.m_localShapeInfo->m_triangleIndex;
            if (child >= 0 && child < static_cast<int>(r->childToShape.size())) {
                const ShapeDesc* d = ShapeOf(r, r->childToShape[static_cast<std::size_t>(child)]);
                if (d && (mask & (1u << (d->layer & 31))) == 0) return m_closestHitFraction;
            }
            return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
        }
    };
    Callback cb(from, to, mask);
    cb.m_closestHitFraction = fraction;
    world.rayTest(from, to, cb);
    if (cb.hasHit()) {
        fraction = cb.m_closestHitFraction;
        normal = cb.m_hitNormalWorld;
        hit = true;
    }
    return hit;
}

void PhysicsWorld::Impl::ListGroundMeshes() {
    RayListsCurrent();
    groundMeshes.clear();
    for (const ObjectRec* r : rayMeshes) {
        GroundMesh m;
        m.rec = r;
        m.layerBits = r->layerBits;
        const btTransform& pose = r->object->getWorldTransform();
        m.identity = r->atIdentity;
        for (int a = 0; a < 3; ++a) m.column[a] = pose.getBasis().getColumn(a);
        groundMeshes.push_back(m);
    }
}

// The casts for every sphere are taken into the loop (the compiler would keep them as calls): their set-up, the
// layers' checks and the registers kept over each call would otherwise be paid per sphere.
#if defined(__GNUC__)
__attribute__((flatten))
#endif
void PhysicsWorld::Impl::HoldOnGround(float dt) {
    bool meshesListed = false;
    for (BodyRec* body : moving) {
        if (body->groundRays.empty() || !body->rigid || body->desc.kind != BodyKind::Dynamic || !body->solid.inWorld)
            continue;
        btRigidBody& rb = *body->rigid;
        if (rb.getActivationState() == ISLAND_SLEEPING) continue;
        const btVector3 g = rb.getGravity();
        btVector3 down = g;
        if (g.length2() > 1e-12f) {
            Normalize(down);
        } else {
            down.setValue(0, -1, 0);
        }
        const btVector3 linearFactor = rb.getLinearFactor();
        const btVector3 gravityStep = g * dt * linearFactor;
        // The body's origin (OriginTransform): the centre of mass's pose moved back by the centre of mass.
        const btTransform& pose = rb.getWorldTransform();
        const LaneMatrix basis = LaneMatrix::Of(pose.getBasis());
        const Lanes at = basis * -Lanes::Of(body->com) + Lanes::Of(pose.getOrigin()), downward = Lanes::Of(down);
        const Lanes centreOfMass = Lanes::Of(rb.getCenterOfMassPosition());
        // What a sphere's response to an impulse needs; the lift below changes none of it.
        const Lanes angularFactor = Lanes::Of(rb.getAngularFactor()), linearFactors = Lanes::Of(linearFactor);
        const LaneMatrix inverseInertia = LaneMatrix::Of(rb.getInvInertiaTensorWorld());
        const btScalar inverseMass = rb.getInvMass();
        if (!meshesListed) {
            ListGroundMeshes();
            meshesListed = true;
        }
        if (groundContacts.size() < body->groundRays.size()) groundContacts.resize(body->groundRays.size());

        // Find the ground under each sphere, from a sphere's height above its centre down to where this step's
        // motion could take it.
        std::size_t count = 0;
        btScalar lift = 0;
        const btScalar fall = std::max<btScalar>(0, (rb.getLinearVelocity() + gravityStep).dot(down)) * dt;
        for (int i : body->groundRays) {
            const ShapeDesc& s = body->desc.shapes[static_cast<std::size_t>(i)];
            const btScalar r = std::max(std::fabs(s.radius), 1e-4f);
            const Vec3 p = s.local.position;
            const Lanes centre = basis * Lanes::Of(p.x, p.y, p.z) + at;
            const Lanes start = centre - downward * r;
            const btScalar length = 2 * r + fall + GROUND_LOOK_AHEAD;
            const btVector3 from = start.Vector(), to = (start + downward * length).Vector();
            const std::uint32_t mask = collides[s.layer & 31];
            btScalar fraction = 1;
            // The nearest static surface: the bare meshes from this step's list, then the other static solids.
            Lanes n = Lanes::All(0);
            bool hit = false;
            for (const GroundMesh& m : groundMeshes) {
                if ((m.layerBits & mask) == 0) continue;
                StaticMeshIndex::RayHit h;
                h.fraction = fraction;
                CastMesh(*m.rec, m.identity, from, to, h);
                if (h.triangle < 0) continue;
                fraction = h.fraction;
                n = LaneMatrix::OfColumns(m.column) * Lanes::Of(h.normal);
                hit = true;
            }
            if ((otherStaticLayers & mask) != 0) {
                btVector3 normal(0, 0, 0);
                if (CastStaticSolids(from, to, mask, fraction, normal)) {
                    n = Lanes::Of(normal);
                    hit = true;
                }
            }
            if (!hit) continue;
            const btScalar length2 = Dot(n, n);
            if (length2 < 1e-12f) continue;
            n = n * (btScalar(1) / Root(length2));
            // The cosine is the dot product of the normal facing up with the way up; negating a vector negates its
            // dot products exactly.
            const btScalar along = Dot(n, downward);
            const bool flip = along > 0;
            if (flip) n = -n;
            const btScalar cosine = flip ? along : -along;
            if (cosine < MIN_GROUND_COSINE) continue;
            // The sphere's centre above the surface, measured along the surface's normal, less its radius.
            const btScalar gap = (fraction * length - r) * cosine - r;
            GroundContact& c = groundContacts[count++];
            const Lanes arm = centre - n * r - centreOfMass;
            c.normal = n.Vector();
            c.arm = arm.Vector();
            c.gap = gap;
            c.impulse = 0;
            // The closing speed the gap allows (worked out again below if the body is lifted).
            c.allowed = -std::max<btScalar>(0, gap) / dt;
            // The velocity change at the point per unit of impulse along the normal, with the body's locks.
            const Lanes spin = (inverseInertia * Cross(arm, n)) * angularFactor;
            c.k = inverseMass * Dot(n * linearFactors, n) + Dot(Cross(spin, arm), n);
            // Sunk in: lifted straight up (against gravity) far enough for this sphere to rest on the surface.
            if (gap < 0) lift = std::max(lift, -gap / cosine);
        }
        if (count == 0) continue;
        GroundContact* const contacts = groundContacts.data();

        if (lift > 0) {
            btTransform t = rb.getWorldTransform();
            t.setOrigin(t.getOrigin() - down * lift);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            for (std::size_t i = 0; i < count; ++i) {
                GroundContact& c = contacts[i];
                c.gap -= lift * Dot(Lanes::Of(c.normal), downward);
                c.allowed = -std::max<btScalar>(0, c.gap) / dt;
            }
        }

        // Sequential impulses on the velocity after this step's gravity: each sphere may close at most its gap.
        // The velocities are kept here over the passes and written back once. The impulses change them as Bullet's
        // applyImpulse would, operation for operation, so every bit is the same.
        Lanes linear = Lanes::Of(rb.getLinearVelocity()), angular = Lanes::Of(rb.getAngularVelocity());
        const Lanes afterStep = Lanes::Of(gravityStep);
        Lanes afterGravity = linear + afterStep;  // the linear velocity the passes look at
        bool moved = false;
        // The contacts in turn, pass after pass. A contact that changes nothing leaves the next one the very same
        // velocities: once every contact in turn has changed nothing, the rest of the passes would only give the
        // same answers again and are skipped.
        GroundContact* const end = contacts + count;
        GroundContact* next = contacts;
        std::size_t quiet = 0;
        for (std::size_t left = GROUND_PASSES * count; left > 0 && quiet < count; --left) {
            GroundContact& c = *next;
            if (++next == end) next = contacts;
            ++quiet;
            if (!(c.k > 1e-12f)) continue;
            const Lanes arm = Lanes::Of(c.arm), n = Lanes::Of(c.normal);
            const Lanes v = afterGravity + Cross(angular, arm);
            const btScalar need = c.allowed - Dot(v, n);
            const btScalar total = std::max<btScalar>(0, c.impulse + need / c.k);
            const btScalar step = total - c.impulse;
            if (step == 0) continue;
            c.impulse = total;
            quiet = 0;
            if (inverseMass == 0) continue;
            const Lanes impulse = n * step;
            linear = linear + impulse * linearFactors * inverseMass;
            afterGravity = linear + afterStep;
            angular = angular + (inverseInertia * Cross(arm, impulse * linearFactors)) * angularFactor;
            moved = true;
        }
        if (moved) {
            // Only the three values change; the fourth stays as Bullet has it.
            btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
            v.setX(linear.X());
            v.setY(linear.Y());
            v.setZ(linear.Z());
            w.setX(angular.X());
            w.setY(angular.Y());
            w.setZ(angular.Z());
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
        }
    }
}

}  // namespace engine::physics
