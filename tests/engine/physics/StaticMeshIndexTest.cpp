#include "engine/physics/StaticMeshIndex.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace engine::physics;

namespace {

// A bumpy 40 x 40 m patch of small triangles, a wall standing on it, and one big slanted triangle over all of it
// (wider than the grid keeps in its cells).
struct Terrain {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    // With slivers: also 70 long thin triangles crossing the whole patch, more than the grid keeps aside.
    explicit Terrain(bool slivers = false) {
        constexpr int N = 20;
        auto add = [&](float x, float y, float z) {
            vertices.insert(vertices.end(), {x, y, z});
            return static_cast<int>(vertices.size() / 3 - 1);
        };
        for (int i = 0; i <= N; ++i) {
            for (int j = 0; j <= N; ++j)
                add(2.f * i - 20.f, 0.3f * std::sin(1.3f * i) * std::cos(0.7f * j), 2.f * j - 20.f);
        }
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                const int a = i * (N + 1) + j, b = a + 1, c = a + N + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        const int w0 = add(-5.f, -1.f, 3.f), w1 = add(5.f, -1.f, 3.f), w2 = add(-5.f, 2.f, 3.f),
                  w3 = add(5.f, 2.f, 3.f);
        indices.insert(indices.end(), {w0, w1, w2, w2, w1, w3});
        const int g0 = add(-30.f, 1.f, -30.f), g1 = add(30.f, 1.5f, -30.f), g2 = add(0.f, 0.5f, 30.f);
        indices.insert(indices.end(), {g0, g1, g2});
        for (int i = 0; slivers && i < 70; ++i) {
            const float z = -20.f + 0.4f * static_cast<float>(i);
            const int a = add(-25.f, 0.6f, z), b = add(25.f, 0.4f, z + 0.1f), c = add(25.f, 0.8f, z + 50.f);
            indices.insert(indices.end(), {a, b, c});
        }
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size() / 3), vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    }
};

struct Seen {
    int part, triangle;
    btVector3 v[3];
};

bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

struct Record : btTriangleCallback {
    btVector3 lo, hi;
    bool filter = false;  // keep only triangles whose bounds touch the box, as every contact callback does
    std::vector<Seen> seen;
    void processTriangle(btVector3* t, int part, int index) override {
        btVector3 tlo = t[0], thi = t[0];
        for (int k = 1; k < 3; ++k) {
            tlo.setMin(t[k]);
            thi.setMax(t[k]);
        }
        if (filter && (tlo.x() > hi.x() || thi.x() < lo.x() || tlo.y() > hi.y() || thi.y() < lo.y() ||
                       tlo.z() > hi.z() || thi.z() < lo.z()))
            return;
        seen.push_back({part, index, {t[0], t[1], t[2]}});
    }
};

struct TreeHit : btTriangleRaycastCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btScalar reportHit(const btVector3& n, btScalar f, int, int index) override {
        normal = n;
        triangle = index;
        return f;
    }
};

}  // namespace

TEST(StaticMeshIndex, BoxQueriesGiveTheTreesTrianglesInTheTreesOrder) {
    Terrain t;
    StaticMeshIndex index;
    index.Build(*t.shape);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-35.f, 35.f), size(0.05f, 6.f), height(-1.5f, 2.5f);
    int nonEmpty = 0;
    for (int q = 0; q < 300; ++q) {
        const btVector3 lo(at(rng), height(rng), at(rng));
        const btVector3 hi = lo + btVector3(size(rng), size(rng) * 0.3f, size(rng));
        Record tree, grid;
        tree.lo = grid.lo = lo;
        tree.hi = grid.hi = hi;
        tree.filter = true;
        t.shape->processAllTriangles(&tree, lo, hi);
        index.ForEachInBox(grid, lo, hi);
        ASSERT_EQ(grid.seen.size(), tree.seen.size()) << "query " << q;
        for (std::size_t i = 0; i < tree.seen.size(); ++i) {
            EXPECT_EQ(grid.seen[i].triangle, tree.seen[i].triangle) << "query " << q;
            EXPECT_EQ(grid.seen[i].part, tree.seen[i].part);
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(Same(grid.seen[i].v[k], tree.seen[i].v[k]));
        }
        nonEmpty += tree.seen.empty() ? 0 : 1;
    }
    EXPECT_GT(nonEmpty, 100);  // the table really exercised the mesh
}

