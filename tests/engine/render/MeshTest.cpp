#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "assets/MeshBuilder.h"

namespace {

TEST(Mesh, AppendMovesVerticesAndOffsetsIndicesIntoTheNamedSubmesh) {
    auto box = assets::BuildBox(1, 1, 1);
    engine::Mesh m;
    m.Append(*box);
    // Moved 10 m along x and turned 90 degrees about y (x -> -z, z -> x).
    const float turnAndMove[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1};
    m.Append(*box, turnAndMove, 1);
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.submeshes[1].front(), box->vertices.size());
    EXPECT_FLOAT_EQ(m.bounds().max[0], 10.5f);
    EXPECT_FLOAT_EQ(m.bounds().min[0], -0.5f);
    // A +x face normal of the second copy now points along -z.
    const auto& v = m.vertices[box->vertices.size() + 8];
    EXPECT_NEAR(v.nz, -1.f, 1e-5f);
}

TEST(Mesh, ChangesBumpTheVersionAndBounds) {
    engine::Mesh m;
    const int v0 = m.version();
    m.vertices.push_back({});
    m.vertices.push_back({});
    m.vertices[1].py = 3;
    m.MarkChanged();
    EXPECT_GT(m.version(), v0);
    EXPECT_FLOAT_EQ(m.bounds().max[1], 3.f);
    m.Clear();
    EXPECT_EQ(m.triangleCount(), 0);
    EXPECT_FLOAT_EQ(m.bounds().max[1], 0.f);
}

}  // namespace
