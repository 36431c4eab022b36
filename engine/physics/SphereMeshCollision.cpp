#include "engine/physics/SphereMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <new>

namespace engine::physics {

namespace {

// Contacts kept per sphere and mesh: the road, a wall and a curb at once is the most a wheel meets.
constexpr int MAX_CONTACTS = 4;
// An edge or corner contact whose normal is this close to a face contact's is the seam between two triangles of
// one surface, not a real edge: it is dropped so a sphere slides over seams without bumps.
constexpr float SEAM_COS = 0.7f;
// Face contacts with normals this close are one surface; the deepest stands for it.
constexpr float SAME_SURFACE_COS = 0.99f;

enum class Feature { Face, Edge, Vertex };

// The point of triangle abc nearest to p, and the feature it lies on.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c,
                            Feature& feature) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) {
        feature = Feature::Vertex;
        return a;
    }
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) {
        feature = Feature::Vertex;
        return b;
    }
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        feature = Feature::Edge;
        return a + ab * (d1 / (d1 - d3));
    }
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) {
        feature = Feature::Vertex;
        return c;
    }
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        feature = Feature::Edge;
        return a + ac * (d2 / (d2 - d6));
    }
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        feature = Feature::Edge;
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const btScalar denom = btScalar(1) / (va + vb + vc);
    feature = Feature::Face;
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct Candidate {
    btVector3 point;   // on the triangle, mesh space
    btVector3 normal;  // from the triangle towards the sphere's centre, mesh space
    btScalar distance;
    Feature feature;
};

struct Gather : btTriangleCallback {
    btVector3 centre;
    btScalar reach;
    Candidate found[16];
    int count = 0;

    void processTriangle(btVector3* tri, int, int) override {
        const btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
        const btScalar area2 = n.length2();
        if (!(area2 > btScalar(1e-12))) return;  // no area, no surface
        Feature feature;
        const btVector3 q = ClosestOnTriangle(centre, tri[0], tri[1], tri[2], feature);
        const btVector3 d = centre - q;
        const btScalar dist2 = d.length2();
        if (dist2 > reach * reach) return;
        const btScalar dist = btSqrt(dist2);
        btVector3 normal;
        if (dist > btScalar(1e-6)) {
            normal = d / dist;
        } else {
            normal = n / btSqrt(area2);  // the centre lies on the triangle: either side will do
        }
        Candidate c{q, normal, dist, feature};
        if (count < 16) {
            found[count++] = c;
            return;
        }
        // Full: keep the nearer ones.
        int worst = 0;
        for (int i = 1; i < count; ++i) {
            if (found[i].distance > found[worst].distance) worst = i;
        }
        if (c.distance < found[worst].distance) found[worst] = c;
    }
};

class SphereMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SphereMeshAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1), manifold(shared), swapped(swapped) {
        if (!manifold) {
            manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            ownManifold = true;
        }
    }

    ~SphereMeshAlgorithm() override {
        if (ownManifold && manifold) m_dispatcher->releaseManifold(manifold);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold) return;
        const btCollisionObjectWrapper* sphereWrap = swapped ? w1 : w0;
        const btCollisionObjectWrapper* meshWrap = swapped ? w0 : w1;
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
        result->setPersistentManifold(manifold);

        const btScalar radius = sphere->getRadius();
        const btTransform& meshPose = meshWrap->getWorldTransform();
        Gather g;
        g.centre = meshPose.invXform(sphereWrap->getWorldTransform().getOrigin());
        g.reach = radius + manifold->getContactBreakingThreshold();
        const btVector3 extent(g.reach, g.reach, g.reach);
        mesh->processAllTriangles(&g, g.centre - extent, g.centre + extent);

        Candidate kept[MAX_CONTACTS];
        const int n = Select(g, kept);
        for (int i = 0; i < n; ++i) {
            const Candidate& c = kept[i];
            const btVector3 normal = meshPose.getBasis() * c.normal;  // mesh towards sphere, world
            const btScalar depth = c.distance - radius;
            if (swapped) {
                // The sphere is body B: its normal points towards the mesh and its point is on the sphere.
                const btVector3 onSphere = sphereWrap->getWorldTransform().getOrigin() - normal * radius;
                result->addContactPoint(-normal, onSphere, depth);
            } else {
                result->addContactPoint(normal, meshPose * c.point, depth);
            }
        }
        if (ownManifold) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold && ownManifold) out.push_back(manifold);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereMeshAlgorithm));
            return new (mem) SphereMeshAlgorithm(ci.m_manifold, ci, w0, w1, m_swapped);
        }
    };

private:
    // One contact per surface: faces first (the deepest of each direction), then edges and corners that are not
    // seams of those faces; with no face in reach, the nearest edge or corner alone.
    static int Select(const Gather& g, Candidate* kept) {
        int n = 0;
        for (int i = 0; i < g.count; ++i) {
            const Candidate& c = g.found[i];
            if (c.feature != Feature::Face) continue;
            int same = -1;
            for (int k = 0; k < n; ++k) {
                if (kept[k].normal.dot(c.normal) > SAME_SURFACE_COS) same = k;
            }
            if (same >= 0) {
                if (c.distance < kept[same].distance) kept[same] = c;
            } else if (n < MAX_CONTACTS) {
                kept[n++] = c;
            }
        }
        const int faces = n;
        int nearest = -1;
        for (int i = 0; i < g.count; ++i) {
            const Candidate& c = g.found[i];
            if (c.feature == Feature::Face) continue;
            if (faces == 0) {
                if (nearest < 0 || c.distance < g.found[nearest].distance) nearest = i;
                continue;
            }
            bool seam = false;
            for (int k = 0; k < faces && !seam; ++k) seam = kept[k].normal.dot(c.normal) > SEAM_COS;
            for (int k = faces; k < n && !seam; ++k) seam = kept[k].normal.dot(c.normal) > SAME_SURFACE_COS;
            if (!seam && n < MAX_CONTACTS) kept[n++] = c;
        }
        if (faces == 0 && nearest >= 0) kept[n++] = g.found[nearest];
        return n;
    }

    btPersistentManifold* manifold;
    bool ownManifold = false;
    bool swapped;
};

SphereMeshAlgorithm::CreateFunc sphereMesh;
SphereMeshAlgorithm::CreateFunc meshSphere;

}  // namespace

void RegisterSphereMeshCollision(btCollisionDispatcher& dispatcher) {
    meshSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &sphereMesh);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &meshSphere);
}

}  // namespace engine::physics