TEST(StaticMeshIndex, AnyInBoxSaysWhetherTheTreeFindsATriangleThere) {
    // Boxes on and beside the patch, thin and thick, some touching only the big slanted triangle kept aside.
    Terrain t;
    StaticMeshIndex index;
    index.Build(*t.shape);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> at(-45.f, 45.f), size(0.01f, 5.f), height(-2.f, 3.f);
    int some = 0, none = 0;
    for (int q = 0; q < 600; ++q) {
        const btVector3 lo(at(rng), height(rng), at(rng));
        const btVector3 hi = lo + btVector3(size(rng), size(rng) * 0.2f, size(rng));
        Record tree;
        tree.lo = lo;
        tree.hi = hi;
        tree.filter = true;
        t.shape->processAllTriangles(&tree, lo, hi);
        EXPECT_EQ(index.AnyInBox(lo, hi), !tree.seen.empty()) << "box " << q;
        (tree.seen.empty() ? none : some) += 1;
    }
    EXPECT_GT(some, 50);  // the table really met both answers
    EXPECT_GT(none, 50);
}

TEST(StaticMeshIndex, RaysHitWhatTheTreeHitsToTheBit) {
    Terrain t;
    StaticMeshIndex index;
    index.Build(*t.shape);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-25.f, 25.f), up(-2.f, 4.f), unit(-1.f, 1.f), reach(0.2f, 12.f);
    // Straight down on a vertex and on a shared edge, where two triangles tie; then a table of random segments,
    // short and long (a long one goes to the tree), from above, below and the side.
    std::vector<std::pair<btVector3, btVector3>> rays = {{{-2.f, 3.f, 0.f}, {-2.f, -3.f, 0.f}},
                                                         {{-1.f, 3.f, -1.f}, {-1.f, -3.f, -1.f}},
                                                         {{-40.f, 0.1f, 3.f}, {40.f, 0.1f, 3.f}}};
    for (int q = 0; q < 400; ++q) {
        const btVector3 from(at(rng), up(rng), at(rng));
        btVector3 dir(unit(rng), unit(rng), unit(rng));
        if (q % 3 == 0) dir = btVector3(0, -1, 0);
        if (dir.length2() < 1e-4f) continue;
        rays.push_back({from, from + dir.normalized() * reach(rng)});
    }
    int hits = 0;
    for (const auto& [from, to] : rays) {
        TreeHit tree(from, to);
        t.shape->performRaycast(&tree, from, to);
        StaticMeshIndex::RayHit grid;
        if (!index.Raycast(from, to, grid)) continue;  // long rays are the tree's anyway
        ASSERT_EQ(grid.triangle, tree.triangle);
        if (tree.triangle < 0) continue;
        ++hits;
        EXPECT_EQ(std::memcmp(&grid.fraction, &tree.m_hitFraction, sizeof(float)), 0);
        EXPECT_TRUE(Same(grid.normal, tree.normal));
    }
    EXPECT_GT(hits, 100);
}

