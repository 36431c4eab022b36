#include "frontend/common/TrackPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/Application.h"
#include "engine/gui/UISprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "race/track/TrackCatalogue.h"
#include "race/track/TrackLayout.h"

namespace frontend {

namespace {

// The picture's size in pixels: 16:9, sharp at the size the level tiles and the exam pages show it.
constexpr int PICTURE_W = 512;
constexpr int PICTURE_H = 288;
// The road is drawn wider than its scale so that a lap of three kilometres still reads as a road: pixels from
// the middle line to the asphalt's edge, then the kerb, then a dark rim.
constexpr float ROAD_HALF = 6.5f;
constexpr float KERB = 2.f;
constexpr float RIM = 1.2f;
// Pixels the road's shadow falls to the lower right.
constexpr float SHADOW_DX = 3.f, SHADOW_DY = -3.f;

engine::Rgba8 ToRgba(const engine::Color& c, float alpha = 1.f) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(alpha)};
}

engine::Color Shade(const engine::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// A small deterministic hash for the scenery's sizes, so every run paints the same picture.
float Hash01(unsigned seed, unsigned i) {
    unsigned h = seed * 747796405u + i * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The plan's frame: world metres (x, z) to picture pixels (x right, y up).
struct Frame {
    float scale = 1.f;  // pixels per metre
    float x0 = 0.f, z0 = 0.f;
    float px(float x) const { return (x - x0) * scale; }
    float py(float z) const { return (z - z0) * scale; }
    float wx(float px) const { return px / scale + x0; }
    float wz(float py) const { return py / scale + z0; }
};

// The distance in pixels from every pixel to the road's middle line, and how far along the lap (in pixels of the
// picture) the nearest point lies; filled only near the road, far pixels keep "infinitely far".
struct RoadField {
    int w = 0, h = 0;
    std::vector<float> distance, along;
    RoadField(int width, int height)
        : w(width),
          h(height),
          distance(static_cast<std::size_t>(width * height), std::numeric_limits<float>::max()),
          along(static_cast<std::size_t>(width * height), 0.f) {}
    float At(float x, float y) const {
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return std::numeric_limits<float>::max();
        return distance[static_cast<std::size_t>(iy * w + ix)];
    }
};

RoadField MeasureRoad(const TrackLayout& layout, const Frame& f) {
    RoadField field(PICTURE_W, PICTURE_H);
    const std::vector<TrackPose> samples = layout.Sample(1.f / f.scale);
    const float reach = ROAD_HALF + KERB + RIM + std::hypot(SHADOW_DX, SHADOW_DY) + 2.f;
    float ringAt = 0.f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const engine::Vector3& a3 = samples[i].position;
        const engine::Vector3& b3 = samples[(i + 1) % samples.size()].position;
        const float ax = f.px(a3.x), ay = f.py(a3.z), bx = f.px(b3.x), by = f.py(b3.z);
        const float dx = bx - ax, dy = by - ay;
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        const float segMetres = std::sqrt(len2) / f.scale;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
        const int x1 = std::min(PICTURE_W - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - reach)));
        const int y1 = std::min(PICTURE_H - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const float t = std::clamp(((cx - ax) * dx + (cy - ay) * dy) / len2, 0.f, 1.f);
                const float d = std::hypot(cx - (ax + dx * t), cy - (ay + dy * t));
                const std::size_t k = static_cast<std::size_t>(y * PICTURE_W + x);
                if (d < field.distance[k]) {
                    field.distance[k] = d;
                    field.along[k] = (ringAt + segMetres * t) * f.scale;
                }
            }
        ringAt += segMetres;
    }
    return field;
}

// Blends a filled shape given by its signed distance (pixels, negative inside) with a one-pixel soft edge.
void Cover(engine::Image& img, int x, int y, float signedDistance, const engine::Color& c, float alpha = 1.f) {
    const float coverage = std::clamp(0.5f - signedDistance, 0.f, 1.f) * alpha;
    if (coverage > 0.f) img.Blend(x, y, ToRgba(c, coverage));
}

void Disc(engine::Image& img, float cx, float cy, float r, const engine::Color& c, float alpha = 1.f) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
            Cover(img, x, y, std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - r, c,
                  alpha);
}

// A square of half side `half` turned by `heading` (radians, the road's way).
void Block(engine::Image& img, float cx, float cy, float half, float heading, const engine::Color& c,
           float alpha = 1.f) {
    const float cs = std::cos(heading), sn = std::sin(heading);
    const float r = half * 1.5f + 1.f;
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float u = std::fabs(dx * cs - dy * sn), v = std::fabs(dx * sn + dy * cs);
            Cover(img, x, y, std::max(u, v) - half, c, alpha);
        }
}

