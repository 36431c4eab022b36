// An RGBA picture in memory, 8 bits a channel, rows stored bottom-up as GL reads them (or, for glyph atlases, a
// one-channel coverage picture).
// Used for textures painted in code, screenshots and the font atlas; PNG files in and out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    // A width x height picture filled with one colour (transparent black by default).
    Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});
    // A one-channel picture of white whose alpha is the stored byte (a glyph atlas's coverage), all clear: a
    // quarter of the memory of a full picture. Get answers white with that alpha; Set keeps only the alpha.
    static Image Coverage(int width, int height);
    // Bytes a pixel: 4 (RGBA) or 1 (coverage).
    int channels() const { return channelCount; }

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return w == 0 || h == 0; }

    // Pixel (x, y) with y counted from the bottom row. Out-of-range reads answer transparent black.
    Rgba8 Get(int x, int y) const;
    // Writes are ignored outside the picture, so painters may draw past the edges.
    void Set(int x, int y, Rgba8 c);
    // Source-over blend of c onto the pixel, using c's alpha.
    void Blend(int x, int y, Rgba8 c);

    std::uint8_t* data() { return pixels.data(); }
    const std::uint8_t* data() const { return pixels.data(); }
    std::size_t byteSize() const { return pixels.size(); }

    // Writes the picture as an 8-bit RGBA PNG (top row first, as viewers expect). False and a log line on failure.
    bool WritePng(const std::string& path) const;
    // Reads any PNG libpng understands, converted to RGBA8. An empty image and a log line on failure.
    static Image ReadPng(const std::string& path);

private:
    int w = 0, h = 0;
    int channelCount = 4;
    std::vector<std::uint8_t> pixels;
};

}  // namespace engine
