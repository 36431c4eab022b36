// The liveries: every paint gets an accent that stands out from it, paints spread over the patterns, and the
// picture holds what the body's texture coordinates point at (stripes per pattern, readable number boards).
#include "assets/CarLivery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(CarLivery, AccentsStandOutFromEveryPaint) {
    // The game's paints range from white and silver through the strong colours to black.
    const Color paints[] = {{0.95f, 0.95f, 0.95f}, {0.7f, 0.7f, 0.72f},  {0.15f, 0.15f, 0.17f}, {0.85f, 0.1f, 0.1f},
                            {0.1f, 0.3f, 0.85f},   {0.95f, 0.75f, 0.1f}, {0.1f, 0.6f, 0.25f},   {0.95f, 0.45f, 0.05f},
                            {0.55f, 0.15f, 0.7f},  {0.3f, 0.75f, 0.9f},  {0.5f, 0.05f, 0.1f},   {0.85f, 0.4f, 0.6f}};
    std::set<int> patterns;
    for (const Color& paint : paints) {
        SCOPED_TRACE(testing::Message() << paint.r << " " << paint.g << " " << paint.b);
        const assets::Livery l = assets::LiveryFor(paint);
        EXPECT_GT(Distance(l.accent, paint) + std::abs(Luma(l.accent) - Luma(paint)), 0.6f);
        ASSERT_GE(l.pattern, 0);
        ASSERT_LT(l.pattern, assets::LIVERY_PATTERNS);
        EXPECT_FLOAT_EQ(l.offsetU, static_cast<float>(l.pattern) / assets::LIVERY_PATTERNS);
        // The same paint always wears the same livery.
        EXPECT_EQ(assets::LiveryFor(paint).pattern, l.pattern);
        patterns.insert(l.pattern);
    }
    EXPECT_GE(patterns.size(), 3u);
}

class LiveryPicture : public EngineFixture {};

TEST_F(LiveryPicture, HoldsThePatternsMarksAndNumberBoards) {
    const auto texture = assets::LiveryTexture();
    ASSERT_NE(texture, nullptr);
    const engine::Image& img = texture->image();
    const auto at = [&](float u, float v) {
        return img.Get(static_cast<int>(u * static_cast<float>(img.width())),
                       static_cast<int>(v * static_cast<float>(img.height())));
    };
    // Each pattern column's top band differs from the others across the car, and the rest of it is clear.
    const assets::LiveryRect top = assets::LiveryTopBand();
    std::set<std::vector<bool>> bands;
    for (int p = 0; p < assets::LIVERY_PATTERNS; ++p) {
        std::vector<bool> across;
        for (int i = 0; i < 64; ++i) {
            const float u = top.u0 + (top.u1 - top.u0) * (static_cast<float>(i) + 0.5f) / 64.f;
            across.push_back(at(u + static_cast<float>(p) / assets::LIVERY_PATTERNS, (top.v0 + top.v1) / 2).a > 128);
        }
        EXPECT_NE(std::count(across.begin(), across.end(), true), 0) << p;
        EXPECT_NE(std::count(across.begin(), across.end(), false), 0) << p;
        bands.insert(across);
        const assets::LiveryRect mark = assets::LiveryMark();
        EXPECT_GT(
            at((mark.u0 + mark.u1) / 2 + static_cast<float>(p) / assets::LIVERY_PATTERNS, (mark.v0 + mark.v1) / 2).a,
            128)
            << p;
    }
    EXPECT_EQ(bands.size(), static_cast<std::size_t>(assets::LIVERY_PATTERNS));
    // A board is opaque and light at its edge and has dark ink inside; numbers wrap into 1..16.
    for (int n : {1, 7, 10, 16}) {
        SCOPED_TRACE(n);
        const assets::LiveryRect r = assets::LiveryNumber(n);
        const engine::Rgba8 edge = at(r.u0 + (r.u1 - r.u0) * 0.08f, (r.v0 + r.v1) / 2);
        EXPECT_EQ(edge.a, 255);
        EXPECT_GT(edge.r, 200);
        int dark = 0;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 20; ++j) {
                const engine::Rgba8 c = at(r.u0 + (r.u1 - r.u0) * (0.25f + 0.5f * static_cast<float>(i) / 40.f),
                                           r.v0 + (r.v1 - r.v0) * (0.2f + 0.6f * static_cast<float>(j) / 20.f));
                if (c.a == 255 && c.r < 80) ++dark;
            }
        EXPECT_GT(dark, 20);
    }
    const assets::LiveryRect first = assets::LiveryNumber(1), wrapped = assets::LiveryNumber(17);
    EXPECT_EQ(first.u0, wrapped.u0);
    EXPECT_EQ(first.v0, wrapped.v0);
}

}  // namespace
