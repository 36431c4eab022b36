/*
 * Turns shapes into pixels of one rectangle of an image. The rectangle, circle, ring and polygon
 * methods hand Paint a bounding box and a coverage function in local coordinates, and Paint clips,
 * samples and blends. Clear and VerticalGradient bypass it and set pixels outright, replacing
 * colour and alpha. Digit composes its segments from FillRoundRect.
 */
#include "assets/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

using engine::Rgba8;

Canvas::Canvas(engine::Image& image, int x, int y, int width, int height)
    : img(image), ox(x), oy(y), w(width), h(height) {}

// The box only limits which pixels are visited, while `coverage` decides how much of each is
// painted. It is asked at pixel centres and may return values outside 0 to 1, which are clamped. A
// box that is too tight cuts off a soft edge.
template <class Coverage>
void Canvas::Paint(float x0, float y0, float x1, float y1, Rgba8 c, Coverage coverage) {
    // Rounding outward keeps partly covered pixels: a span from 2.3 to 4.1 visits 2, 3 and 4.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(h, static_cast<int>(std::ceil(y1)));
    for (int py = iy0; py < iy1; ++py) {
        for (int px = ix0; px < ix1; ++px) {
            const float cover =
                std::clamp(coverage(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f), 0.f, 1.f);
            if (cover <= 0.f) continue;
            Rgba8 p = c;
            // Coverage scales only the alpha, so a colour with alpha 200 on a half-covered pixel
            // blends at 100.
            p.a = static_cast<std::uint8_t>(std::lround(c.a * cover));
            img.Blend(ox + px, oy + py, p);
        }
    }
}

void Canvas::Clear(Rgba8 c) {
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) img.Set(ox + px, oy + py, c);
}

void Canvas::FillRect(float x, float y, float width, float height, Rgba8 c) {
    Paint(x, y, x + width, y + height, c, [&](float px, float py) {
        // The overlap of pixel and rectangle along x. A rectangle 1 wide at 2.25 covers 0.75 of
        // pixel 2 and 0.25 of pixel 3. Each overlap is held at zero before multiplying, since two
        // negative ones would give a positive area.
        const float cx = std::min(px + 0.5f, x + width) - std::max(px - 0.5f, x);
        const float cy = std::min(py + 0.5f, y + height) - std::max(py - 0.5f, y);
        return std::max(0.f, cx) * std::max(0.f, cy);
    });
}

void Canvas::FillRoundRect(float x, float y, float width, float height, float radius, Rgba8 c) {
    // Half the shorter side is the largest radius that fits, so a radius of 30 on a height of 48
    // becomes 24 and the ends are half circles.
    radius = std::clamp(radius, 0.f, std::min(width, height) / 2);
    Paint(x, y, x + width, y + height, c, [&](float px, float py) {
        // Symmetry folds the shape into one quarter, measured from the rectangle left after taking
        // the radius off each side. `outside` is then the signed distance to the rounded edge:
        // negative within, zero on the edge. Coverage is therefore one half on the edge and full
        // from half a pixel inside.
        const float qx = std::abs(px - (x + width / 2)) - (width / 2 - radius);
        const float qy = std::abs(py - (y + height / 2)) - (height / 2 - radius);
        const float outside =
            std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
        return 0.5f - outside;
    });
}

void Canvas::FillCircle(float cx, float cy, float radius, Rgba8 c) {
    // Coverage fades out at radius + 0.5, so the box needs the extra pixel to keep the soft rim.
    Paint(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, c,
          [&](float px, float py) { return radius + 0.5f - std::hypot(px - cx, py - cy); });
}

void Canvas::Ring(float cx, float cy, float radius, float thickness, Rgba8 c) {
    Paint(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, c, [&](float px, float py) {
        // The band lies inward from `radius`: with radius 24 and thickness 7 its middle is at 20.5
        // and it runs from 17 to 24.
        const float d = std::abs(std::hypot(px - cx, py - cy) - (radius - thickness / 2));
        return thickness / 2 + 0.5f - d;
    });
}

void Canvas::VerticalGradient(Rgba8 bottom, Rgba8 top) {
    for (int py = 0; py < h; ++py) {
        // Dividing by h - 1 makes the last row exactly `top`; a canvas one row high gets `bottom`
        // and avoids dividing by zero.
        const float t = h > 1 ? static_cast<float>(py) / static_cast<float>(h - 1) : 0.f;
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        const Rgba8 c{mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b), mix(bottom.a, top.a)};
        for (int px = 0; px < w; ++px) img.Set(ox + px, oy + py, c);
    }
}

void Canvas::FillPolygon(const std::vector<std::pair<float, float>>& pts, Rgba8 c) {
    // Fewer than three points enclose no area, and returning here also keeps pts[0] from being
    // read on an empty list.
    if (pts.size() < 3) return;
    float x0 = pts[0].first, x1 = x0, y0 = pts[0].second, y1 = y0;
    for (auto [px, py] : pts) {
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    // Four samples a pixel give soft enough edges for icons.
    Paint(x0, y0, x1 + 1, y1 + 1, c, [&](float px, float py) {
        int inside = 0;
        for (float sy : {-0.25f, 0.25f})
            for (float sx : {-0.25f, 0.25f}) {
                const float qx = px + sx, qy = py + sy;
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const auto [xi, yi] = pts[i];
                    const auto [xj, yj] = pts[j];
                    // Each edge crossed to the right of the sample flips `in`, which gives the
                    // even-odd rule. The strict comparison of both ends skips horizontal edges, so
                    // yj - yi is never zero in the division.
                    if ((yi > qy) != (yj > qy) && qx < (xj - xi) * (qy - yi) / (yj - yi) + xi) in = !in;
                }
                inside += in ? 1 : 0;
            }
        return static_cast<float>(inside) / 4.f;
    });
}

void Canvas::Digit(int digit, float x, float y, float width, float height, Rgba8 c) {
    // Segments a..g: top, upper right, lower right, bottom, lower left, upper left, middle.
    static const unsigned char SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (digit < 0 || digit > 9) return;
    const unsigned char s = SEGMENTS[digit];
    // The bar is 18% of the width, 5.4 pixels for a digit 30 wide, but at least one pixel so that
    // small digits stay visible.
    const float t = std::max(1.f, width * 0.18f);
    const float half = height / 2;
    if (s & 0x01) FillRoundRect(x, y + height - t, width, t, t / 2, c);
    if (s & 0x02) FillRoundRect(x + width - t, y + half, t, half, t / 2, c);
    if (s & 0x04) FillRoundRect(x + width - t, y, t, half, t / 2, c);
    if (s & 0x08) FillRoundRect(x, y, width, t, t / 2, c);
    if (s & 0x10) FillRoundRect(x, y, t, half, t / 2, c);
    if (s & 0x20) FillRoundRect(x, y + half, t, half, t / 2, c);
    if (s & 0x40) FillRoundRect(x, y + half - t / 2, width, t, t / 2, c);
}

}  // namespace assets
