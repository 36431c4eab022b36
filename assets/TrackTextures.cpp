#include "assets/TrackTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "assets/Canvas.h"
#include "assets/GameFont.h"
#include "engine/core/Application.h"
#include "engine/render/Font.h"

using engine::Color;
using engine::Image;
using engine::Rgba8;
using engine::Texture;

namespace assets {
namespace {

std::uint32_t Hash(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps around by definition, so negative coordinates and large products
    // are fine. The shifts below carry high bits down into the low ones, which callers pick out
    // with masks.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, int cells, unsigned seed) {
    // The remainder of a negative number is negative in C++, so cells is added before a second
    // remainder: with 4 cells, -1 becomes 3. This wrapping is what makes the noise tile.
    const int wx = ((x % cells) + cells) % cells, wy = ((y % cells) + cells) % cells;
    return static_cast<float>(Hash(wx, wy, seed) & 0xffffu) / 65535.f;
}

float Smooth(float t) {
    // The slope is zero at 0 and at 1, so neighbouring noise cells meet without a visible crease.
    return t * t * (3.f - 2.f * t);
}

std::uint8_t Byte(float v) {
    // Clamping first lets painters go past 1 and simply saturate; adding a half rounds, so 0.5
    // becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

Rgba8 Shade(const Color& c, float f, float alpha = 1.f) {
    // The factor acts on the colour only. The colour's own alpha is ignored in favour of the
    // argument.
    return {Byte(c.r * f), Byte(c.g * f), Byte(c.b * f), Byte(alpha)};
}

std::shared_ptr<Texture> Finish(Image img, const std::string& name) {
    auto t = Texture::Create(std::move(img), name);
    t->filterMode = engine::FilterMode::Trilinear;
    // Repeat suits tiling pictures. Painters of single pictures set Clamp on the texture after
    // this call.
    t->wrapMode = engine::TextureWrapMode::Repeat;
    return t;
}

using Key = std::tuple<std::string, int, int, int, int>;

int Quantise(float v) {
    // Keys use 8-bit steps, so two colours that round to the same bytes share one texture, painted
    // in the colour that came first.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

Key KeyOf(const std::string& what, const Color& a, int extra = 0) {
    // The alpha of the colour is not part of the key. Whatever else changes a picture has to go
    // into the name or extra, or two different pictures would share one entry.
    return {what, Quantise(a.r), Quantise(a.g), Quantise(a.b), extra};
}

std::map<Key, std::shared_ptr<Texture>>& Kept() {
    static std::map<Key, std::shared_ptr<Texture>> kept;
    return kept;
}

// One unpainted pixel under the picture's name, for a game nobody sees (engine::Application::isUnseen): materials
// still get a texture to hold, and nothing is painted.
std::shared_ptr<Texture> StandIn(const Key& key) {
    // Kept apart from the painted textures, so a process that becomes seen later does not get a
    // blank pixel from the cache.
    static std::map<Key, std::shared_ptr<Texture>> standIns;
    auto it = standIns.find(key);
    if (it != standIns.end()) return it->second;
    auto made = Finish(Image(1, 1), std::get<0>(key));
    standIns.emplace(key, made);
    return made;
}

template <class Paint>
std::shared_ptr<Texture> Keep(const Key& key, Paint paint) {
    if (engine::Application::isUnseen()) return StandIn(key);
    auto& kept = Kept();
    auto it = kept.find(key);
    if (it != kept.end()) return it->second;
    // The painter runs at once here, and a copy of it goes into the texture for later repaints. It
    // must therefore capture by value, since the arguments of the function that made it are gone
    // by then. A repaint builds a temporary texture and returns its image by value, so the pixels
    // outlive it.
    auto made = paint();
    // Kept for the next race, so painted again instead of holding its pixels once the driver has its copy. The
    // painters read nothing but the colours they were given, so they paint the same picture every time.
    made->SetPainter([paint] { return paint()->image(); });
    kept.emplace(key, made);
    return made;
}

}  // namespace

float TileNoise(float x, float y, int cells, unsigned seed) {
    // floor, not a plain cast, so that -0.3 falls in cell -1 with a fraction of 0.7 instead of in
    // cell 0.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    const float a = Lattice(ix, iy, cells, seed), b = Lattice(ix + 1, iy, cells, seed);
    const float c = Lattice(ix, iy + 1, cells, seed), d = Lattice(ix + 1, iy + 1, cells, seed);
    // Blends along x on the lower and upper edge of the cell, then along y between the two. The
    // corners lie in 0..1, and so does the result.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float TileFbm(float x, float y, int cells, int octaves, unsigned seed) {
    float sum = 0.f, weight = 0.f, amp = 1.f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the coordinates and the cell count together, so it still repeats
        // after the same distance as the first. The seed shifts as well, or the octaves would draw
        // from the same lattice values.
        const int scale = 1 << o;
        sum += amp * TileNoise(x * static_cast<float>(scale), y * static_cast<float>(scale), cells * scale,
                               seed + static_cast<unsigned>(o) * 101u);
        weight += amp;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1: four octaves weigh 1 + 0.5 + 0.25 +
    // 0.125 = 1.875. At least one octave is needed, or this is zero over zero.
    return sum / weight;
}

std::shared_ptr<Texture> AsphaltTexture(Color asphalt, Color line) {
    // The second colour is packed into the one spare number, 8 bits a channel; its largest value,
    // 16777215, fits an int.
    return Keep(KeyOf("asphalt", asphalt, Quantise(line.r) * 65536 + Quantise(line.g) * 256 + Quantise(line.b)), [=] {
        const int W = 256, H = 256;
        Image img(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / H;
                // Patches of older and newer tarmac, then fine grain and a few light stones.
                float f = 0.9f + 0.16f * (TileFbm(u * 4.f, v * 4.f, 4, 4, 7u) - 0.5f);
                // 128 cells over 256 pixels makes the grain two pixels wide, and it shifts the
                // brightness by up to 0.11 either way.
                f += 0.22f * (TileNoise(u * 128.f, v * 128.f, 128, 11u) - 0.5f);
                // Six zero bits come up in about one pixel of 64.
                if ((Hash(x, y, 5u) & 63u) == 0u) f += 0.22f;
                // The worn lanes where the tyres run: darker and smoother.
                for (float lane : {0.3f, 0.7f}) {
                    // Distance from the middle of the lane, measured in half-widths: 0 at the
                    // centre, 1 at the edge. The darkening runs out smoothly there, and the noise
                    // varies its full strength between about 13 and 19 percent.
                    const float d = std::fabs(u - lane) / 0.11f;
                    if (d < 1.f) f *= 1.f - 0.16f * Smooth(1.f - d) * (0.8f + 0.4f * TileNoise(u * 8, v * 8, 8, 3u));
                }
                img.Set(x, y, Shade(asphalt, f));
            }
        // Lines: edges 0.4 m in, 0.3 m wide; the middle dash 0.24 m wide, half the picture long.
        const float metre = static_cast<float>(W) / 16.f;
        // Paints an upright line between two fractional columns over the rows y0 up to but not
        // including y1. It blends over what is there, so the road must be painted first.
        auto paintLine = [&](float from, float to, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = static_cast<int>(std::floor(from)); x <= static_cast<int>(std::ceil(to)); ++x) {
                    // The share of this pixel column that the line covers. For the left edge line,
                    // 6.4 to 11.2, column 6 gets 0.6, the columns between get 1, column 11 gets
                    // 0.2 and column 12 gets nothing.
                    const float cover =
                        std::clamp(std::min(static_cast<float>(x) + 1.f - from, to - static_cast<float>(x)), 0.f, 1.f);
                    if (cover <= 0.f) continue;
                    const float wear =
                        0.85f + 0.15f * TileNoise(static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.25f, 128, 9u);
                    const Rgba8 under = img.Get(x, y);
                    const Rgba8 paint = Shade(line, wear);
                    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                        // The bytes are promoted to int, so b - a may be negative and the blend
                        // also works towards a darker paint. At full cover 8% of the road still
                        // shows through.
                        return static_cast<std::uint8_t>(a + (b - a) * cover * 0.92f);
                    };
                    img.Set(x, y, {mix(under.r, paint.r), mix(under.g, paint.g), mix(under.b, paint.b), 255});
                }
        };
        paintLine(0.4f * metre, 0.7f * metre, 0, H);
        paintLine(W - 0.7f * metre, W - 0.4f * metre, 0, H);
        // Only the first half of the rows is painted; the bare half becomes the gap between dashes
        // when the picture repeats along the road.
        paintLine(W / 2.f - 0.12f * metre, W / 2.f + 0.12f * metre, 0, H / 2);
        return Finish(std::move(img), "Asphalt");
    });
}

std::shared_ptr<Texture> KerbTexture(Color stripe) {
    return Keep(KeyOf("kerb", stripe), [=] {
        const int W = 32, H = 64;
        Image img(W, H);
        const Color white{0.94f, 0.94f, 0.92f, 1.f};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // True for the half painted in the stripe colour, whatever colour that is; the
                // other half is white.
                const bool red = y < H / 2;
                // A rounded top: lighter in the middle of the kerb, a dark seam between blocks.
                const float across = static_cast<float>(x) / (W - 1);
                // Runs from 0.82 at both edges to 1.04 in the middle; values past full white are
                // clamped in Shade.
                float f = 0.82f + 0.22f * std::sin(across * 3.14159f);
                // Rows 0 and 32, the first row of each block.
                if (y % (H / 2) == 0) f *= 0.6f;
                f += 0.06f * (TileNoise(x * 0.5f, y * 0.5f, 16, 21u) - 0.5f);
                img.Set(x, y, Shade(red ? stripe : white, f));
            }
        return Finish(std::move(img), "Kerb");
    });
}

