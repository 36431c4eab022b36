#include "engine/render/DepthRaster.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <vector>

namespace {

using namespace engine;

constexpr std::uint16_t FAR = 0xffff;

MeshVertex At(float x, float y, float z) {
    MeshVertex v;
    v.px = x;
    v.py = y;
    v.pz = z;
    return v;
}

// A picture of `size` texels held whole, or one window of it with a border of guard texels around it that the
// raster must never write.
struct Picture {
    int size;
    DepthRect rect;
    int guard;
    std::vector<std::uint16_t> store;
    Picture(int size, DepthRect rect, int guard = 0) : size(size), rect(rect), guard(guard) {
        store.assign(static_cast<std::size_t>((rect.width() + 2 * guard) * (rect.height() + 2 * guard)), FAR);
    }
    int Stride() const { return rect.width() + 2 * guard; }
    DepthRasterTarget Target() { return {size, rect, store.data() + guard * Stride() + guard}; }
    // The texel at picture coordinates (x, y); guard texels lie just outside the rectangle.
    std::uint16_t At(int x, int y) const {
        return store[static_cast<std::size_t>((y - rect.y0 + guard) * Stride() + (x - rect.x0 + guard))];
    }
    int Covered() const {
        int n = 0;
        for (std::uint16_t d : store) n += d != FAR;
        return n;
    }
};

// Clip space is the picture itself: x and y in [-1, 1] across it, depth z in [-1, 1] to [0, 1].
const glm::mat4 IDENTITY(1.f);

std::uint16_t Depth16(float z01) {
    return static_cast<std::uint16_t>(std::lround(z01 * 65535.f));
}

TEST(DepthRaster, AQuadCoversTheTexelsWhoseCentresItHoldsAtItsDepth) {
    // A square from texel 2 to texel 6 on each axis of an 8x8 picture, at z = 0.2 (depth 0.6).
    const std::vector<MeshVertex> v{At(-0.5f, -0.5f, 0.2f), At(0.5f, -0.5f, 0.2f), At(0.5f, 0.5f, 0.2f),
                                    At(-0.5f, 0.5f, 0.2f)};
    const std::vector<std::uint32_t> quad{0, 1, 2, 0, 2, 3};
    Picture p(8, {0, 0, 8, 8});
    DepthRasterTarget t = p.Target();
    EXPECT_EQ(RasterDepth(IDENTITY, v, quad.data(), quad.size(), {}, t), 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(p.At(x, y), inside ? Depth16(0.6f) : FAR) << x << "," << y;
        }
    // Both windings draw: the same quad wound the other way covers the same texels.
    const std::vector<std::uint32_t> back{0, 2, 1, 0, 3, 2};
    Picture q(8, {0, 0, 8, 8});
    DepthRasterTarget tq = q.Target();
    RasterDepth(IDENTITY, v, back.data(), back.size(), {}, tq);
    EXPECT_EQ(q.store, p.store);
}

TEST(DepthRaster, ATexelOnASharedEdgeBelongsToOneTriangleOnly) {
    // Texel centres lying exactly on an edge go to the triangle for which it is a left or a top edge.
    Picture a(8, {0, 0, 8, 8}), b(8, {0, 0, 8, 8});
    DepthRasterTarget ta = a.Target(), tb = b.Target();
    // An 8x8 square split along its diagonal, which passes through texel centres: the diagonal is the lower
    // right triangle's left edge.
    const std::vector<MeshVertex> v{At(-1, -1, 0), At(1, -1, 0), At(1, 1, 0), At(-1, 1, 0)};
    const std::vector<std::uint32_t> lowerRight{0, 1, 2}, upperLeft{0, 2, 3};
    RasterDepth(IDENTITY, v, lowerRight.data(), lowerRight.size(), {}, ta);
    RasterDepth(IDENTITY, v, upperLeft.data(), upperLeft.size(), {}, tb);
    EXPECT_EQ(a.Covered() + b.Covered(), 64) << "every texel once, none twice, none left out";
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(a.At(i, i), FAR) << "diagonal texel " << i << " belongs to the lower right triangle";
        EXPECT_EQ(b.At(i, i), FAR) << "diagonal texel " << i;
    }
    // Two bands meeting along the texel centres of row 4 (window y = 4.5): the row is the lower band's top.
    Picture low(8, {0, 0, 8, 8}), high(8, {0, 0, 8, 8});
    DepthRasterTarget tl = low.Target(), th = high.Target();
    const std::vector<MeshVertex> bands{At(-1, -1, 0),     At(1, -1, 0), At(1, 0.125f, 0),
                                        At(-1, 0.125f, 0), At(1, 1, 0),  At(-1, 1, 0)};
    const std::vector<std::uint32_t> lower{0, 1, 2, 0, 2, 3}, upper{3, 2, 4, 3, 4, 5};
    RasterDepth(IDENTITY, bands, lower.data(), lower.size(), {}, tl);
    RasterDepth(IDENTITY, bands, upper.data(), upper.size(), {}, th);
    EXPECT_EQ(low.Covered() + high.Covered(), 64);
    for (int x = 0; x < 8; ++x) {
        EXPECT_NE(low.At(x, 4), FAR) << "row 4, texel " << x;
        EXPECT_EQ(high.At(x, 4), FAR) << "row 4, texel " << x;
    }
}

