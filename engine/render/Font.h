// A TrueType font rasterised through FreeType into a growing glyph atlas, for the 2D batch and world text.
// Glyphs are rendered on first use, so a font covering Chinese costs only the characters actually shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One laid-out character: a rectangle in pixels relative to the pen origin (y up, baseline at 0) and its
// texture rectangle in the atlas (0..1, v from the bottom).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the font file (TTF, OTF or a TTC collection's first face) at a pixel height. Null and a log line on
    // failure.
    static std::unique_ptr<Font> Load(const std::string& path, int pixelHeight);

    int pixelHeight() const { return pixels; }
    // Distance between baselines, and how far the tallest glyph rises above the baseline, in pixels.
    float lineHeight() const { return lineGap; }
    float ascent() const { return ascender; }

    // Width in pixels of one line of UTF-8 text (the widest line when it holds newlines).
    float MeasureWidth(std::string_view utf8);
    // Lays text out from the pen origin, lines going down by lineHeight(). Characters the font lacks are skipped.
    std::vector<GlyphQuad> Layout(std::string_view utf8);
    // The same, continuing from a pen position (x, baseline) and leaving the pen where the text ends, so
    // differently coloured runs can be laid out one after another.
    std::vector<GlyphQuad> LayoutFrom(std::string_view utf8, float& penX, float& baseline);

    // The atlas: white glyphs whose alpha is the coverage (a one-channel picture, see Image::Coverage). Its
    // version changes when new glyphs are added.
    const std::shared_ptr<Texture>& atlas() const { return atlasTexture; }

    // Decodes UTF-8 into code points; malformed bytes become U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view utf8);

private:
    struct Glyph {
        bool present = false;
        float advance = 0;
        int left = 0, top = 0, w = 0, h = 0;  // bitmap placement in pixels
        int ax = 0, ay = 0;                   // position in the atlas
    };
    struct Face;
    Font() = default;
    const Glyph& GlyphFor(char32_t c);
    bool Pack(int w, int h, int& x, int& y);

    std::unique_ptr<Face> face;
    int pixels = 0;
    float lineGap = 0, ascender = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::shared_ptr<Texture> atlasTexture;
    int penX = 1, penY = 1, rowHeight = 0;  // shelf packer, filling the atlas from its top row
};

}  // namespace engine