std::shared_ptr<Texture> GroundTexture(GroundKind kind, Color colour) {
    // The kind goes into the key, since the same colour gives a different picture for each ground.
    return Keep(KeyOf("ground", colour, static_cast<int>(kind)), [=] {
        const int W = 256;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / W;
                // Three units with three cells, and 96 with 96 below: the span must equal the cell
                // count for the edges to meet when the ground repeats.
                const float broad = TileFbm(u * 3.f, v * 3.f, 3, 4, 31u);
                const float fine = TileNoise(u * 96.f, v * 96.f, 96, 37u);
                float f = 1.f;
                Color c = colour;
                switch (kind) {
                    case GroundKind::Grass: {
                        // Mown stripes, clumps and blades.
                        const float stripes = std::sin(u * 6.28318f * 4.f) > 0.f ? 1.04f : 0.96f;
                        // The stripes make four light and four dark bands of 32 pixels across the
                        // picture; the whole number of waves lets it repeat sideways.
                        f = stripes * (0.8f + 0.4f * broad) * (0.85f + 0.3f * fine);
                        // Shifts the hue with the clumps: where broad is 0, red is cut to 0.9 and
                        // blue raised to 1.1, and where it is 1 the two swap, which gives a
                        // yellower patch.
                        c = {colour.r * (0.9f + 0.2f * broad), colour.g, colour.b * (1.1f - 0.2f * broad), 1.f};
                        break;
                    }
                    case GroundKind::Sand: {
                        // Wind ripples bending with the broad noise.
                        const float ripple = std::sin((v * 24.f + broad * 6.f) * 6.28318f);
                        // The ripples make 24 whole waves up the picture, so they join at the
                        // seam, and the tiling broad noise bends them by up to six waves without
                        // breaking that.
                        f = (0.9f + 0.16f * broad) * (0.96f + 0.05f * ripple) * (0.94f + 0.12f * fine);
                        break;
                    }
                    case GroundKind::Snow:
                        f = (0.93f + 0.1f * broad) * (0.97f + 0.05f * fine);
                        // About one pixel in 256 is set to a bright glint, replacing the shading
                        // worked out above.
                        if ((Hash(x, y, 41u) & 255u) == 0u) f = 1.1f;
                        break;
                    case GroundKind::Paving: {
                        // Slabs of 2 m with dark joints.
                        const int slab = W / 12;
                        // A slab is 256 / 12 cut down to 21 pixels, and the first row and column
                        // of each are its joint.
                        const bool joint = x % slab == 0 || y % slab == 0;
                        f = (joint ? 0.7f : 1.f) * (0.88f + 0.2f * broad) * (0.94f + 0.12f * fine);
                        break;
                    }
                }
                img.Set(x, y, Shade(c, f));
            }
        return Finish(std::move(img), "Ground");
    });
}