TEST(StaticMeshIndex, RaysOnASparseRingRoadHitWhatTheTreeHitsToTheBit) {
    // A ring road like a track's: thin and curved, with most of its bounds empty, so the grids' cells are sized by
    // their memory bound and neighbouring triangles are packed four together from all round the ring. Wheel rays
    // straight down (some on the rim of the road, some off it), slanted ones, and some from beside the mesh.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    constexpr int SEGMENTS = 300, ACROSS = 4;
    constexpr float RADIUS = 120.f, HALF_WIDTH = 7.f;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / SEGMENTS;
        for (int j = 0; j <= ACROSS; ++j) {
            const float r = RADIUS - HALF_WIDTH + 2.f * HALF_WIDTH * static_cast<float>(j) / ACROSS;
            vertices.insert(vertices.end(), {r * std::cos(a), 0.2f * std::sin(3.f * a), r * std::sin(a)});
        }
    }
    for (int i = 0; i < SEGMENTS; ++i) {
        for (int j = 0; j < ACROSS; ++j) {
            const int a = i * (ACROSS + 1) + j, b = a + 1, c = (i + 1) % SEGMENTS * (ACROSS + 1) + j, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(),
                                     static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size() / 3),
                                     vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    btBvhTriangleMeshShape shape(&array, true);
    StaticMeshIndex index;
    index.Build(shape);
    ASSERT_FALSE(index.empty());

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> angle(0.f, 6.2831853f), across(-9.f, 9.f), unit(-1.f, 1.f), reach(0.3f, 6.f);
    int hits = 0;
    for (int q = 0; q < 3000; ++q) {
        const float a = angle(rng);
        const float r = q % 10 == 9 ? RADIUS * 1.5f : RADIUS + across(rng);
        const btVector3 from(r * std::cos(a), 0.6f, r * std::sin(a));
        btVector3 dir = q % 3 == 0 ? btVector3(unit(rng), unit(rng), unit(rng)) : btVector3(0, -1, 0);
        if (dir.length2() < 1e-4f) continue;
        const btVector3 to = from + dir.normalized() * reach(rng);
        TreeHit tree(from, to);
        shape.performRaycast(&tree, from, to);
        StaticMeshIndex::RayHit grid;
        if (!index.Raycast(from, to, grid)) continue;
        ASSERT_EQ(grid.triangle, tree.triangle) << "ray " << q;
        if (tree.triangle < 0) continue;
        ++hits;
        EXPECT_EQ(std::memcmp(&grid.fraction, &tree.m_hitFraction, sizeof(float)), 0) << "ray " << q;
        EXPECT_TRUE(Same(grid.normal, tree.normal)) << "ray " << q;
    }
    EXPECT_GT(hits, 1000);
}