void PaintGround(engine::Image& img, const TrackDescription& d, const TrackLayout& layout, const Frame& f) {
    const TrackTheme& t = d.theme;
    const engine::Color far = Mix(t.ground, t.horizonColour, 0.35f);
    for (int y = 0; y < PICTURE_H; ++y)
        for (int x = 0; x < PICTURE_W; ++x) {
            // The sun's side is lit a little, the far corners fall off: a plan with some depth.
            const float u = (static_cast<float>(x) + 0.5f) / PICTURE_W - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / PICTURE_H - 0.5f;
            const float vignette = 1.f - 0.55f * (u * u + v * v);
            engine::Color c = Mix(t.ground, far, std::clamp(0.5f + v, 0.f, 1.f) * 0.6f);
            if (t.seaSouthOf > 0.f && f.wz(static_cast<float>(y) + 0.5f) < layout.minZ - t.seaSouthOf) {
                // Waves: faint bands across the water.
                const float band = 0.94f + 0.06f * std::sin(static_cast<float>(x) * 0.35f + static_cast<float>(y));
                c = Shade(t.sea, band);
            }
            // A faint grain, so large flat grounds do not look empty.
            const float grain = 0.97f + 0.06f * Hash01(d.seed, static_cast<unsigned>(y * PICTURE_W + x));
            c = Shade(c, vignette * grain * (t.night ? 0.8f : 1.f));
            img.Set(x, y, ToRgba(c));
        }
}

void PaintScenery(engine::Image& img, const TrackDescription& d, const TrackLayout& layout, const Frame& f,
                  const RoadField& road) {
    unsigned n = 0;
    for (const SceneryRule& rule : d.theme.scenery) {
        if (rule.colours.empty() || rule.spacing <= 0.f) continue;
        for (float s = rule.spacing * 0.5f; s < layout.Length(); s += rule.spacing)
            for (int side = -1; side <= 1; side += 2) {
                ++n;
                const TrackPose pose = layout.PoseAt(s);
                const float size = rule.minSize + (rule.maxSize - rule.minSize) * Hash01(d.seed, n);
                const float half = std::max(1.5f, size * f.scale / 2.f);
                // Beside the road as drawn (wider than its scale), the setback kept at scale.
                const float out = (ROAD_HALF + KERB + RIM + 1.5f + half) / f.scale + rule.setback;
                const engine::Vector3 at = pose.position + pose.right() * (out * static_cast<float>(side));
                const float cx = f.px(at.x), cy = f.py(at.z);
                // Inside a bend the item would stand on the road as drawn: it is left out.
                if (road.At(cx, cy) < ROAD_HALF + KERB + RIM + half + 1.f) continue;
                const engine::Color c = rule.colours[n % rule.colours.size()];
                switch (rule.kind) {
                    case SceneryKind::Building:
                    case SceneryKind::Billboard:
                        Block(img, cx + 1.5f, cy - 1.5f, half, pose.heading, {0.f, 0.f, 0.f, 1.f}, 0.3f);
                        Block(img, cx, cy, half, pose.heading, Shade(c, 0.8f));
                        Block(img, cx, cy, half - 1.f, pose.heading, c);
                        if (d.theme.night)
                            Block(img, cx, cy, std::max(0.6f, half * 0.35f), pose.heading, {1.f, 0.85f, 0.45f, 1.f},
                                  0.8f);
                        break;
                    case SceneryKind::Water:
                        Disc(img, cx, cy, half, d.theme.sea, 0.9f);
                        break;
                    case SceneryKind::Tree:
                    case SceneryKind::Rock:
                        Disc(img, cx + 1.f, cy - 1.f, half, {0.f, 0.f, 0.f, 1.f}, 0.3f);
                        Disc(img, cx, cy, half, Shade(c, 0.75f));
                        Disc(img, cx - half * 0.2f, cy + half * 0.2f, half * 0.65f, c);
                        break;
                }
            }
    }
}