std::shared_ptr<Texture> RockTexture() {
    return Keep(KeyOf("rock", Color::white()), [] {
        const int W = 128;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / W;
                const float n = TileFbm(u * 4.f, v * 4.f, 4, 5, 51u);
                // Layers in the stone, bent by the noise.
                const float strata = 0.5f + 0.5f * std::sin((v * 10.f + n * 3.f) * 6.28318f);
                // The strata add at most 0.1, so the noise does most of the shading. Ten whole
                // layers fit the height and are bent by tiling noise, so the stone repeats without
                // a seam.
                const float f = 0.7f + 0.35f * n + 0.1f * strata;
                img.Set(x, y, Shade(Color::white(), f * 0.95f));
            }
        return Finish(std::move(img), "Rock");
    });
}

std::shared_ptr<Texture> WaterTexture(Color sea) {
    return Keep(KeyOf("water", sea), [=] {
        const int W = 128;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / W;
                const float n = TileFbm(u * 4.f, v * 4.f, 4, 4, 61u);
                // The sixth power turns a smooth wave into thin bright crests: halfway up the wave
                // it is down to about 0.016, and only near the top does it come close to 1. Eight
                // whole waves fit the height.
                const float wave = std::pow(0.5f + 0.5f * std::sin((v * 8.f + n * 2.5f) * 6.28318f), 6.f);
                const float f = 0.85f + 0.25f * n + 0.35f * wave;
                img.Set(x, y, Shade(sea, f));
            }
        return Finish(std::move(img), "Water");
    });
}

