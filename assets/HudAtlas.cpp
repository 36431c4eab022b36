/*
 * Paints the race HUD's sprites from one list that pairs each name with a size and a painter
 * function. Recipes makes that list, Build hands it to the packer, and HudAtlas keeps the result
 * in function statics. HudSpriteNames reads the same list, so names and sprites cannot drift
 * apart. Painters lay shapes from back to front, so the order of their calls decides what stays
 * visible.
 */
#include "assets/HudAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "assets/AtlasPacker.h"
#include "assets/Canvas.h"
#include "engine/core/Application.h"

namespace assets {
namespace {

using engine::Rgba8;

using Recipe = AtlasSprite;

constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 GLASS{16, 20, 30, 150};
constexpr Rgba8 EDGE{255, 255, 255, 110};
constexpr Rgba8 CYAN{60, 210, 255, 255};
constexpr Rgba8 AMBER{255, 176, 40, 255};
constexpr Rgba8 RED{235, 50, 45, 255};

// A round glass key with a light rim.
void Key(Canvas& c) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    // The rim is what the smaller glass disc leaves uncovered: at 192 by 192, r is 96, the edge
    // disc has radius 95 and the glass 91, so 4 pixels show.
    c.FillCircle(r, r, r - 1, EDGE);
    c.FillCircle(r, r, r - 5, GLASS);
    c.FillCircle(r, r * 1.05f, r * 0.8f, {255, 255, 255, 14});
}

void TurnKey(Canvas& c, bool left) {
    Key(c);
    const float w = c.width(), h = c.height();
    // Multiplying each x offset by dir mirrors one outline for both arrows: at width 192 the tip
    // lies 49.92 from the centre, at x = 145.92 for right and 46.08 for left. The mirroring also
    // reverses the winding of the points.
    const float dir = left ? -1.f : 1.f;
    // Key centres its discs on (r, r), which matches this centre only on a square canvas, as both
    // turn recipes have.
    const float cx = w / 2, cy = h / 2;
    c.FillPolygon({{cx + dir * w * 0.26f, cy},
                   {cx - dir * w * 0.08f, cy + h * 0.24f},
                   {cx - dir * w * 0.08f, cy + h * 0.09f},
                   {cx - dir * w * 0.24f, cy + h * 0.09f},
                   {cx - dir * w * 0.24f, cy - h * 0.09f},
                   {cx - dir * w * 0.08f, cy - h * 0.09f},
                   {cx - dir * w * 0.08f, cy - h * 0.24f}},
                  WHITE);
}

// The brake and drift key: a brake disc with its vent holes and hub on a glass plate.
void BrakeKey(Canvas& c) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(0, 0, w, h, h * 0.3f, EDGE);
    c.FillRoundRect(4, 4, w - 8, h - 8, h * 0.27f, GLASS);
    const float cx = w / 2, cy = h / 2, r = h * 0.36f;
    c.FillCircle(cx, cy, r, {235, 235, 240, 255});
    for (int i = 0; i < 6; ++i) {
        // Six holes, 60 degrees apart, span 0.58 r to 0.78 r from the centre, clear of the hub at
        // 0.34 r. The calliper, painted last, covers the one at angle 0.
        const float a = static_cast<float>(i) / 6.f * 6.2831853f;
        c.FillCircle(cx + std::cos(a) * r * 0.68f, cy + std::sin(a) * r * 0.68f, r * 0.1f, GLASS);
    }
    c.FillCircle(cx, cy, r * 0.34f, {120, 124, 134, 255});
    // The calliper over the disc's edge.
    c.FillRoundRect(cx + r * 0.55f, cy - r * 0.25f, r * 0.6f, r * 0.9f, r * 0.15f, RED);
}

void NitroButton(Canvas& c) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    // At 160 by 160, r is 80 and the discs have radii 79, 74 and 66, leaving a 5 pixel light rim
    // and an 8 pixel dark band.
    c.FillCircle(r, r, r - 1, {255, 255, 255, 160});
    c.FillCircle(r, r, r - 6, {10, 40, 90, 220});
    c.FillCircle(r, r, r - 14, {25, 110, 220, 235});
    // A bottle.
    c.FillRoundRect(r * 0.72f, r * 0.45f, r * 0.56f, r * 0.95f, r * 0.2f, WHITE);
    // The body ends at 1.40 r and this piece starts at 1.38 r, so the overlap leaves no seam; the
    // next piece overlaps this one by the same 0.02 r.
    c.FillRect(r * 0.86f, r * 1.38f, r * 0.28f, r * 0.2f, WHITE);
    c.FillRect(r * 0.8f, r * 1.56f, r * 0.4f, r * 0.1f, WHITE);
    c.FillRoundRect(r * 0.8f, r * 0.6f, r * 0.4f, r * 0.4f, r * 0.1f, CYAN);
}

