#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace {

std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

TEST(Image, PngRoundTripKeepsEveryPixelAndWritesTheTopRowFirst) {
    engine::Image img(3, 2, {0, 0, 0, 255});
    img.Set(0, 0, {255, 0, 0, 255});  // bottom-left
    img.Set(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    const auto path = TempPng("ringroad_image_roundtrip.png");
    ASSERT_TRUE(img.WritePng(path.string()));

    const engine::Image back = engine::Image::ReadPng(path.string());
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Get(x, y), img.Get(x, y)) << x << "," << y;

    // Read the file the way a viewer does: its first row must be our top row.
    png_image raw{};
    raw.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&raw, path.string().c_str()));
    raw.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(raw));
    ASSERT_TRUE(png_image_finish_read(&raw, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(px[2 * 4 + 2], 255);  // first row, third pixel: the blue one
    EXPECT_EQ(px[3 * 4 + 0], 255);  // second row, first pixel: the red one
    std::filesystem::remove(path);
}

TEST(Image, FailuresAreLoggedAndAnswerEmpty) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::Image(2, 2).WritePng("/nonexistent-folder/x.png"));
    EXPECT_FALSE(engine::Image().WritePng(TempPng("ringroad_empty.png").string()));
    EXPECT_TRUE(engine::Image::ReadPng("/nonexistent-folder/x.png").empty());
    EXPECT_TRUE(log.Contains("cannot open /nonexistent-folder/x.png"));
}

TEST(Image, OutOfRangeAccessIsHarmless) {
    engine::Image img(2, 2, {1, 2, 3, 4});
    img.Set(-1, 0, {9, 9, 9, 9});
    img.Set(2, 5, {9, 9, 9, 9});
    EXPECT_EQ(img.Get(5, 5), (engine::Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(img.Get(1, 1), (engine::Rgba8{1, 2, 3, 4}));
}

TEST(Image, BlendMixesByAlpha) {
    engine::Image img(1, 1, {0, 0, 0, 255});
    img.Blend(0, 0, {255, 255, 255, 128});
    const auto p = img.Get(0, 0);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.a, 255);
}

// A glyph atlas keeps one byte a pixel: it reads as white with that coverage, whatever colour is written, and
// comes out of a PNG as the full picture it stands for.
TEST(Image, ACoveragePictureHoldsOnlyAlphaAndReadsAsWhite) {
    engine::Image img = engine::Image::Coverage(3, 2);
    EXPECT_EQ(img.channels(), 1);
    EXPECT_EQ(img.byteSize(), 6u);
    EXPECT_EQ(img.Get(0, 0), (engine::Rgba8{255, 255, 255, 0}));
    img.Set(1, 0, {10, 20, 30, 200});
    img.Set(2, 1, {0, 0, 0, 255});
    img.Blend(0, 1, {0, 0, 0, 128});
    EXPECT_EQ(img.Get(1, 0), (engine::Rgba8{255, 255, 255, 200}));
    EXPECT_EQ(img.Get(2, 1), (engine::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(img.Get(0, 1), (engine::Rgba8{255, 255, 255, 128}));
    const auto path = TempPng("ringroad_coverage_test.png");
    ASSERT_TRUE(img.WritePng(path.string()));
    const engine::Image back = engine::Image::ReadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.channels(), 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Get(x, y), img.Get(x, y)) << x << "," << y;
}

}  // namespace