void PaintRoad(engine::Image& img, const TrackDescription& d, const TrackLayout& layout, const Frame& f,
               const RoadField& road) {
    const TrackTheme& t = d.theme;
    const float outer = ROAD_HALF + KERB + RIM;
    const engine::Color rim = Shade(t.road, 0.45f);
    for (int y = 0; y < PICTURE_H; ++y)
        for (int x = 0; x < PICTURE_W; ++x) {
            const std::size_t k = static_cast<std::size_t>(y * PICTURE_W + x);
            const float shadow = road.At(static_cast<float>(x) - SHADOW_DX, static_cast<float>(y) - SHADOW_DY);
            Cover(img, x, y, shadow - outer, {0.f, 0.f, 0.f, 1.f}, 0.28f);
            const float dist = road.distance[k];
            if (dist > outer + 1.f) continue;
            Cover(img, x, y, dist - outer, rim);
            // Kerbs in the track's wall colours, striped every three pixels of the lap.
            const bool stripe = static_cast<int>(std::floor(road.along[k] / 3.f)) % 2 == 0;
            Cover(img, x, y, dist - (ROAD_HALF + KERB), stripe ? t.wallStripe : t.wall);
            Cover(img, x, y, dist - ROAD_HALF, t.road);
            // The middle line, dashed.
            if (static_cast<int>(std::floor(road.along[k] / 6.f)) % 2 == 0)
                Cover(img, x, y, dist - 0.45f, t.line, 0.7f);
        }
    // The start line: a chequered band across the road, where the minimap puts it.
    const TrackPose line = layout.PoseAt(layout.Pieces().front().length * 0.5f);
    const float cx = f.px(line.position.x), cy = f.py(line.position.z);
    const float fx = std::sin(line.heading), fy = std::cos(line.heading);
    const float cell = 2.f;
    const int r = static_cast<int>(outer) + 2;
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float u = dx * fx + dy * fy;  // along the road
            const float v = dx * fy - dy * fx;  // across it
            if (std::fabs(u) > cell * 1.5f || std::fabs(v) > ROAD_HALF) continue;
            const int parity = static_cast<int>(std::floor(u / cell + 8.f) + std::floor(v / cell + 8.f)) % 2;
            img.Set(x, y, parity ? engine::Rgba8{245, 245, 245, 255} : engine::Rgba8{25, 25, 28, 255});
        }
}

std::shared_ptr<engine::SpriteAtlas> Paint(const std::string& trackPic, const TrackDescription& d) {
    const std::optional<TrackLayout> layout = TrackLayout::Make(d);
    if (!layout) return nullptr;
    // Fit the lap and what stands beside it into the picture, keeping a border free.
    const float margin = d.roadWidth / 2.f + 20.f;
    const float spanX = layout->maxX - layout->minX + 2.f * margin;
    // A track by the sea shows a strip of it below the road.
    const float south = d.theme.seaSouthOf > 0.f ? d.theme.seaSouthOf + 60.f : 0.f;
    const float spanZ = layout->maxZ - layout->minZ + 2.f * margin + south;
    Frame f;
    f.scale = std::min((PICTURE_W - 24.f) / spanX, (PICTURE_H - 24.f) / spanZ);
    f.x0 = (layout->minX + layout->maxX) / 2.f - PICTURE_W / 2.f / f.scale;
    f.z0 = (layout->minZ + layout->maxZ - south) / 2.f - PICTURE_H / 2.f / f.scale;

    engine::Image image(PICTURE_W, PICTURE_H);
    const RoadField road = MeasureRoad(*layout, f);
    PaintGround(image, d, *layout, f);
    PaintScenery(image, d, *layout, f, road);
    PaintRoad(image, d, *layout, f, road);

    auto texture = engine::Texture::Create(std::move(image), "track picture " + trackPic);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    // Shown at under half its size on the level tiles: mipmaps keep the thin road lines from shimmering.
    texture->filterMode = engine::FilterMode::Trilinear;
    auto atlas = std::make_shared<engine::SpriteAtlas>(trackPic, texture);
    atlas->Add(trackPic, 0, 0, PICTURE_W, PICTURE_H);
    return atlas;
}

// The pictures made so far, by sprite name; kept for the rest of the run.
std::map<std::string, std::shared_ptr<engine::SpriteAtlas>>& Painted() {
    static std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> pictures;
    return pictures;
}

}  // namespace

std::shared_ptr<engine::SpriteAtlas> TrackPictureAtlas(const std::string& trackPic) {
    if (engine::Application::isUnseen() || trackPic.empty()) return nullptr;
    auto& painted = Painted();
    if (auto it = painted.find(trackPic); it != painted.end()) return it->second;
    const TrackInfo* track = nullptr;
    for (const TrackInfo& row : TrackInfoData::datas())
        if (row.TrackPic() == trackPic) track = &row;
    const TrackDescription* description = track ? TrackCatalogue::Find(track->ModelName()) : nullptr;
    if (!description) return nullptr;
    auto atlas = Paint(trackPic, *description);
    if (atlas) painted.emplace(trackPic, atlas);
    return atlas;
}

void ShowTrackPicture(engine::UISprite* sprite, const std::string& trackPic) {
    if (sprite == nullptr) return;
    sprite->atlas = TrackPictureAtlas(trackPic);
    sprite->spriteName = sprite->atlas ? trackPic : std::string();
}

}  // namespace frontend