TEST(StaticMeshIndex, RaysAlongTheThinAxisHitWhatTheTreeHitsToTheBit) {
    // Segments straight along the axis a mesh is thinnest on take a path of their own through the grid, one for
    // each axis. A bumpy 4 x 4 m patch of 0.5 m squares lying flat (thin along y) and the same patch standing as a
    // wall facing z and as one facing x; segments through a vertex six triangles share, a shared edge and the
    // diagonal of a square (where two triangles tie), the patch's rim and corners (where the grid ends), just past
    // the rim, a vertex at zero with the segment's ends on zeros of both signs, and from the far side.
    // The patch's (across, along, across) axes in the mesh's, by the axis it is thin on.
    auto place = [](int thin, float u, float t, float v) {
        return thin == 0 ? btVector3(t, u, v) : thin == 1 ? btVector3(u, t, v) : btVector3(u, v, t);
    };
    for (const int thin : {1, 2, 0}) {
        const char* const name = thin == 1 ? "floor" : thin == 2 ? "wall facing z" : "wall facing x";
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        constexpr int N = 8;
        for (int i = 0; i <= N; ++i) {
            for (int j = 0; j <= N; ++j) {
                const float x = 0.5f * static_cast<float>(i) - 2.f, z = 0.5f * static_cast<float>(j) - 2.f;
                const float h = 0.05f * static_cast<float>((i * 3 + j * 5) % 4);
                const btVector3 p = place(thin, x, h, z);
                vertices.insert(vertices.end(), {p.x(), p.y(), p.z()});
            }
        }
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                const int a = i * (N + 1) + j, b = a + 1, c = a + N + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(),
                                         static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size() / 3),
                                         vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        btBvhTriangleMeshShape shape(&array, true);
        StaticMeshIndex index;
        index.Build(shape);
        ASSERT_FALSE(index.empty());
        struct Along {
            float u0, v0, u1, v1;  // the ends' places across the thin axis (equal but for zeros' signs)
            float top, bottom;
        };
        const std::vector<Along> table = {
            {0.f, 0.f, 0.f, 0.f, 1.f, -1.f},
            {-0.f, 0.f, 0.f, -0.f, 1.f, -1.f},
            {0.f, -0.f, -0.f, 0.f, -1.f, 1.f},
            {0.5f, 0.f, 0.5f, 0.f, 1.f, -1.f},
            {0.25f, 0.5f, 0.25f, 0.5f, 1.f, -1.f},
            {0.75f, 0.75f, 0.75f, 0.75f, 1.f, -1.f},
            {-0.75f, 1.25f, -0.75f, 1.25f, -1.f, 1.f},
            {1.3f, -0.7f, 1.3f, -0.7f, 0.5f, -0.2f},
            {-2.f, -2.f, -2.f, -2.f, 1.f, -1.f},
            {2.f, 2.f, 2.f, 2.f, 1.f, -1.f},
            {-2.f, 0.5f, -2.f, 0.5f, 1.f, -1.f},
            {2.f, -1.25f, 2.f, -1.25f, 1.f, -1.f},
            {0.5f, 2.f, 0.5f, 2.f, 1.f, -1.f},
            {2.0001f, 0.f, 2.0001f, 0.f, 1.f, -1.f},
            {-2.0001f, -2.0001f, -2.0001f, -2.0001f, 1.f, -1.f},
            {0.1f, 0.1f, 0.1f, 0.1f, 0.02f, 0.01f},
        };
        int hits = 0;
        for (std::size_t k = 0; k < table.size(); ++k) {
            const Along& r = table[k];
            const btVector3 from = place(thin, r.u0, r.top, r.v0), to = place(thin, r.u1, r.bottom, r.v1);
            TreeHit tree(from, to);
            shape.performRaycast(&tree, from, to);
            StaticMeshIndex::RayHit grid;
            ASSERT_TRUE(index.Raycast(from, to, grid)) << "a short segment is the grid's to answer";
            ASSERT_EQ(grid.triangle, tree.triangle) << name << ", segment " << k;
            if (tree.triangle < 0) continue;
            ++hits;
            EXPECT_EQ(std::memcmp(&grid.fraction, &tree.m_hitFraction, sizeof(float)), 0) << name << ", segment " << k;
            EXPECT_TRUE(Same(grid.normal, tree.normal)) << name << ", segment " << k;
        }
        EXPECT_GE(hits, 12);
    }
}

TEST(StaticMeshIndex, ASliverMeshIsLeftToTheTree) {
    Terrain plain, slivers(true);
    StaticMeshIndex a, b;
    a.Build(*plain.shape);
    b.Build(*slivers.shape);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(b.empty());
    StaticMeshIndex::RayHit hit;
    EXPECT_FALSE(b.Raycast({0.f, 5.f, 0.f}, {0.f, -5.f, 0.f}, hit)) << "an empty index sends rays to the tree";
}

// Mesh with slivers or without, and placed at the identity (as the road and walls are) or moved and turned.
class WorldRays : public testing::TestWithParam<std::tuple<bool, bool>> {};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const Vec3& a, const Vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

