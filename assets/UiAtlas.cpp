/*
 * Paints the user interface sprites in code and packs them into one atlas. Recipes() is the single
 * list: an entry holds a name, a pixel size and a function that draws on a canvas, and painters
 * such as Panel and Button serve several entries. Nothing is drawn while the list is built;
 * BuildUiAtlas hands it to PackAtlas with the functions still uncalled, and UiSpriteNames reads
 * just the names. SharedUiAtlas keeps the built atlas for later calls, one for each state of the
 * application's unseen flag. Within a function shapes go from back to front, and y grows upward.
 */
#include "assets/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "assets/AtlasPacker.h"
#include "assets/Canvas.h"
#include "engine/core/Application.h"

namespace assets {
namespace {

using engine::Rgba8;

using Recipe = AtlasSprite;

// The palette of ui/UiStyle.h, as bytes.
constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 PANEL{28, 38, 54, 244};
constexpr Rgba8 PANEL_EDGE{74, 94, 124, 255};
constexpr Rgba8 PANEL_INNER{18, 25, 37, 235};
// A face colour with a _DARK partner is used as a pair: the dark one is painted first and shows as
// the rim around the lighter face.
constexpr Rgba8 ACCENT{242, 140, 40, 255};
constexpr Rgba8 ACCENT_DARK{166, 78, 18, 255};
constexpr Rgba8 STEEL{62, 104, 150, 255};
constexpr Rgba8 STEEL_DARK{30, 56, 88, 255};
constexpr Rgba8 MUTED{86, 100, 124, 255};
constexpr Rgba8 MUTED_DARK{50, 60, 78, 255};
constexpr Rgba8 GOLD{247, 198, 48, 255};
constexpr Rgba8 GOLD_DARK{190, 136, 20, 255};
constexpr Rgba8 N2O{70, 170, 255, 255};
constexpr Rgba8 RED{226, 66, 70, 255};
constexpr Rgba8 GREEN{70, 200, 120, 255};

// Keeps the colour and replaces the alpha outright, whatever it was: PANEL_EDGE at 255 becomes 120
// for the inner panel's edge.
Rgba8 WithAlpha(Rgba8 c, std::uint8_t a) {
    return {c.r, c.g, c.b, a};
}

// A rounded button: a dark rim, the face, a soft gloss over the upper half.
void Button(Canvas& c, Rgba8 face, Rgba8 rim) {
    // The corner radius follows the height, so both button sizes keep one shape: 64 pixels give
    // about 20.5, 48 give about 15.4. A radius above the slice's corner size would put part of the
    // curve in the stretched middle.
    const float w = c.width(), h = c.height(), r = h * 0.32f;
    c.FillRoundRect(0, 0, w, h, r, rim);
    // The face is inset by 2 pixels at the sides and top but 3 at the bottom, which leaves a
    // thicker rim below, like a raised key.
    c.FillRoundRect(2, 3, w - 4, h - 5, r - 2, face);
    c.FillRoundRect(5, h * 0.5f, w - 10, h * 0.42f, r * 0.7f, {255, 255, 255, 46});
}

// The edge is a full-size shape left visible as a 2-pixel border around the fill. The fill's
// radius is 2 smaller so both curves share a centre and the border stays even round the corners;
// radius therefore has to be above 2.
void Panel(Canvas& c, Rgba8 fill, Rgba8 edge, float radius) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(0, 0, w, h, radius, edge);
    c.FillRoundRect(2, 2, w - 4, h - 4, radius - 2, fill);
}

void CoinIcon(Canvas& c) {
    // Taking the shorter side keeps the coin round and inside the canvas; on a canvas that isn't
    // square it would sit against the lower left.
    const float r = std::min(c.width(), c.height()) / 2.f;
    c.FillCircle(r, r, r - 1, GOLD_DARK);
    c.FillCircle(r, r, r * 0.8f, GOLD);
    c.Ring(r, r, r * 0.6f, 2.f, GOLD_DARK);
    // The upright bar is centred on the coin: with r = 24 it runs from y 14.4 to 33.6, so its
    // middle is at 24.
    c.FillRoundRect(r - r * 0.12f, r * 0.6f, r * 0.24f, r * 0.8f, r * 0.1f, GOLD_DARK);
}

void N2OIcon(Canvas& c) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(w * 0.3f, 1, w * 0.4f, h * 0.8f, w * 0.18f, N2O);
    // The neck starts at 0.78 of the height, just under the body's top at about 0.82, so the
    // overlap leaves no gap between them.
    c.FillRoundRect(w * 0.38f, h * 0.78f, w * 0.24f, h * 0.2f, 2, {200, 210, 225, 255});
    c.FillRect(w * 0.3f, h * 0.35f, w * 0.4f, h * 0.1f, WHITE);
}

