/*
 * Checks the quads that Draw2D queues for plain, sliced and rotated shapes and for nested clips.
 * The queue is reached through static calls and would carry over between tests, so the fixture
 * clears it before and after each one. A test queues its shapes, then calls Take, which hands the
 * quads over and empties the queue, and compares corners, texture coordinates or clips.
 */
#include "engine/render/Draw2D.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class Draw2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Draw2D::Clear();
        atlas.Add("btn", 0, 0, 32, 16);
    }
    void TearDown() override { Draw2D::Clear(); }
    SpriteAtlas atlas{"ui", Texture::Create(Image(64, 64), "ui")};
};

TEST_F(Draw2DTest, SpritesMapToTheirAtlasRectangle) {
    EXPECT_TRUE(Draw2D::Sprite(atlas, "btn", Rect(10, 20, 64, 32)));
    EXPECT_FALSE(Draw2D::Sprite(atlas, "missing", Rect(0, 0, 1, 1)));
    EXPECT_FALSE(Draw2D::Sprite(atlas, "", Rect(0, 0, 1, 1)));
    const auto quads = Draw2D::Take();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x1, 74.f);
    EXPECT_FLOAT_EQ(quads[0].y1, 52.f);
    // The sprite fills 32x16 of a 64x64 atlas from its origin, so u ends at 32/64 and v at 16/64.
    EXPECT_FLOAT_EQ(quads[0].u1, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].v1, 0.25f);
    EXPECT_EQ(Draw2D::queued(), 0u) << "taking empties the queue";
}

TEST_F(Draw2DTest, SlicedSpritesKeepTheirCornersAndCoverTheRectangle) {
    Draw2D::SlicedSprite(atlas, "btn", Rect(0, 0, 200, 100), 4);
    const auto quads = Draw2D::Take();
    ASSERT_EQ(quads.size(), 9u);
    float area = 0;
    for (const auto& q : quads) area += (q.x1 - q.x0) * (q.y1 - q.y0);
    EXPECT_FLOAT_EQ(area, 200.f * 100.f);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 4.f);
    EXPECT_FLOAT_EQ(quads[0].u1 - quads[0].u0, 4.f / 64.f);
}

TEST_F(Draw2DTest, RotatedQuadsTurnCounterClockwiseAboutTheirPivot) {
    Draw2D::RotatedQuad(nullptr, Rect(10, 0, 10, 2), Rect(0, 0, 1, 1), 90.f, Vector2(10, 0));
    const auto q = Draw2D::Take();
    ASSERT_EQ(q.size(), 1u);
    ASSERT_TRUE(q[0].hasCorners);
    // The bottom-right corner (20, 0) swings up to (10, 10).
    EXPECT_NEAR(q[0].cornerX[3], 10.f, 1e-4f);
    EXPECT_NEAR(q[0].cornerY[3], 10.f, 1e-4f);
    // The corner at (10, 2) sits 2 above the pivot and turns to (8, 0), so the bounds begin at x =
    // 8.
    EXPECT_NEAR(q[0].x0, 8.f, 1e-4f);
    EXPECT_NEAR(q[0].y1, 10.f, 1e-4f);
}

TEST_F(Draw2DTest, NestedClipsIntersect) {
    Draw2D::PushClip(Rect(0, 0, 100, 100));
    Draw2D::PushClip(Rect(50, 50, 100, 100));
    Draw2D::Rectangle(Rect(0, 0, 10, 10), Color::red());
    Draw2D::PopClip();
    Draw2D::Rectangle(Rect(0, 0, 10, 10), Color::red());
    Draw2D::PopClip();
    Draw2D::Rectangle(Rect(0, 0, 10, 10), Color::red());
    const auto q = Draw2D::Take();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_TRUE(q[0].clipped);
    EXPECT_EQ(q[0].clipX, 50);
    // The clips span 0 to 100 and 50 to 150, which leaves 50 to 100 in common.
    EXPECT_EQ(q[0].clipW, 50);
    EXPECT_EQ(q[1].clipW, 100);
    EXPECT_FALSE(q[2].clipped);
}

}  // namespace