// A ring drawn as a round gauge (the nitro burn around the button).
void GaugeRing(Canvas& c) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    c.Ring(r, r, r - 2, 8, WHITE);
}

void Panel(Canvas& c) {
    c.FillRoundRect(0, 0, c.width(), c.height(), 14, {8, 12, 20, 170});
    c.FillRoundRect(0, 0, 6, c.height(), 3, AMBER);
}

void Bar(Canvas& c, Rgba8 colour) {
    // A corner radius of half the height makes the ends half circles: 10 pixels on a 64 by 20 bar.
    c.FillRoundRect(0, 0, c.width(), c.height(), c.height() / 2.f, colour);
}

void Marker(Canvas& c, Rgba8 colour) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    c.FillCircle(r, r, r - 1, {0, 0, 0, 200});
    c.FillCircle(r, r, r - 4, colour);
}

void Pause(Canvas& c) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(0, 0, w, h, w * 0.22f, {8, 12, 20, 170});
    c.FillRoundRect(w * 0.3f, h * 0.25f, w * 0.14f, h * 0.5f, 3, WHITE);
    c.FillRoundRect(w * 0.56f, h * 0.25f, w * 0.14f, h * 0.5f, 3, WHITE);
}

void Flag(Canvas& c) {
    const float w = c.width(), h = c.height();
    c.FillRect(w * 0.18f, h * 0.08f, w * 0.08f, h * 0.84f, WHITE);
    // Both cell sides come from the width, so the cells stay square. Four columns run from the
    // pole's edge at 0.26 w to 0.9 w; at 48 by 48 a cell is 7.68 pixels.
    const float cell = w * 0.16f;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            c.FillRect(w * 0.26f + x * cell, h * 0.9f - (y + 1) * cell, cell, cell,
                       (x + y) % 2 ? Rgba8{20, 20, 20, 255} : WHITE);
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    r.push_back({"hud_key_left", 192, 192, [](Canvas& c) { TurnKey(c, true); }});
    r.push_back({"hud_key_right", 192, 192, [](Canvas& c) { TurnKey(c, false); }});
    r.push_back({"hud_key_brake", 200, 128, BrakeKey});
    r.push_back({"hud_nitro", 160, 160, NitroButton});
    r.push_back({"hud_nitro_ring", 160, 160, GaugeRing});
    r.push_back({"hud_panel", 64, 64, Panel});
    r.push_back({"hud_bar_back", 64, 20, [](Canvas& c) { Bar(c, {0, 0, 0, 150}); }});
    r.push_back({"hud_bar_fill", 64, 20, [](Canvas& c) { Bar(c, AMBER); }});
    r.push_back({"hud_bar_glow", 64, 20, [](Canvas& c) { Bar(c, {255, 240, 160, 255}); }});
    r.push_back({"hud_dot", 24, 24, [](Canvas& c) { Marker(c, WHITE); }});
    r.push_back({"hud_marker_player", 24, 24, [](Canvas& c) { Marker(c, AMBER); }});
    r.push_back({"hud_marker_ai", 24, 24, [](Canvas& c) { Marker(c, {200, 205, 215, 255}); }});
    r.push_back({"hud_pause", 64, 64, Pause});
    r.push_back({"hud_flag", 48, 48, Flag});
    // These points are fixed pixels for a 64 by 64 canvas, mirrored about 32, so a new size here
    // needs new points too.
    r.push_back({"hud_exit", 64, 64, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 64, 64, 14, {8, 12, 20, 170});
                     c.FillPolygon({{18, 22}, {22, 18}, {46, 42}, {42, 46}}, WHITE);
                     c.FillPolygon({{42, 18}, {46, 22}, {22, 46}, {18, 42}}, WHITE);
                 }});
    r.push_back({"hud_white", 8, 8, [](Canvas& c) { c.Clear(WHITE); }});
    r.push_back({"hud_red", 8, 8, [](Canvas& c) { c.Clear(RED); }});
    return r;
}

std::shared_ptr<engine::SpriteAtlas> Build() {
    // In the recipes' order, one pixel of gutter.
    return PackAtlas("hud", "hud atlas", 1024, 512, 1, false, Recipes());
}

}  // namespace

const std::shared_ptr<engine::SpriteAtlas>& HudAtlas() {
    // Seen and unseen games each get their own (a test process may run both).
    if (engine::Application::isUnseen()) {
        // The mode is asked on every call, and each static is built only when its branch first
        // runs; a single static would give both modes whichever atlas came first.
        static const std::shared_ptr<engine::SpriteAtlas> unpainted = Build();
        return unpainted;
    }
    static const std::shared_ptr<engine::SpriteAtlas> atlas = Build();
    return atlas;
}

const std::vector<std::string>& HudSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // Only the names are read and no painter runs, so this list can be had without building an
        // atlas.
        for (const auto& r : Recipes()) n.push_back(r.name);
        return n;
    }();
    return names;
}

}  // namespace assets
