#include "assets/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::Mesh;

// Every triangle must face the way its vertex normals say, seen with our clockwise front faces; a builder that
// winds a face the wrong way shows it inside-out (culled) on screen.
void ExpectFacesMatchNormals(const Mesh& m, const std::string& what) {
    ASSERT_FALSE(m.vertices.empty()) << what;
    int wrong = 0;
    for (const auto& s : m.submeshes)
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const auto& a = m.vertices[s[t]];
            const auto& b = m.vertices[s[t + 1]];
            const auto& c = m.vertices[s[t + 2]];
            const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
            const float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
            const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            const float avgx = a.nx + b.nx + c.nx, avgy = a.ny + b.ny + c.ny, avgz = a.nz + b.nz + c.nz;
            if (nx * avgx + ny * avgy + nz * avgz <= 0) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what << ": triangles wound against their normals";
}

TEST(MeshBuilder, EveryBuilderWindsItsFacesOutward) {
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<Mesh>()>>> builders = {
        {"box", [] { return assets::BuildBox(1, 2, 3); }},
        {"plane", [] { return assets::BuildPlane(4, 4); }},
        {"cylinder", [] { return assets::BuildCylinder(1, 2, 12); }},
        {"wheel", [] { return assets::BuildWheel(0.3f, 0.2f, 10); }},
        {"road", [] { return assets::BuildRoadStrip(assets::CirclePath(20, 32), 6); }},
        {"car", [] { return assets::BuildCarBody({}); }},
    };
    for (const auto& [name, build] : builders) ExpectFacesMatchNormals(*build(), name);
}

TEST(MeshBuilder, SizesComeOutAsAsked) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        float x, y, z;
    };
    const Case cases[] = {
        {"box", assets::BuildBox(1, 2, 3), 1, 2, 3},
        {"cylinder", assets::BuildCylinder(0.5f, 2, 16), 1, 2, 1},
        {"wheel turns about x", assets::BuildWheel(0.4f, 0.25f, 16), 0.25f, 0.8f, 0.8f},
        {"plane", assets::BuildPlane(10, 20), 10, 0, 20},
        {"plane in cells", assets::BuildPlane(10, 20, 2, 4), 10, 0, 20},
    };
    for (const auto& c : cases) {
        const auto& b = c.mesh->bounds();
        EXPECT_NEAR(b.max[0] - b.min[0], c.x, 1e-4f) << c.what;
        EXPECT_NEAR(b.max[1] - b.min[1], c.y, 1e-4f) << c.what;
        EXPECT_NEAR(b.max[2] - b.min[2], c.z, 1e-4f) << c.what;
    }
}

TEST(MeshBuilder, AClosedRoadJoinsUpAndRunsItsWidthAcross) {
    const auto path = assets::CirclePath(30, 48);
    const auto road = assets::BuildRoadStrip(path, 8, 10);
    const auto& v = road->vertices;
    ASSERT_EQ(v.size(), (path.size() + 1) * 2);
    // The last pair lies on the first, with the texture run on by the lap length.
    EXPECT_NEAR(v[v.size() - 2].px, v[0].px, 1e-3f);
    EXPECT_NEAR(v[v.size() - 2].pz, v[0].pz, 1e-3f);
    const float lap = v[v.size() - 2].v * 10.f;
    EXPECT_NEAR(lap, 2 * 3.14159f * 30, 1.0f);
    // Left edge inside the ring at the start (travelling counter-clockwise seen from above, +z first).
    EXPECT_NEAR(std::hypot(v[0].px, v[0].pz), 26.f, 0.05f);
    EXPECT_NEAR(std::hypot(v[1].px, v[1].pz), 34.f, 0.05f);
    EXPECT_EQ(road->triangleCount(), static_cast<int>(path.size()) * 2);
}

TEST(MeshBuilder, AnOpenOrTooShortPathMakesWhatItCan) {
    const std::vector<assets::Point3> line = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    EXPECT_EQ(assets::BuildRoadStrip(line, 4, 10, false)->triangleCount(), 4);
    EXPECT_EQ(assets::BuildRoadStrip({{0, 0, 0}}, 4)->triangleCount(), 0);
    EXPECT_EQ(assets::BuildRoadStrip({}, 4)->triangleCount(), 0);
}

TEST(MeshBuilder, ACarHasPaintAndCabinMaterialsAndWheelsAtItsCorners) {
    assets::CarShape shape;
    shape.length = 4.5f;
    shape.width = 2.f;
    const auto body = assets::BuildCarBody(shape);
    ASSERT_EQ(body->subMeshCount(), 2);
    EXPECT_GT(body->submeshes[0].size(), 0u);
    EXPECT_GT(body->submeshes[1].size(), 0u);
    EXPECT_NEAR(body->bounds().max[2] - body->bounds().min[2], 4.5f, 1e-4f);
    EXPECT_NEAR(body->bounds().max[0] - body->bounds().min[0], 2.f, 1e-4f);
    const auto wheels = assets::WheelPositions(shape);
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_LT(wheels[0].x, 0);
    EXPECT_GT(wheels[1].x, 0);
    EXPECT_GT(wheels[0].z, 0);
    EXPECT_LT(wheels[2].z, 0);
    EXPECT_FLOAT_EQ(wheels[0].y, shape.wheelRadius);
}

TEST(MeshBuilder, APlaneInCellsIsTheSamePictureOnSmallerTriangles) {
    // 10 x 20 m in cells of at most 4 m: 3 x 5 cells of 3.33 x 4 m, the picture repeated twice across the whole.
    const auto m = assets::BuildPlane(10, 20, 2, 4);
    ASSERT_EQ(m->submeshes[0].size(), 3u * 5u * 6u);
    for (const auto& v : m->vertices) {
        // Texture coordinates follow the position as on the single quad, so the cells join without a seam.
        EXPECT_NEAR(v.u, (v.px / 10.f + 0.5f) * 2.f, 1e-5f);
        EXPECT_NEAR(v.v, (v.pz / 20.f + 0.5f) * 2.f, 1e-5f);
        EXPECT_FLOAT_EQ(v.py, 0.f);
    }
    const auto& idx = m->submeshes[0];
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const auto &a = m->vertices[idx[t]], &b = m->vertices[idx[t + 1]], &c = m->vertices[idx[t + 2]];
        EXPECT_LE(
            std::max({std::abs(b.px - a.px), std::abs(c.px - a.px), std::abs(b.pz - a.pz), std::abs(c.pz - a.pz)}),
            4.f + 1e-4f);
    }
    ExpectFacesMatchNormals(*m, "plane in cells");
}

}  // namespace
