/*
 * Draws the lap by stamping discs along the middle line, and stores the offsets that tie the
 * picture to world metres. The fixed width gives one scale in pixels per metre, which then sets
 * the height and the disc sizes. World x and z become pixels relative to the bottom-left corner
 * point, so offsets, scale and corner are worked out in that order.
 */
#include "race/track/TrackMinimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"

namespace {
engine::Rgba8 ToRgba(const engine::Color& c, std::uint8_t alpha) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), alpha};
}

// Fills the pixels whose centres lie within the radius. A radius under about 0.7 could miss them
// all, so callers keep it at 1 or more.
void Disc(engine::Image& img, float cx, float cy, float radius, engine::Rgba8 colour) {
    const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    const int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) img.Set(x, y, colour);
        }
}
}  // namespace

void TrackMinimap::Paint(TrackArt& art) {
    if (!art.layout) return;
    const TrackLayout& l = *art.layout;
    const float margin = TrackBuilder::MAP_MARGIN + art.description.roadWidth / 2.f;
    art.leftOffset = -(l.minX - margin);
    art.rightOffset = l.maxX + margin;
    art.topOffset = l.maxZ + margin;
    const int w = TrackBuilder::MAP_WIDTH;
    const float s = static_cast<float>(w - 10) / (art.leftOffset + art.rightOffset);  // pixels per metre
    const int h = static_cast<int>(std::ceil((l.maxZ - l.minZ + 2.f * margin) * s)) + 10;
    // The world point that lands on the picture's bottom-left corner.
    const float cx = -5.f / s - art.leftOffset;
    // Puts topOffset 5 pixels below the picture's top; the part of a pixel gained by rounding h up
    // falls at the bottom.
    const float cy = 5.f / s + (art.topOffset - static_cast<float>(h) / s);

    auto image = std::make_shared<engine::Image>(w, h, engine::Rgba8{0, 0, 0, 0});
    // A game nobody sees keeps the picture's size (the map is laid out by it) but paints nothing on it.
    if (engine::Application::isUnseen()) {
        art.mapPicture = std::move(image);
        return;
    }
    const float border = std::max(2.f, (art.description.roadWidth / 2.f + 6.f) * s);
    const float road = std::max(1.2f, art.description.roadWidth / 2.f * s);
    // About one sample per pixel: at s = 0.5 the step is 2 m. The floor on s holds the step to 20
    // m.
    const auto samples = l.Sample(1.f / std::max(s, 0.05f));
    const engine::Rgba8 edge{20, 20, 24, 220};
    const engine::Rgba8 asphalt = ToRgba(engine::Color{0.92f, 0.92f, 0.92f, 1.f}, 255);
    for (const TrackPose& p : samples) Disc(*image, (p.position.x - cx) * s, (p.position.z - cy) * s, border, edge);
    // A second pass, because border discs stamped in the same pass would cover road already drawn.
    for (const TrackPose& p : samples) Disc(*image, (p.position.x - cx) * s, (p.position.z - cy) * s, road, asphalt);
    // The start line in the track's stripe colour.
    const TrackPose line = l.PoseAt(l.Pieces().front().length * 0.5f);
    const engine::Rgba8 mark = ToRgba(art.description.theme.wallStripe, 255);
    for (float k = -1.f; k <= 1.f; k += 0.1f) {
        // Reaches 4 m past each road edge, within the 6 m border.
        const auto q = line.position + line.right() * (k * (art.description.roadWidth / 2.f + 4.f));
        Disc(*image, (q.x - cx) * s, (q.z - cy) * s, std::max(1.f, 1.5f * s), mark);
    }
    art.mapPicture = std::move(image);
}