std::shared_ptr<Texture> BarrierTexture() {
    return Keep(KeyOf("barrier", Color::white()), [] {
        const int W = 128, H = 32;
        Image img(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float v = static_cast<float>(y) / (H - 1);
                float f = 0.92f + 0.1f * (TileFbm(x / 32.f, y / 32.f, 4, 3, 71u) - 0.5f);
                // A joint between panels, a lighter lip at the top, road dirt toward the bottom.
                if (x < 2) f *= 0.55f;
                if (v > 0.86f) f *= 1.08f;
                // Darkest at the bottom row, 0.78, and rising to exactly 1 at a quarter of the
                // height, so the dirt ends without an edge.
                if (v < 0.25f) f *= 0.78f + 0.88f * v;
                img.Set(x, y, Shade(Color::white(), f));
            }
        return Finish(std::move(img), "Barrier");
    });
}

std::shared_ptr<Texture> FacadeTexture(bool windowsLit) {
    return Keep(KeyOf(windowsLit ? "facade-night" : "facade", Color::white()), [=] {
        const int W = 128, H = 128;
        Image img(W, H);
        const int cols = 4, floors = 4;
        // The picture is a grid of 4 by 4 bays, each 32 by 32 pixels with one window.
        const int cw = W / cols, fh = H / floors;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float f =
                    0.9f +
                    0.12f * (TileFbm(static_cast<float>(x) / 32.f, static_cast<float>(y) / 32.f, 4, 3, 81u) - 0.5f);
                // cx and fy name the bay, lx and ly the pixel inside it; y grows upwards, so ly =
                // 0 is the foot of the floor.
                const int cx = x / cw, fy = y / fh;
                const int lx = x % cw, ly = y % fh;
                // A band under each floor's windows.
                if (ly < 3) f *= 0.82f;
                Rgba8 px = Shade(Color::white(), f);
                // Columns 7 to 24 and rows 8 to 26 of the bay. The frame test below uses the same
                // limits, so move both together.
                const bool window = lx >= 7 && lx < cw - 7 && ly >= 8 && ly < fh - 5;
                if (window) {
                    // Hashed by bay and not by pixel, so the whole window agrees on whether it is
                    // lit, on its tone and on where its glint falls.
                    const std::uint32_t h = Hash(cx, fy, 83u);
                    if (lx == 7 || lx == cw - 8 || ly == 8 || ly == fh - 6) {
                        px = Shade(Color::white(), 0.55f);  // frame
                    } else if (windowsLit) {
                        // Most windows lit, each in its own warm tone; the rest dark.
                        const bool lit = (h & 7u) < 6u;
                        // Bits 4 to 11, clear of the low three that decide whether the window is
                        // lit, so the tone does not depend on that choice.
                        const float tone = static_cast<float>((h >> 4) & 255u) / 255.f;
                        const float top = static_cast<float>(ly - 8) / static_cast<float>(fh - 13);
                        // Six of the eight possible values are lit. Lit panes get an alpha of 0.05
                        // and dark ones 1, so the alpha channel tells them apart.
                        if (lit)
                            px = {Byte(1.f), Byte(0.78f + 0.15f * tone), Byte(0.45f + 0.3f * tone * top), Byte(0.05f)};
                        else
                            px = {Byte(0.1f), Byte(0.12f), Byte(0.18f), Byte(1.f)};
                    } else {
                        // Glass reflecting the sky: lighter toward the top, a diagonal glint.
                        const float top = static_cast<float>(ly - 8) / static_cast<float>(fh - 13);
                        // lx + ly is constant along a diagonal, which gives a slanted streak three
                        // pixels wide; the hash shifts it by up to seven pixels from window to
                        // window.
                        const bool glint = ((lx + ly + static_cast<int>(h & 7u)) % 23) < 3;
                        const float g = 0.28f + 0.25f * top + (glint ? 0.25f : 0.f);
                        px = {Byte(g * 0.8f), Byte(g * 0.9f), Byte(g * 1.1f + 0.05f), 255};
                    }
                }
                img.Set(x, y, px);
            }
        return Finish(std::move(img), windowsLit ? "FacadeNight" : "Facade");
    });
}