void Star(Canvas& c, Rgba8 col) {
    const float w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, ro = w * 0.48f, ri = w * 0.2f;
    std::vector<std::pair<float, float>> pts;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first is an
    // outer one at 90 degrees, so a point faces straight up.
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        const float r = i % 2 ? ri : ro;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.FillPolygon(pts, col);
}

// Points left, with its tip at cx - 0.45 s and its arms ending at cx + 0.45 s. For s = 30 that is
// 27 pixels wide and 36 high.
void Chevron(Canvas& c, float cx, float cy, float s, Rgba8 col) {
    c.FillPolygon({{cx - s * 0.45f, cy},
                   {cx + s * 0.2f, cy + s * 0.6f},
                   {cx + s * 0.45f, cy + s * 0.38f},
                   {cx - s * 0.02f, cy},
                   {cx + s * 0.45f, cy - s * 0.38f},
                   {cx + s * 0.2f, cy - s * 0.6f}},
                  col);
}

void Cross(Canvas& c, float cx, float cy, float s, float t, Rgba8 col) {
    // t is half a bar's thickness, measured across the diagonal; d is its share along x and y.
    // With t = 4.5, d is about 3.18 and the bars are 9 pixels thick.
    const float d = t * 0.7071f;
    c.FillPolygon(
        {{cx - s - d, cy - s + d}, {cx - s + d, cy - s - d}, {cx + s + d, cy + s - d}, {cx + s - d, cy + s + d}}, col);
    c.FillPolygon(
        {{cx - s - d, cy + s - d}, {cx - s + d, cy + s + d}, {cx + s + d, cy - s + d}, {cx + s - d, cy - s - d}}, col);
}

void Glow(Canvas& c) {
    const float r = c.width() / 2.f;
    // Discs shrink from the full radius to 1, so the centre lies under all of them and the rim
    // under just one. On the 64-pixel sprite that is 32 discs, with alpha rising from 10 at the
    // outside to 19 at the smallest.
    for (int k = static_cast<int>(r); k > 0; --k) {
        const float t = static_cast<float>(k) / r;
        c.FillCircle(r, r, static_cast<float>(k), {255, 236, 190, static_cast<std::uint8_t>(10 + 10 * (1 - t))});
    }
}

void Spinner(Canvas& c) {
    const float r = c.width() / 2.f;
    for (int i = 0; i < 12; ++i) {
        const float a = i * 3.14159265f / 6;
        // The multiplication comes before the integer division, so the steps keep their precision:
        // alpha goes 50, 68 and so on up to exactly 255 for the last dot, i = 11. Dividing first
        // would give 18 a step and end at 248.
        const auto alpha = static_cast<std::uint8_t>(50 + 205 * i / 11);
        c.FillCircle(r + std::cos(a) * r * 0.72f, r + std::sin(a) * r * 0.72f, r * 0.13f, {255, 255, 255, alpha});
    }
}

