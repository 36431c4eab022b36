// Wheels on the ground: the ground-ray spheres of the simulated bodies, held on the static surfaces below them by
// rays instead of Bullet's contacts. A car on four wheels would otherwise keep four contact caches against the road
// and solve them every step, for a contact whose answer is nearly always "stay on the road".
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/WorldInternals.h"

namespace engine::physics {

namespace {

// Velocity passes over a body's ground contacts; four wheels settle in two or three.
constexpr int GROUND_PASSES = 4;
// Surfaces steeper than this (the cosine of their slope) are walls, not ground: a ray along gravity only grazes them.
constexpr btScalar MIN_GROUND_COSINE = 0.2f;
// How far past the reach of a step the rays look, so a sphere resting on the ground always finds it.
constexpr btScalar GROUND_LOOK_AHEAD = 0.05f;

// Writes all four floats of the vector with one store. The caller reads a ray's normal straight back, and a read
// spanning two smaller writes has to wait until both reach the cache.
inline void StoreWhole(btVector3& to, const btVector3& v) {
#if defined(__SSE2__)
    _mm_storeu_ps(to.m_floats, _mm_setr_ps(v.x(), v.y(), v.z(), v.w()));
#else
    to = v;
#endif
}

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

// A vector in four float lanes for the hold's arithmetic. Every operation is Bullet's own, lane for lane and in
// Bullet's order (its dot products add x, then y, then z; a matrix times a vector is the rows' dot products, here the
// columns times the vector's three values added in that order), so each result is Bullet's to the bit; the fourth
// lane carries nothing and is never read back into Bullet.
#if defined(__SSE2__)
struct Lanes {
    __m128 v;
};
inline Lanes Load(const btVector3& a) {
    return {_mm_loadu_ps(a.m_floats)};
}
inline Lanes Splat(btScalar s) {
    return {_mm_set1_ps(s)};
}
inline Lanes operator+(Lanes a, Lanes b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Lanes operator-(Lanes a, Lanes b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline Lanes operator*(Lanes a, Lanes b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Lanes operator*(Lanes a, btScalar s) {
    return a * Splat(s);
}
inline Lanes operator-(Lanes a) {
    return {_mm_xor_ps(a.v, _mm_set1_ps(-0.f))};
}
inline btScalar Dot(Lanes a, Lanes b) {
    const __m128 p = _mm_mul_ps(a.v, b.v);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}
inline Lanes Cross(Lanes a, Lanes b) {
    const __m128 a1 = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 2, 1)),
                 a2 = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 b1 = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 0, 2, 1)),
                 b2 = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 1, 0, 2));
    return {_mm_sub_ps(_mm_mul_ps(a1, b2), _mm_mul_ps(a2, b1))};
}
// A matrix by its columns.
struct Columns {
    Lanes c0, c1, c2;
};
inline Columns ColumnsOf(const btMatrix3x3& m) {
    return {{_mm_setr_ps(m[0].x(), m[1].x(), m[2].x(), 0.f)},
            {_mm_setr_ps(m[0].y(), m[1].y(), m[2].y(), 0.f)},
            {_mm_setr_ps(m[0].z(), m[1].z(), m[2].z(), 0.f)}};
}
inline Columns ColumnsOf(const btVector3 (&column)[3]) {
    return {Load(column[0]), Load(column[1]), Load(column[2])};
}
inline Lanes operator*(const Columns& m, Lanes v) {
    const __m128 x = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(2, 2, 2, 2));
    return {_mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c0.v, x), _mm_mul_ps(m.c1.v, y)), _mm_mul_ps(m.c2.v, z))};
}
// The vector's three values with a zero fourth, as Bullet's own operations leave it.
inline btVector3 ToVector(Lanes a) {
    btVector3 out;
    _mm_storeu_ps(out.m_floats, _mm_and_ps(a.v, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))));
    return out;
}
inline btScalar X(Lanes a) {
    return _mm_cvtss_f32(a.v);
}
inline btScalar Y(Lanes a) {
    return _mm_cvtss_f32(_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(1, 1, 1, 1)));
}
inline btScalar Z(Lanes a) {
    return _mm_cvtss_f32(_mm_movehl_ps(a.v, a.v));
}
#else
struct Lanes {
    btVector3 v;
};
inline Lanes Load(const btVector3& a) {
    return {a};
}
inline Lanes Splat(btScalar s) {
    return {btVector3(s, s, s)};
}
inline Lanes operator+(Lanes a, Lanes b) {
    return {a.v + b.v};
}
inline Lanes operator-(Lanes a, Lanes b) {
    return {a.v - b.v};
}
inline Lanes operator*(Lanes a, Lanes b) {
    return {a.v * b.v};
}
inline Lanes operator*(Lanes a, btScalar s) {
    return {a.v * s};
}
inline Lanes operator-(Lanes a) {
    return {-a.v};
}
inline btScalar Dot(Lanes a, Lanes b) {
    return a.v.dot(b.v);
}
inline Lanes Cross(Lanes a, Lanes b) {
    return {a.v.cross(b.v)};
}
struct Columns {
    btMatrix3x3 m;
};
inline Columns ColumnsOf(const btMatrix3x3& m) {
    return {m};
}
inline Columns ColumnsOf(const btVector3 (&column)[3]) {
    return {btMatrix3x3(column[0], column[1], column[2]).transpose()};
}
inline Lanes operator*(const Columns& m, Lanes v) {
    return {m.m * v.v};
}
inline btVector3 ToVector(Lanes a) {
    return btVector3(a.v.x(), a.v.y(), a.v.z());
}
inline btScalar X(Lanes a) {
    return a.v.x();
}
inline btScalar Y(Lanes a) {
    return a.v.y();
}
inline btScalar Z(Lanes a) {
    return a.v.z();
}
#endif

}  // namespace