std::shared_ptr<Texture> BuildingFacadeTexture(FacadeKind kind, bool windowsLit) {
    // The kind's number goes into the key and into the noise seeds, so the kinds differ in their
    // wall grain and lit rooms as well as in their windows.
    const int k = static_cast<int>(kind);
    return Keep(KeyOf(windowsLit ? "building-night" : "building", Color::white(), k), [=] {
        const int W = 128, H = 128, cw = 32, fh = 32;
        Image img(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int cx = x / cw, fy = y / fh, lx = x % cw, ly = y % fh;
                float f = 0.92f + 0.1f * (TileFbm(static_cast<float>(x) / 32.f, static_cast<float>(y) / 32.f, 4, 3,
                                                  97u + static_cast<unsigned>(k)) -
                                          0.5f);
                const std::uint32_t h = Hash(cx, fy, 131u + static_cast<unsigned>(k));
                // Where this kind has glass, frames and sills.
                bool glass = false, frame = false, shade = false;
                switch (kind) {
                    case FacadeKind::Office:  // ribbon windows between spandrel bands, mullions every few pixels
                        glass = ly >= 10 && ly < 27;
                        // A mullion falls on every eighth column, and rows 10 and 26 close the
                        // ribbon.
                        frame = glass && (lx % 8 == 0 || ly == 10 || ly == 26);
                        shade = ly < 4;
                        break;
                    case FacadeKind::Flats: {  // two windows a bay, every other bay a tall balcony door
                        const bool door = (cx % 2) == 1;
                        const int x0 = door ? 9 : 4, x1 = door ? 23 : 28;
                        // A window bay has glass in columns 4 to 14 and 17 to 27, with two columns
                        // of wall between the panes. A door is one opening, columns 9 to 22, and
                        // starts lower, at row 3 instead of 11.
                        glass =
                            lx >= x0 && lx < x1 && ly >= (door ? 3 : 11) && ly < 26 && (door || lx < 15 || lx >= 17);
                        frame = glass && (lx == x0 || lx == x1 - 1 || ly == 25 || (!door && (lx == 14 || lx == 17)));
                        shade = !door && ly >= 8 && ly < 11 && lx >= 3 && lx < 29;  // sill
                        break;
                    }
                    case FacadeKind::Glass:  // a curtain wall: glass all over, thin frames
                        glass = true;
                        frame = lx % 16 == 0 || ly % 16 == 0;
                        break;
                    case FacadeKind::Townhouse: {  // three tall windows a bay with shutters
                        // A window with its shutters repeats every 11 pixels, so 32 pixels hold
                        // three, the last one lacking only its final column of wall.
                        const int w = lx % 11;
                        glass = w >= 3 && w < 8 && ly >= 6 && ly < 27 && lx < 33;
                        frame = glass && (ly == 6 || ly == 26 || w == 3 || w == 7);
                        shade = (w == 1 || w == 2 || w == 8 || w == 9) && ly >= 6 && ly < 27;  // shutters
                        break;
                    }
                }
                Rgba8 px = Shade(Color::white(), f);
                // Painted before the glass, so where both could apply the glass wins.
                if (shade)
                    px = kind == FacadeKind::Townhouse ? Rgba8{70, 110, 90, 255} : Shade(Color::white(), f * 0.72f);
                if (glass) {
                    const float top = static_cast<float>(ly) / static_cast<float>(fh);
                    // Frames are tested first, so they look the same by day and by night. After
                    // that, at night, a pane is lit for 2 hash values in 8 on a glass wall and for
                    // 5 in 8 on the other kinds.
                    if (frame) {
                        px = Shade(Color::white(), kind == FacadeKind::Glass ? 0.5f : 0.4f);
                    } else if (windowsLit && (h & 7u) < (kind == FacadeKind::Glass ? 2u : 5u)) {
                        // A lit room, each in its own warm tone (alpha low: the glow).
                        const float tone = static_cast<float>((h >> 4) & 255u) / 255.f;
                        px = {Byte(1.f), Byte(0.74f + 0.2f * tone), Byte(0.4f + 0.35f * tone * top), Byte(0.08f)};
                    } else if (windowsLit) {
                        // An unlit room keeps full alpha, which sets it apart from the low alpha
                        // of a lit one.
                        px = {Byte(0.06f), Byte(0.07f), Byte(0.11f), 255};
                    } else {
                        // The sky in the glass, lighter toward the top, with a glint across some panes.
                        const bool glint = ((lx + ly + static_cast<int>(h & 15u)) % 29) < 3;
                        const float g =
                            (kind == FacadeKind::Glass ? 0.36f : 0.22f) + 0.26f * top + (glint ? 0.22f : 0.f);
                        px = {Byte(g * 0.78f), Byte(g * 0.9f), Byte(g * 1.1f + 0.06f), 255};
                    }
                }
                img.Set(x, y, px);
            }
        return Finish(std::move(img), windowsLit ? "BuildingNight" : "Building");
    });
}

