/*
 * Holds pictures in memory as four-channel RGBA or as one channel of coverage, and reads and
 * writes them as PNG. Rows are stored bottom first, while PNG runs from the top, so both
 * directions of file access reverse them. The pixel methods take and give RGBA whichever kind is
 * stored, treating coverage as the alpha of white. That lets WritePng expand coverage through Get,
 * though ReadPng gives four channels back.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

Image::Image(int width, int height, Rgba8 fill) : w(width > 0 ? width : 0), h(height > 0 ? height : 0) {
    // The cast comes first so that the product is worked out in size_t and not in int.
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Image Image::Coverage(int width, int height) {
    Image out;
    out.w = width > 0 ? width : 0;
    out.h = height > 0 ? height : 0;
    out.channelCount = 1;
    out.pixels.assign(static_cast<std::size_t>(out.w) * out.h, 0);
    return out;
}

Rgba8 Image::Get(int x, int y) const {
    // Outside the picture reads as transparent, and Set and Blend ignore writes there, so callers
    // may draw over the edges.
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    if (channelCount == 1) return {255, 255, 255, pixels[static_cast<std::size_t>(y) * w + x]};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if (channelCount == 1) {
        // Coverage keeps the alpha alone; the colour given is dropped.
        pixels[static_cast<std::size_t>(y) * w + x] = c.a;
        return;
    }
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Lays `c` over the pixel, with colours not multiplied by their alpha in either of them.
void Image::Blend(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if (channelCount == 1) {
        std::uint8_t& a = pixels[static_cast<std::size_t>(y) * w + x];
        // Coverage 128 over 100 gives 128 + 100 * 127 / 255 = 177. The sum cannot pass 255.
        a = static_cast<std::uint8_t>(c.a + a * (255 - c.a) / 255);
        return;
    }
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
    const int sa = c.a;
    const int da = p[3];
    const int outA = sa + da * (255 - sa) / 255;
    // Both alphas are 0 here, so there is nothing to mix and `mix` would divide by zero.
    if (outA == 0) return;
    // Each colour weighs in by its share of the resulting alpha. Red 200 at alpha 128 over an
    // opaque 100 gives (25600 + 12700) / 255 = 150.
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da * (255 - sa) / 255) / outA); };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(outA);
}

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

bool Image::WritePng(const std::string& path) const {
    if (empty()) {
        Log("png: nothing to write to " + path);
        return false;
    }
    // Closes the file on every return below, the failed ones included.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log("png: cannot open " + path + " for writing");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Either pointer may still be null here, which libpng accepts.
        png_destroy_write_struct(&png, &info);
        Log("png: out of memory");
        return false;
    }
    // libpng reports an error by jumping back to this point with a non-zero result, so a failure
    // in any of the png calls below ends in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log("png: write failed for " + path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> expanded;  // a coverage row as RGBA
    for (int row = h - 1; row >= 0; --row) {
        if (channelCount == 1) {
            // The header promises RGBA for both kinds of picture, so a coverage row is widened to
            // four bytes a pixel.
            expanded.resize(static_cast<std::size_t>(w) * 4);
            for (int x = 0; x < w; ++x) {
                const Rgba8 c = Get(x, row);
                expanded[static_cast<std::size_t>(x) * 4] = c.r;
                expanded[static_cast<std::size_t>(x) * 4 + 1] = c.g;
                expanded[static_cast<std::size_t>(x) * 4 + 2] = c.b;
                expanded[static_cast<std::size_t>(x) * 4 + 3] = c.a;
            }
            png_write_row(png, expanded.data());
            continue;
        }
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<std::size_t>(row) * w * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Answers an empty picture when the file cannot be opened or decoded.
Image Image::ReadPng(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        Log("png: cannot read " + path);
        return {};
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds to four
    // 8-bit channels, matching the buffer made next.
    img.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    // A negative row stride makes libpng store the top row last, which is our bottom-up order.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    // Even with a negative stride, libpng expects the start of the buffer and works out the last
    // row itself.
    if (!png_image_finish_read(&img, nullptr, out.data(), stride, nullptr)) {
        Log("png: cannot decode " + path);
        png_image_free(&img);
        return {};
    }
    return out;
}

}  // namespace engine