TEST_P(WorldRays, OnABareMeshMatchBulletsOwnRayTest) {
    // The same mesh twice, placed and turned alike: alone in its body (rays go to its grid, or its tree for the
    // sliver mesh) and beside a far-away sphere (a compound: rays go through Bullet's broadphase). Every ray must
    // see the same hit in both, to the bit, zeros' signs included.
    const auto [withSlivers, atIdentity] = GetParam();
    Terrain t(withSlivers);
    auto mesh = std::make_shared<TriangleMesh>();
    for (std::size_t i = 0; i + 2 < t.vertices.size(); i += 3)
        mesh->vertices.push_back({t.vertices[i], t.vertices[i + 1], t.vertices[i + 2]});
    mesh->triangles = t.indices;
    ShapeDesc m;
    m.kind = ShapeKind::Mesh;
    m.mesh = mesh;
    m.layer = 11;
    ShapeDesc far;
    far.radius = 0.1f;
    far.local.position = {0.f, -500.f, 0.f};
    far.layer = 11;
    const Pose pose = atIdentity ? Pose{} : Pose{{3.f, 1.f, -2.f}, {0.f, 0.3826834f, 0.f, 0.9238795f}};
    PhysicsWorld bare, compound;
    BodyDesc d;
    d.pose = pose;
    d.shapes = {m};
    bare.AddBody(d);
    d.shapes = {m, far};
    compound.AddBody(d);

    struct Ray {
        Vec3 from, dir;
        float length;
    };
    // Rays that meet the mesh where the answer is easiest to get wrong: down onto a vertex six triangles share and
    // along an edge two share (ties), with zeros of either sign in the start and direction, straight into the
    // wall's edge, and grazing the patch.
    std::vector<Ray> rays = {
        {{0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f},       {{-0.f, 5.f, -0.f}, {-0.f, -1.f, -0.f}, 10.f},
        {{-0.f, 5.f, 0.f}, {0.f, -1.f, -0.f}, 10.f},     {{2.f, 5.f, -0.f}, {-0.f, -2.f, 0.f}, 10.f},
        {{1.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f},       {{1.f, 5.f, 1.f}, {0.f, -1.f, 0.f}, 10.f},
        {{-20.f, 5.f, -20.f}, {0.f, -1.f, 0.f}, 10.f},   {{20.f, 5.f, 20.f}, {0.f, -1.f, 0.f}, 10.f},
        {{-5.f, 0.5f, -4.f}, {0.f, 0.f, 1.f}, 20.f},     {{0.f, 2.f, -4.f}, {0.f, -0.f, 1.f}, 20.f},
        {{0.f, -1.f, -4.f}, {-0.f, 0.f, 1.f}, 20.f},     {{-25.f, 0.1f, 0.f}, {1.f, 0.f, 0.f}, 50.f},
        {{-0.f, 0.35f, -0.f}, {-0.f, -1.f, -0.f}, 0.5f}, {{0.f, 3.f, 0.f}, {0.f, 1.f, 0.f}, 10.f},
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-25.f, 25.f), up(-2.f, 4.f), unit(-1.f, 1.f), reach(0.2f, 15.f);
    for (int q = 0; q < 300; ++q) {
        const Vec3 from{at(rng), up(rng), at(rng)};
        const Vec3 dir = q % 2 == 0 ? Vec3{0.f, -1.f, 0.f} : Vec3{unit(rng), unit(rng), unit(rng)};
        rays.push_back({from, dir, reach(rng)});
    }
    int hits = 0;
    for (std::size_t q = 0; q < rays.size(); ++q) {
        const Ray& r = rays[q];
        const auto a = bare.Raycast(r.from, r.dir, r.length, 1u << 11, true);
        const auto b = compound.Raycast(r.from, r.dir, r.length, 1u << 11, true);
        ASSERT_EQ(a.has_value(), b.has_value()) << "ray " << q;
        if (!a) continue;
        ++hits;
        EXPECT_TRUE(SameBits(a->point, b->point)) << "ray " << q;
        EXPECT_TRUE(SameBits(a->normal, b->normal)) << "ray " << q;
        EXPECT_TRUE(SameBits(a->distance, b->distance)) << "ray " << q;
        EXPECT_EQ(a->hit.shape, 0);
        EXPECT_FALSE(bare.Raycast(r.from, r.dir, r.length, 1u << 12, true).has_value());
    }
    EXPECT_GT(hits, 60);
}

INSTANTIATE_TEST_SUITE_P(Meshes, WorldRays, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& i) {
                             return std::string(std::get<0>(i.param) ? "WithSlivers" : "Terrain") +
                                    (std::get<1>(i.param) ? "AtTheIdentity" : "Moved");
                         });