std::shared_ptr<Texture> ShopFrontTexture(bool windowsLit) {
    return Keep(KeyOf(windowsLit ? "shops-night" : "shops", Color::white()), [=] {
        // Four shops of 64 x 64 pixels (5 m x 4.2 m).
        const int W = 256, H = 64, S = 64;
        Image img(W, H);
        const Color signs[4] = {{0.75f, 0.1f, 0.12f}, {0.1f, 0.35f, 0.7f}, {0.1f, 0.5f, 0.3f}, {0.85f, 0.6f, 0.1f}};
        const Color awnings[4] = {{0.85f, 0.2f, 0.2f}, {0.2f, 0.45f, 0.8f}, {0.95f, 0.95f, 0.9f}, {0.2f, 0.6f, 0.35f}};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int shop = x / S, lx = x % S;
                // Hashed in blocks of three by three pixels, so the stone is speckled in small
                // patches with a brightness of 0.8 to 0.88.
                const std::uint32_t h = Hash(x / 3, y / 3, 211u);
                Rgba8 px = Shade(Color::white(), 0.8f + 0.08f * static_cast<float>(h & 7u) / 7.f);  // stone
                // The branches run from the top of the shop down, as y grows upwards: sign board,
                // awning, then window and door. Pixels that match none of them stay stone.
                if (y >= 52 && y < 62 && lx >= 3 && lx < S - 3) {
                    // The sign board with pale letters.
                    const bool letter = y >= 54 && y < 60 && lx >= 8 && lx < S - 8 && ((lx / 3) % 3 != 2) &&
                                        (Hash(lx / 3, shop, 223u) & 3u) != 0u;
                    const Color c = letter ? Color(1.f, 0.97f, 0.85f) : signs[shop];
                    // By night the letters get an alpha of 0.02 and the board 0.35; by day both
                    // are opaque.
                    px = Shade(c, 1.f, windowsLit ? (letter ? 0.02f : 0.35f) : 1.f);
                } else if (y >= 44 && y < 51) {
                    // The awning's stripes, darker on their lower edge.
                    const bool stripe = (lx / 4) % 2 == 0;
                    const Color c = stripe ? awnings[shop] : Color(0.96f, 0.96f, 0.94f);
                    px = Shade(c, y < 46 ? 0.7f : 1.f);
                } else if (y >= 4 && y < 42 && lx >= 4 && lx < S - 4) {
                    const bool door = lx >= S - 20 && lx < S - 8;
                    // The door takes columns 44 to 55, between the posts at 43 and 56. The bar at
                    // row 12 is left out there, so the door reaches the ground while the display
                    // stands on a sill.
                    const bool frame = lx == 4 || lx == S - 5 || y == 4 || y == 41 || lx == S - 21 || lx == S - 8 ||
                                       (!door && y == 12);
                    if (frame) {
                        px = Shade(Color::white(), 0.3f);
                    } else if (door) {
                        px = windowsLit ? Rgba8{Byte(0.9f), Byte(0.75f), Byte(0.5f), Byte(0.1f)}
                                        : Rgba8{Byte(0.2f), Byte(0.22f), Byte(0.26f), 255};
                    } else {
                        // The display: goods on shelves in the shop's colour, lit warmly at night.
                        const bool goods = y >= 14 && y < 30 && ((y / 6) % 2 == 0) && (Hash(lx / 4, y / 6, shop) & 1u);
                        // Goods take the sign colour of the next shop along, wrapping from the
                        // last to the first, so they differ from the board above them. They show
                        // in rows 14 to 17 and 24 to 29, as two shelves.
                        const Color in = goods ? signs[(shop + 1) % 4] : Color(0.3f, 0.32f, 0.36f);
                        const float g = 0.55f + 0.3f * static_cast<float>(y) / 42.f;
                        px = windowsLit ? Shade(goods ? in : Color(0.8f, 0.66f, 0.45f), 1.f, 0.12f)
                                        : Shade(goods ? in * 0.8f : Color(0.35f * g, 0.42f * g, 0.5f * g), 1.f);
                    }
                }
                img.Set(x, y, px);
            }
        return Finish(std::move(img), windowsLit ? "ShopsNight" : "Shops");
    });
}