const ObjectRec* PhysicsWorld::Impl::CastMeshes(const btVector3& from, const btVector3& to, std::uint32_t mask,
                                                btScalar& fraction, btVector3& normal) const {
    RayListsCurrent();
    const ObjectRec* rec = nullptr;
    for (const ObjectRec* r : rayMeshes) {
        if ((r->layerBits & mask) == 0) continue;
        const btTransform& pose = r->object->getWorldTransform();
        StaticMeshIndex::RayHit h;
        h.fraction = fraction;
        // The road and walls are built in world space: at the identity pose the grid takes the segment as it is.
        // Moving it to mesh space would give the same coordinates but for the signs of zeros, which the grid's
        // answer never depends on (they only meet comparisons, which take -0 for 0, and products and sums that
        // come out zero, after which the triangle is skipped). Bullet's tree turns the direction into its inverse,
        // where a zero's sign does count, so it still gets the points moved as before.
        const bool identity = AtIdentity(pose);
        if (!(identity && r->rayMesh->index.Raycast(from, to, h))) {
            const btTransform toLocal = pose.inverse();
            const btVector3 fromLocal = toLocal * from;
            const btVector3 toLocalEnd = toLocal * to;
            // At the identity the grid has already said no (and left `h` as it was).
            if (identity || !r->rayMesh->index.Raycast(fromLocal, toLocalEnd, h)) {
                TreeRay tree(fromLocal, toLocalEnd, fraction);
                r->rayMesh->performRaycast(&tree, fromLocal, toLocalEnd);
                h.fraction = tree.m_hitFraction;
                h.normal = tree.normal;
                h.triangle = tree.triangle;
            }
        }
        if (h.triangle < 0) continue;
        fraction = h.fraction;
        StoreWhole(normal, pose.getBasis() * h.normal);
        rec = r;
    }
    return rec;
}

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
        m.identity = AtIdentity(pose);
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
        const btTransform origin = body->OriginTransform();
        const Columns basis = ColumnsOf(origin.getBasis());
        const Lanes at = Load(origin.getOrigin()), downward = Load(down);
        const Lanes centreOfMass = Load(rb.getCenterOfMassPosition());
        if (!meshesListed) {
            ListGroundMeshes();
            meshesListed = true;
        }

        // Find the ground under each sphere, from a sphere's height above its centre down to where this step's
        // motion could take it.
        groundContacts.clear();
        btScalar lift = 0;
        const btScalar fall = std::max<btScalar>(0, (rb.getLinearVelocity() + gravityStep).dot(down)) * dt;
        for (int i : body->groundRays) {
            const ShapeDesc& s = body->desc.shapes[static_cast<std::size_t>(i)];
            const btScalar r = std::max(std::fabs(s.radius), 1e-4f);
            const Lanes centre = basis * Load(ToBt(s.local.position)) + at;
            const Lanes start = centre - downward * r;
            const btScalar length = 2 * r + fall + GROUND_LOOK_AHEAD;
            const btVector3 from = ToVector(start), to = ToVector(start + downward * length);
            const std::uint32_t mask = collides[s.layer & 31];
            btScalar fraction = 1;
            btVector3 normal(0, 0, 0);
            // The nearest static surface: the bare meshes from this step's list, then the other static solids.
            bool hit = false;
            for (const GroundMesh& m : groundMeshes) {
                if ((m.layerBits & mask) == 0) continue;
                StaticMeshIndex::RayHit h;
                h.fraction = fraction;
                if (!(m.identity && m.rec->rayMesh->index.Raycast(from, to, h))) {
                    const btTransform toLocal = m.rec->object->getWorldTransform().inverse();
                    const btVector3 fromLocal = toLocal * from;
                    const btVector3 toLocalEnd = toLocal * to;
                    if (m.identity || !m.rec->rayMesh->index.Raycast(fromLocal, toLocalEnd, h)) {
                        TreeRay tree(fromLocal, toLocalEnd, fraction);
                        m.rec->rayMesh->performRaycast(&tree, fromLocal, toLocalEnd);
                        h.fraction = tree.m_hitFraction;
                        h.normal = tree.normal;
                        h.triangle = tree.triangle;
                    }
                }
                if (h.triangle < 0) continue;
                fraction = h.fraction;
                normal = ToVector(ColumnsOf(m.column) * Load(h.normal));
                hit = true;
            }
            if ((otherStaticLayers & mask) != 0 && CastStaticSolids(from, to, mask, fraction, normal)) hit = true;
            if (!hit) continue;
            Lanes n = Load(normal);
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
            GroundContact& c = groundContacts.emplace_back();
            c.normal = ToVector(n);
            c.arm = ToVector(centre - n * r - centreOfMass);
            c.gap = gap;
            // Sunk in: lifted straight up (against gravity) far enough for this sphere to rest on the surface.
            if (gap < 0) lift = std::max(lift, -gap / cosine);
        }
        if (groundContacts.empty()) continue;

        if (lift > 0) {
            btTransform t = rb.getWorldTransform();
            t.setOrigin(t.getOrigin() - down * lift);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            for (GroundContact& c : groundContacts) c.gap -= lift * Dot(Load(c.normal), downward);
        }

        // Sequential impulses on the velocity after this step's gravity: each sphere may close at most its gap.
        const Lanes angularFactor = Load(rb.getAngularFactor()), linearFactors = Load(linearFactor);
        const Columns inverseInertia = ColumnsOf(rb.getInvInertiaTensorWorld());
        const btScalar inverseMass = rb.getInvMass();
        // What stays the same over the passes is worked out once.
        for (GroundContact& c : groundContacts) {
            c.allowed = -std::max<btScalar>(0, c.gap) / dt;
            // The velocity change at the point per unit of impulse along the normal, with the body's locks.
            const Lanes arm = Load(c.arm), n = Load(c.normal);
            const Lanes spin = (inverseInertia * Cross(arm, n)) * angularFactor;
            c.k = inverseMass * Dot(n * linearFactors, n) + Dot(Cross(spin, arm), n);
        }
        // The velocities are kept here over the passes and written back once. The impulses change them as Bullet's
        // applyImpulse would, operation for operation, so every bit is the same.
        Lanes linear = Load(rb.getLinearVelocity()), angular = Load(rb.getAngularVelocity());
        const Lanes afterStep = Load(gravityStep);
        Lanes afterGravity = linear + afterStep;  // the linear velocity the passes look at
        bool moved = false;
        // A contact that changes nothing leaves the next one the very same velocities: once every contact in turn
        // has changed nothing, the rest of the passes would only give the same answers again and are skipped.
        const std::size_t count = groundContacts.size();
        std::size_t quiet = 0;
        for (int pass = 0; pass < GROUND_PASSES && quiet < count; ++pass) {
            for (GroundContact& c : groundContacts) {
                if (quiet == count) break;
                ++quiet;
                if (!(c.k > 1e-12f)) continue;
                const Lanes arm = Load(c.arm), n = Load(c.normal);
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
        }
        if (moved) {
            // Only the three values change; the fourth stays as Bullet has it.
            btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
            v.setX(X(linear));
            v.setY(Y(linear));
            v.setZ(Z(linear));
            w.setX(X(angular));
            w.setY(Y(angular));
            w.setZ(Z(angular));
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
        }
    }
}

}  // namespace engine::physics