TEST(DepthRaster, OnlyNearerDepthsAreWrittenAndTheOffsetPushesBack) {
    // Covers the whole picture at depth 0.6.
    const std::vector<MeshVertex> flat{At(-1, -1, 0.2f), At(3, -1, 0.2f), At(-1, 3, 0.2f)};
    const std::vector<std::uint32_t> tri{0, 1, 2};
    struct Case {
        const char* what;
        std::uint16_t before;
        DepthOffset offset;
        std::uint16_t after;
    };
    const Case cases[] = {
        {"farther texels take the triangle's depth", FAR, {}, Depth16(0.6f)},
        {"a nearer texel stays", 100, {}, 100},
        {"a texel one step nearer stays",
         static_cast<std::uint16_t>(Depth16(0.6f) - 1),
         {},
         static_cast<std::uint16_t>(Depth16(0.6f) - 1)},
        {"units push back by steps of a 16-bit depth", FAR, {0.f, 3.f}, static_cast<std::uint16_t>(Depth16(0.6f) + 3)},
        {"a flat triangle has no slope to push by", FAR, {1.5f, 0.f}, Depth16(0.6f)},
    };
    for (const Case& c : cases) {
        Picture p(4, {0, 0, 4, 4});
        std::fill(p.store.begin(), p.store.end(), c.before);
        DepthRasterTarget t = p.Target();
        RasterDepth(IDENTITY, flat, tri.data(), tri.size(), c.offset, t);
        EXPECT_EQ(p.At(1, 1), c.after) << c.what;
    }
    // A slope: depth climbing 0.1 across the picture's 4 texels is 0.025 a texel; a factor of 2 adds 0.05.
    const std::vector<MeshVertex> sloped{At(-1, -1, -0.1f), At(3, -1, 0.3f), At(-1, 3, -0.1f)};
    Picture plain(4, {0, 0, 4, 4}), pushed(4, {0, 0, 4, 4});
    DepthRasterTarget tp = plain.Target(), tq = pushed.Target();
    RasterDepth(IDENTITY, sloped, tri.data(), tri.size(), {}, tp);
    RasterDepth(IDENTITY, sloped, tri.data(), tri.size(), {2.f, 0.f}, tq);
    EXPECT_NEAR(pushed.At(1, 1) - plain.At(1, 1), 0.05 * 65535, 2);
    EXPECT_LT(plain.At(0, 1), plain.At(3, 1)) << "depth follows the slope";
}