std::shared_ptr<Texture> FenceTexture() {
    return Keep(KeyOf("fence", Color::white()), [] {
        const int W = 32;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                // Two diagonal wires crossing: a diamond mesh.
                const int a = (x + y) % 16, b = (x - y + 64) % 16;
                // Both wires repeat every 16 pixels, which divides the width of 32, so the mesh
                // tiles. The 64 added to x - y keeps the remainder from going negative.
                const bool wire = a < 2 || b < 2;
                // The holes have zero alpha, so only the wires are there to be drawn.
                img.Set(x, y, wire ? Rgba8{200, 205, 210, 255} : Rgba8{0, 0, 0, 0});
            }
        auto t = Finish(std::move(img), "Fence");
        return t;
    });
}

std::shared_ptr<Texture> SignTexture(Color ground, Color letters) {
    return Keep(
        KeyOf("sign", ground, Quantise(letters.r) * 65536 + Quantise(letters.g) * 256 + Quantise(letters.b)), [=] {
            const int W = 512, H = 128;
            Image img(W, H, Shade(ground, 1.f));
            Canvas canvas(img);
            // A border and a stripe under the name.
            canvas.FillRect(0, 0, W, 6, Shade(letters, 0.9f));
            canvas.FillRect(0, H - 6, W, 6, Shade(letters, 0.9f));
            canvas.FillRect(0, 18, W, 6, Shade(letters, 0.75f));
            // Without a font the sign is still made and kept, with its borders and stripe but no
            // name.
            if (engine::Font* font = GameFont(84)) {
                const std::string name = "RINGROAD";
                const float width = font->MeasureWidth(name);
                const auto quads = font->Layout(name);
                const Image& atlas = font->atlas()->image();
                const float penX = (W - width) / 2.f, baseline = 34.f;
                for (const engine::GlyphQuad& q : quads) {
                    // Glyph sizes are rounded to whole pixels. One that rounds to zero skips the
                    // loops below, so the divisions by gw and gh do not happen.
                    const int gw = static_cast<int>(std::lround(q.x1 - q.x0));
                    const int gh = static_cast<int>(std::lround(q.y1 - q.y0));
                    for (int j = 0; j < gh; ++j)
                        for (int i = 0; i < gw; ++i) {
                            // Samples at the middle of the target pixel, hence the half, which
                            // keeps the lookup inside the glyph's own part of the atlas.
                            const float su = q.u0 + (q.u1 - q.u0) * (static_cast<float>(i) + 0.5f) / gw;
                            const float sv = q.v0 + (q.v1 - q.v0) * (static_cast<float>(j) + 0.5f) / gh;
                            const Rgba8 a =
                                atlas.Get(static_cast<int>(su * atlas.width()), static_cast<int>(sv * atlas.height()));
                            if (a.a == 0) continue;
                            Rgba8 c = Shade(letters, 1.f);
                            // The atlas gives only the coverage; the colour is that of the
                            // letters, so smooth glyph edges blend into the ground.
                            c.a = a.a;
                            img.Blend(static_cast<int>(penX + q.x0) + i, static_cast<int>(baseline + q.y0) + j, c);
                        }
                }
            }
            auto t = Finish(std::move(img), "Sign");
            // Replaces the Repeat from Finish, so filtering at one edge does not pull in pixels
            // from the opposite one.
            t->wrapMode = engine::TextureWrapMode::Clamp;
            return t;
        });
}

