/*
 * Checks a font from its text input to its rendered glyphs: UTF-8 decoding, layout into quads, the
 * atlas those quads point into, and loading. Decoding and failed loads need no fixture, while the
 * layout tests share one that loads the game font at size 32. The atlas tests follow a quad's
 * texture coordinates back into the atlas image and read the alpha found there.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include "assets/GameFont.h"
#include "engine/core/Log.h"

namespace {

using engine::Font;

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE7\x8E\xAF\xE8\xB7\xAF", U"\u73AF\u8DEF"},
        {"\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"\xFFok", U"\uFFFDok"},
        {"\xE7\x8E", U"\uFFFD\uFFFD"},  // cut short
        {"\xC3(", U"\uFFFD("},          // a continuation byte missing
    };
    for (const auto& c : cases) {
        const auto got = Font::DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
    }
}

class GameFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Load(assets::GameFontPath(), 32);
        // A fatal failure here keeps the test body from running, so the tests can use the font
        // without a null check.
        ASSERT_NE(font, nullptr) << "the game font (fonts-wqy-microhei) is not installed";
    }
    std::unique_ptr<Font> font;
};

TEST_F(GameFontTest, CoversLatinAndChinese) {
    EXPECT_EQ(font->Layout("Go").size(), 2u);
    // Twelve bytes of UTF-8 make four quads, since layout counts characters and not bytes.
    EXPECT_EQ(font->Layout("环路赛车").size(), 4u);
    EXPECT_GT(font->MeasureWidth("环路"), font->MeasureWidth("ab"));
}

TEST_F(GameFontTest, LaysOutLeftToRightAndLinesDownwards) {
    const auto quads = font->Layout("ab\ncd");
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_LT(quads[0].x0, quads[1].x0);
    EXPECT_LT(quads[2].y1, quads[0].y0 + 1.f);  // the second line sits below the first
    EXPECT_NEAR(quads[2].x0, quads[0].x0, 3.f);
    // The width of a text with several lines is that of its widest line.
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nabcd"), font->MeasureWidth("abcd"));
}

TEST_F(GameFontTest, GlyphsStayWhereTheyWereWhenTheAtlasGrows) {
    auto big = Font::Load(assets::GameFontPath(), 160);
    ASSERT_NE(big, nullptr);
    const auto first = big->Layout("A")[0];
    // Reads the alpha at the middle of a glyph's quad, scaling its coordinates by the atlas size
    // at the time of the call.
    const auto sample = [&](const engine::GlyphQuad& q) {
        const auto& img = big->atlas()->image();
        const int x = static_cast<int>((q.u0 + q.u1) / 2 * static_cast<float>(img.width()));
        const int y = static_cast<int>((q.v0 + q.v1) / 2 * static_cast<float>(img.height()));
        return img.Get(x, y).a;
    };
    const auto before = sample(first);
    const int width = big->atlas()->width();
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 40; ++c) {
        // three-byte UTF-8 by hand
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    big->Layout(many);
    // Without growth the comparison below would prove nothing.
    ASSERT_GT(big->atlas()->width(), width) << "the atlas should have grown";
    // The quad is laid out afresh because texture coordinates are fractions of the atlas size,
    // which has changed since the first one.
    EXPECT_EQ(sample(big->Layout("A")[0]), before);
}

TEST_F(GameFontTest, AFontKeepsRenderingAfterAnotherFromTheSameFileIsGone) {
    // Every size of the file reads the same mapped bytes; the last font to go releases them.
    auto small = Font::Load(assets::GameFontPath(), 20);
    ASSERT_NE(small, nullptr);
    // The other font goes before the small one lays out any text, so these glyphs are needed only
    // after it is gone.
    font.reset();
    const auto quads = small->Layout("环路Go");
    ASSERT_EQ(quads.size(), 4u);
    const auto& q = quads[0];
    const auto& img = small->atlas()->image();
    int covered = 0;
    for (int y = static_cast<int>(q.v0 * static_cast<float>(img.height()));
         y < static_cast<int>(q.v1 * static_cast<float>(img.height())); ++y)
        for (int x = static_cast<int>(q.u0 * static_cast<float>(img.width()));
             x < static_cast<int>(q.u1 * static_cast<float>(img.width())); ++x)
            covered += img.Get(x, y).a > 128 ? 1 : 0;
    EXPECT_GT(covered, 10) << "the glyph was rendered from the file";
}

TEST(FontLoad, MissingFileOrBadSizeIsLoggedAndNull) {
    engine::LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20), nullptr);
    EXPECT_EQ(Font::Load(assets::GameFontPath(), 0), nullptr);
    EXPECT_TRUE(log.Contains("font: cannot open /nonexistent/font.ttf"));
}

}  // namespace