TEST(DepthRaster, TheTrianglesAreClippedToTheWindowAndTheDepthRange) {
    // A triangle over the whole 16x16 picture, drawn into the window [4, 9) x [6, 8) with guard texels around it.
    const std::vector<MeshVertex> v{At(-1, -1, 0.2f), At(3, -1, 0.2f), At(-1, 3, 0.2f)};
    const std::vector<std::uint32_t> tri{0, 1, 2};
    Picture p(16, {4, 6, 9, 8}, 2);
    DepthRasterTarget t = p.Target();
    RasterDepth(IDENTITY, v, tri.data(), tri.size(), {}, t);
    EXPECT_EQ(p.Covered(), 5 * 2) << "the window's texels and no guard texel";
    EXPECT_EQ(p.At(4, 6), Depth16(0.6f));
    EXPECT_EQ(p.At(3, 6), FAR);
    EXPECT_EQ(p.At(9, 7), FAR);
    EXPECT_EQ(p.At(4, 8), FAR);

    struct Skipped {
        const char* what;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    const Skipped skipped[] = {
        {"beyond the far plane", {At(-1, -1, 1.5f), At(3, -1, 1.2f), At(-1, 3, 1.1f)}, {0, 1, 2}},
        {"before the near plane", {At(-1, -1, -1.5f), At(3, -1, -1.2f), At(-1, 3, -1.1f)}, {0, 1, 2}},
        {"no area", {At(-1, -1, 0), At(0, 0, 0), At(1, 1, 0)}, {0, 1, 2}},
        {"an index past the vertices", {At(-1, -1, 0), At(3, -1, 0), At(-1, 3, 0)}, {0, 1, 7}},
        {"a last triangle cut short", {At(-1, -1, 0), At(3, -1, 0), At(-1, 3, 0)}, {0, 1}},
        {"outside the window", {At(-1, -1, 0), At(-0.9f, -1, 0), At(-1, -0.9f, 0)}, {0, 1, 2}},
    };
    for (const Skipped& s : skipped) {
        Picture q(16, {4, 6, 9, 8});
        DepthRasterTarget tq = q.Target();
        EXPECT_EQ(RasterDepth(IDENTITY, s.vertices, s.indices.data(), s.indices.size(), {}, tq), 0) << s.what;
        EXPECT_EQ(q.Covered(), 0) << s.what;
    }
    // Corners behind the eye (w below 0) leave the triangle out.
    Picture behind(16, {4, 6, 9, 8});
    DepthRasterTarget tb = behind.Target();
    EXPECT_EQ(RasterDepth(glm::mat4(-1.f), v, tri.data(), tri.size(), {}, tb), 0);
    // A triangle reaching past the far plane is drawn, its depth held at the far end where it lies beyond.
    const std::vector<MeshVertex> reaching{At(-1, -1, 0.2f), At(3, -1, 0.2f), At(-1, 3, 3.f)};
    Picture past(16, {0, 0, 16, 16});
    DepthRasterTarget tp = past.Target();
    EXPECT_EQ(RasterDepth(IDENTITY, reaching, tri.data(), tri.size(), {}, tp), 1);
    EXPECT_EQ(past.At(0, 0), Depth16(0.6f + 0.7f * 0.5f / 16.f)) << "near the corner at depth 0.6";
    EXPECT_EQ(past.At(0, 15), 65535) << "beyond the far plane, held at it";
}

TEST(DepthRaster, TheProjectionPlacesTheTriangles) {
    // The sun's kind of projection: orthographic, a 20 m box seen from above. A 2 m square at the box's centre
    // covers the middle 10% of each axis of a 40-texel picture: texels 18 to 21 on each.
    const glm::mat4 toClip = glm::ortho(-10.f, 10.f, -10.f, 10.f, 1.f, 100.f) *
                             glm::lookAt(glm::vec3(0, 50, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    const std::vector<MeshVertex> v{At(-1, 0, -1), At(1, 0, -1), At(1, 0, 1), At(-1, 0, 1)};
    const std::vector<std::uint32_t> quad{0, 1, 2, 0, 2, 3};
    Picture p(40, {0, 0, 40, 40});
    DepthRasterTarget t = p.Target();
    RasterDepth(toClip, v, quad.data(), quad.size(), {}, t);
    EXPECT_EQ(p.Covered(), 16);
    // 50 m from the eye, between planes at 1 and 100 m: depth (50 - 1) / 99.
    EXPECT_NEAR(p.At(19, 19), 49.f / 99.f * 65535.f, 2);
}

TEST(DepthRaster, OverlappingRectanglesMergeUntilNoneOverlap) {
    struct Case {
        const char* what;
        std::vector<DepthRect> in;
        std::vector<DepthRect> out;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 2, 2}, {3, 3, 5, 5}}, {{0, 0, 2, 2}, {3, 3, 5, 5}}},
        {"touching edges do not overlap", {{0, 0, 2, 2}, {2, 0, 4, 2}}, {{0, 0, 2, 2}, {2, 0, 4, 2}}},
        {"overlapping", {{0, 0, 3, 3}, {2, 2, 5, 5}}, {{0, 0, 5, 5}}},
        {"a merge reaching a third", {{0, 0, 3, 3}, {10, 0, 12, 3}, {2, 0, 11, 1}}, {{0, 0, 12, 3}}},
        {"empty ones dropped", {{0, 0, 0, 5}, {1, 1, 2, 2}}, {{1, 1, 2, 2}}},
    };
    for (const Case& c : cases) {
        const std::vector<DepthRect> got = MergeOverlapping(c.in);
        ASSERT_EQ(got.size(), c.out.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x0, c.out[i].x0) << c.what;
            EXPECT_EQ(got[i].y0, c.out[i].y0) << c.what;
            EXPECT_EQ(got[i].x1, c.out[i].x1) << c.what;
            EXPECT_EQ(got[i].y1, c.out[i].y1) << c.what;
        }
    }
}

}  // namespace