std::shared_ptr<Texture> GlowTexture() {
    return Keep(KeyOf("glow", Color::white()), [] {
        const int W = 64;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                // Maps pixel centres to -1..1, so the glow is symmetric about the middle of the
                // picture, which lies between pixels 31 and 32.
                const float dx = (static_cast<float>(x) + 0.5f) / W * 2.f - 1.f;
                const float dy = (static_cast<float>(y) + 0.5f) / W * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // In the corners d is above 1. The clamp makes the glow end there, and keeps pow
                // from getting a negative base, for which it would return NaN.
                const float a = std::pow(std::clamp(1.f - d, 0.f, 1.f), 2.2f);
                // The colour is white even where alpha is zero, so filtering the faded rim does
                // not mix in black.
                img.Set(x, y, {255, 255, 255, Byte(a)});
            }
        auto t = Finish(std::move(img), "Glow");
        t->wrapMode = engine::TextureWrapMode::Clamp;
        return t;
    });
}

std::shared_ptr<Texture> CloudTexture() {
    return Keep(KeyOf("clouds", Color::white()), [] {
        const int W = 256;
        Image img(W, W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / W;
                const float n = TileFbm(u * 4.f, v * 4.f, 4, 5, 91u);
                // Stretches the middle of the noise range over all the greys: 0.2 and below is
                // black, 0.5 is mid grey, 0.8 and above is white.
                const std::uint8_t b = Byte((n - 0.2f) / 0.6f);
                img.Set(x, y, {b, b, b, 255});
            }
        auto t = Finish(std::move(img), "Clouds");
        t->filterMode = engine::FilterMode::Bilinear;
        return t;
    });
}

std::shared_ptr<Texture> ChevronTexture() {
    return Keep(KeyOf("chevron", Color::white()), [] {
        const int W = 128, H = 64;
        Image img(W, H, {235, 235, 235, 255});
        Canvas canvas(img);
        const Rgba8 red{205, 30, 35, 255};
        canvas.FillRect(0, 0, W, 5, red);
        canvas.FillRect(0, H - 5, W, 5, red);
        for (int k = 0; k < 3; ++k) {
            // The three arrows start at 18, 52 and 86 and are 30 wide, so the last tip is at 116,
            // inside the 128 pixels.
            const float x = 18.f + 34.f * static_cast<float>(k);
            // The tip and the notch sit at y = 32, halfway between 10 and 54, so the arrow is
            // symmetric. The corners run in order around the outline.
            canvas.FillPolygon({{x, 10}, {x + 14, 10}, {x + 30, 32}, {x + 14, 54}, {x, 54}, {x + 16, 32}}, red);
        }
        auto t = Finish(std::move(img), "Chevron");
        t->wrapMode = engine::TextureWrapMode::Clamp;
        return t;
    });
}

void ResetTrackTexturesForTests() {
    Kept().clear();
}

}  // namespace assets