// The order here is also the order of UiSpriteNames. Painters that read the canvas size follow a
// changed entry size, but functions with literal coordinates do not, so their numbers must be
// changed along with the entry.
std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    r.push_back({"ui_white", 8, 8, [](Canvas& c) { c.Clear(WHITE); }});
    // Panels: sliced, 20-pixel corners.
    r.push_back({"ui_panel", 64, 64, [](Canvas& c) { Panel(c, PANEL, PANEL_EDGE, 18); }});
    r.push_back({"ui_panel_inner", 48, 48, [](Canvas& c) { Panel(c, PANEL_INNER, WithAlpha(PANEL_EDGE, 120), 12); }});
    r.push_back({"ui_panel_header", 64, 48, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 64, 48, 14, {44, 60, 84, 255});
                     c.FillRect(0, 0, 64, 3, ACCENT);
                 }});
    r.push_back({"ui_toast", 64, 64, [](Canvas& c) { Panel(c, {12, 16, 24, 228}, {240, 140, 40, 200}, 24); }});
    r.push_back({"ui_input", 48, 48, [](Canvas& c) { Panel(c, {10, 14, 22, 255}, MUTED, 10); }});
    r.push_back({"ui_input_focus", 48, 48, [](Canvas& c) { Panel(c, {10, 14, 22, 255}, ACCENT, 10); }});
    // Buttons: sliced, 22-pixel corners.
    r.push_back({"ui_btn_primary", 128, 64, [](Canvas& c) { Button(c, ACCENT, ACCENT_DARK); }});
    r.push_back({"ui_btn_secondary", 128, 64, [](Canvas& c) { Button(c, STEEL, STEEL_DARK); }});
    r.push_back({"ui_btn_muted", 128, 64, [](Canvas& c) { Button(c, MUTED, MUTED_DARK); }});
    r.push_back({"btn_small_color", 96, 48, [](Canvas& c) { Button(c, ACCENT, ACCENT_DARK); }});
    r.push_back({"btn_small2_color", 96, 48, [](Canvas& c) { Button(c, STEEL, STEEL_DARK); }});
    r.push_back({"ui_btn_close", 64, 64, [](Canvas& c) {
                     c.FillCircle(32, 32, 31, MUTED_DARK);
                     c.FillCircle(32, 32, 28, MUTED);
                     Cross(c, 32, 32, 11, 4.5f, WHITE);
                 }});
    r.push_back({"ui_btn_back", 72, 72, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 72, 72, 20, STEEL_DARK);
                     // Same insets as Button: 2 pixels at the sides and top, 3 at the bottom.
                     c.FillRoundRect(2, 3, 68, 67, 18, STEEL);
                     Chevron(c, 34, 36, 30, WHITE);
                 }});
    // The on/off switch: a track and a knob.
    r.push_back({"ui_switch_track", 96, 48, [](Canvas& c) { c.FillRoundRect(0, 0, 96, 48, 24, PANEL_INNER); }});
    r.push_back({"ui_switch_knob", 48, 48, [](Canvas& c) {
                     c.FillCircle(24, 24, 22, ACCENT_DARK);
                     // The face sits one pixel higher than the rim disc, so the rim shows 4 pixels
                     // below and 2 above.
                     c.FillCircle(24, 25, 19, ACCENT);
                 }});
    // Page dots.
    // Page dots are drawn at four times their size.
    r.push_back({"ui_dot", 8, 8, [](Canvas& c) { c.FillCircle(4, 4, 3.5f, WHITE); }});
    r.push_back({"ui_dot_selected", 8, 8, [](Canvas& c) { c.FillCircle(4, 4, 3.8f, ACCENT); }});
    // Progress bars and segments: sliced, 12-pixel ends.
    r.push_back({"ui_progress_bg", 64, 28, [](Canvas& c) { Panel(c, PANEL_INNER, WithAlpha(PANEL_EDGE, 160), 13); }});
    r.push_back({"ui_progress_fg", 64, 28, [](Canvas& c) {
                     // A radius of 14 is half the height, which makes the ends full half circles.
                     c.FillRoundRect(0, 0, 64, 28, 14, ACCENT);
                     c.FillRoundRect(3, 14, 58, 11, 6, {255, 255, 255, 60});
                 }});
    r.push_back({"ui_segment_bg", 32, 20, [](Canvas& c) { c.FillRoundRect(0, 0, 32, 20, 5, PANEL_INNER); }});
    r.push_back({"ui_segment_fg", 32, 20, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 32, 20, 5, GREEN);
                     c.FillRect(2, 11, 28, 6, {255, 255, 255, 55});
                 }});
    // Counter badges.
    r.push_back({"bg_amount", 48, 32, [](Canvas& c) { c.FillRoundRect(0, 0, 48, 32, 16, RED); }});
    r.push_back({"bg_amount_gray", 48, 32, [](Canvas& c) { c.FillRoundRect(0, 0, 48, 32, 16, MUTED); }});
    // Icons.
    r.push_back({"item_coin", 48, 48, CoinIcon});
    r.push_back({"item_diamond", 48, 48, [](Canvas& c) {
                     c.FillPolygon({{24, 2}, {46, 30}, {36, 45}, {12, 45}, {2, 30}}, {80, 200, 255, 255});
                     c.FillPolygon({{24, 2}, {36, 45}, {24, 30}}, {170, 235, 255, 255});
                 }});
    r.push_back({"ui_icon_coin", 48, 48, CoinIcon});
    r.push_back({"ui_icon_n2o", 48, 48, N2OIcon});
    r.push_back({"ui_icon_skill", 48, 48, [](Canvas& c) {
                     c.FillPolygon({{28, 47}, {8, 22}, {22, 22}, {18, 1}, {40, 28}, {26, 28}}, GOLD);
                 }});
    r.push_back({"ui_star", 48, 48, [](Canvas& c) { Star(c, GOLD); }});
    r.push_back({"ui_star_empty", 48, 48, [](Canvas& c) { Star(c, MUTED_DARK); }});
    r.push_back({"ui_icon_check", 48, 48, [](Canvas& c) {
                     c.FillCircle(24, 24, 23, GREEN);
                     c.FillPolygon({{12, 25}, {20, 16}, {37, 33}, {33, 37}, {20, 24}, {16, 29}}, WHITE);
                 }});
    r.push_back({"ui_icon_info", 48, 48, [](Canvas& c) {
                     c.FillCircle(24, 24, 23, STEEL);
                     c.FillRoundRect(21, 8, 6, 22, 3, WHITE);
                     c.FillCircle(24, 37, 3.5f, WHITE);
                 }});
    r.push_back({"ui_icon_home", 48, 48, [](Canvas& c) {
                     c.FillPolygon({{24, 44}, {45, 24}, {3, 24}}, WHITE);
                     // The walls reach y = 26 while the roof starts at 24; the overlap hides the
                     // joint.
                     c.FillRect(10, 4, 28, 22, WHITE);
                     c.FillRect(20, 4, 8, 12, STEEL);
                 }});
    r.push_back({"ui_icon_help", 48, 48, [](Canvas& c) {
                     c.FillCircle(24, 24, 23, STEEL);
                     c.Ring(24, 29, 8, 4, WHITE);
                     // Painting the disc's own colour over the ring's lower left quarter opens it
                     // into the hook of a question mark. It must follow the ring and come before
                     // the stem, which it would otherwise partly cover.
                     c.FillRect(14, 22, 10, 8, STEEL);
                     c.FillRect(22, 13, 4, 9, WHITE);
                     c.FillCircle(24, 8, 2.8f, WHITE);
                 }});
    r.push_back({"ui_icon_copy", 48, 48, [](Canvas& c) {
                     c.FillRoundRect(14, 4, 26, 30, 4, WHITE);
                     // This dark sheet shows as a 2-pixel outline that separates the two white
                     // sheets; without it they would merge into one shape.
                     c.FillRoundRect(8, 12, 26, 32, 4, STEEL_DARK);
                     c.FillRoundRect(10, 14, 22, 28, 3, WHITE);
                 }});
    r.push_back({"ui_spinner", 64, 64, Spinner});
    // The soft light of the item-light effect and its sparkle.
    r.push_back({"ui_glow", 64, 64, Glow});
    r.push_back({"ui_spark", 32, 32, [](Canvas& c) {
                     c.FillPolygon({{16, 31}, {19, 19}, {31, 16}, {19, 13}, {16, 1}, {13, 13}, {1, 16}, {13, 19}},
                                   {255, 245, 210, 255});
                 }});
    // Frames of the blinking highlight (the small sprite animations), and the phone of the tilt hint.
    for (int i = 0; i < 4; ++i)
        r.push_back({"ui_blink_" + std::to_string(i), 48, 48, [i](Canvas& c) {
                         // i is captured by value because the function runs after the loop has
                         // ended. The frames grow as they fade: radius 6, 11, 16, 21 with alpha
                         // 255, 205, 155, 105. A seventh frame would take the alpha below zero and
                         // wrap it.
                         c.FillCircle(24, 24, 6.f + 5.f * static_cast<float>(i), WithAlpha(GOLD, 255 - 50 * i));
                     }});
    r.push_back({"ui_phone", 48, 80, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 48, 80, 8, MUTED_DARK);
                     c.FillRoundRect(4, 10, 40, 60, 3, STEEL);
                 }});
    r.push_back({"ui_rank_frame", 96, 96, [](Canvas& c) {
                     // The inner disc is 4 pixels smaller in radius, leaving a gold ring of that
                     // width.
                     c.FillCircle(48, 48, 47, GOLD_DARK);
                     c.FillCircle(48, 48, 43, PANEL_INNER);
                 }});
    return r;
}

}  // namespace

// The names are gathered once, on the first call, without painting anything. The returned
// reference stays valid until the program's statics are destroyed.
const std::vector<std::string>& UiSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& r : Recipes()) n.push_back(r.name);
        return n;
    }();
    return names;
}

// The flag is read on every call, but each branch builds its atlas just once, the first time it is
// reached, so switching back and forth returns the same two objects.
const std::shared_ptr<engine::SpriteAtlas>& SharedUiAtlas() {
    // Seen and unseen games each get their own (a test process may run both).
    if (engine::Application::isUnseen()) {
        static const std::shared_ptr<engine::SpriteAtlas> unpainted = BuildUiAtlas();
        return unpainted;
    }
    static const std::shared_ptr<engine::SpriteAtlas> atlas = BuildUiAtlas();
    return atlas;
}

// Builds a new atlas on every call; callers that want to share one go through SharedUiAtlas.
std::shared_ptr<engine::SpriteAtlas> BuildUiAtlas() {
    // Tallest first, two pixels of clear gutter so linear sampling of sliced edges never bleeds.
    return PackAtlas("ui", "ui atlas", 512, 512, 2, true, Recipes());
}

}  // namespace assets
