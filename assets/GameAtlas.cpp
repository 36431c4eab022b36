/*
 * Holds the game's 2D sprites as recipes, each a name, a size and a function that paints it on a
 * Canvas, and has them packed into one texture. Recipes makes the list; BuildGameAtlas hands it to
 * PackAtlas, and GameSpriteNames takes just the names from it without painting. SharedGameAtlas
 * keeps the built result, so callers after the first share it. The painters work with y growing
 * upwards and lay shapes over each other, so the order of their calls decides what is seen.
 */
#include "assets/GameAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assets/AtlasPacker.h"
#include "assets/Canvas.h"
#include "assets/CarScreenSprites.h"
#include "assets/StampSprites.h"
#include "engine/core/Application.h"

namespace assets {
namespace {

using engine::Rgba8;

using SpriteRecipe = AtlasSprite;

constexpr Rgba8 WHITE{255, 255, 255, 255};
// Slightly see-through, so a little of the game shows through panels and buttons.
constexpr Rgba8 DARK{30, 34, 44, 230};
constexpr Rgba8 ORANGE{179, 55, 0, 255};
constexpr Rgba8 GOLD{245, 196, 40, 255};
constexpr Rgba8 BLUE{40, 140, 235, 255};

// The edge colour fills the whole shape first and the fill goes on top, three pixels smaller on
// each side, which leaves the rim. The gloss comes last as faint white: on a 40-pixel-high button
// it covers y 22 to 34.
void Button(Canvas& c, Rgba8 fill, Rgba8 edge) {
    c.FillRoundRect(0, 0, c.width(), c.height(), c.height() * 0.3f, edge);
    c.FillRoundRect(3, 3, c.width() - 6, c.height() - 6, c.height() * 0.25f, fill);
    c.FillRoundRect(6, c.height() * 0.55f, c.width() - 12, c.height() * 0.3f, c.height() * 0.15f, {255, 255, 255, 50});
}

// Sized from the shorter side, so it stays round. At 40 by 40 r is 20: a dark disc of radius 19, a
// gold one of 15.6, and a bar from y 11 to 29, centred on the coin.
void Coin(Canvas& c) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    c.FillCircle(r, r, r - 1, {200, 150, 20, 255});
    c.FillCircle(r, r, r * 0.78f, GOLD);
    c.FillRect(r - r * 0.12f, r * 0.55f, r * 0.24f, r * 0.9f, {200, 150, 20, 255});
}

void Diamond(Canvas& c) {
    const float w = c.width(), h = c.height();
    c.FillPolygon({{w * 0.5f, 1}, {w - 1, h * 0.62f}, {w * 0.78f, h - 2}, {w * 0.22f, h - 2}, {1, h * 0.62f}},
                  {80, 200, 255, 255});
    // A lighter facet over the right half of the stone, drawn second so that it covers the base
    // colour. The point at y = 1 is the bottom tip.
    c.FillPolygon({{w * 0.5f, 1}, {w * 0.78f, h - 2}, {w * 0.5f, h * 0.62f}}, {170, 235, 255, 255});
}

// Paints one of two layers that belong together: ribbons and disc, or the ring and stars to go
// over them. Both use the same centre at 0.4 of the height, so they fit when drawn in the same
// place.
void Medal(Canvas& c, int rank, bool foreground) {
    const float w = c.width(), h = c.height();
    // Runs from 0 for rank 1 to 1 for rank 10 and blends the metal from a dull brown (150, 110,
    // 90) to gold (250, 190, 30). Ranks must stay within 1..10, or the colour sums leave that
    // range.
    const float t = static_cast<float>(rank - 1) / 9.f;
    const Rgba8 metal{static_cast<std::uint8_t>(150 + 100 * t), static_cast<std::uint8_t>(110 + 80 * t),
                      static_cast<std::uint8_t>(90 - 60 * t), 255};
    if (!foreground) {
        c.FillPolygon({{w * 0.3f, h}, {w * 0.45f, h * 0.5f}, {w * 0.2f, h * 0.5f}}, {200, 30, 40, 255});
        c.FillPolygon({{w * 0.7f, h}, {w * 0.8f, h * 0.5f}, {w * 0.55f, h * 0.5f}}, {30, 60, 200, 255});
        // Drawn after the ribbons, so it hides their lower ends.
        c.FillCircle(w / 2, h * 0.4f, w * 0.38f, metal);
        return;
    }
    c.Ring(w / 2, h * 0.4f, w * 0.3f, 3, WHITE);
    // One to five stars, then from the start again: rank 5 has five, rank 6 one, rank 10 five.
    // Ranks five apart differ only in the metal.
    const int stars = 1 + (rank - 1) % 5;
    for (int i = 0; i < stars; ++i) {
        // Angle 0 points straight up, since sine goes to x and cosine to y. A single star
        // therefore sits above the centre, not on it.
        const float a = static_cast<float>(i) / stars * 6.2831853f;
        c.FillCircle(w / 2 + std::sin(a) * w * 0.15f, h * 0.4f + std::cos(a) * w * 0.15f, w * 0.05f, WHITE);
    }
}

void Avatar(Canvas& c, int index) {
    const float w = c.width(), h = c.height();
    // Different factors per channel give each index its own background. The remainders keep red
    // within 60..219, green within 90..229 and blue within 120..239, so nothing overflows a byte;
    // index 9 gives 71, 143 and 237.
    const Rgba8 bg{static_cast<std::uint8_t>(60 + index * 19 % 160), static_cast<std::uint8_t>(90 + index * 37 % 140),
                   static_cast<std::uint8_t>(120 + index * 53 % 120), 255};
    c.FillRoundRect(0, 0, w, h, w * 0.15f, bg);
    c.FillCircle(w / 2, h * 0.62f, w * 0.2f, {250, 220, 190, 255});
    c.FillRoundRect(w * 0.2f, 0, w * 0.6f, h * 0.35f, w * 0.2f, {250, 220, 190, 255});
    c.FillRect(w * 0.28f, h * 0.7f, w * 0.44f, h * 0.1f, {40, 40, 40, 255});  // visor
}

void Light(Canvas& c, Rgba8 colour) {
    const float r = std::min(c.width(), c.height()) / 2.f;
    c.FillCircle(r, r, r - 1, {20, 20, 20, 255});
    c.FillCircle(r, r, r * 0.75f, colour);
    // A faint highlight up and to the left of the centre, painted last to lie over the colour.
    c.FillCircle(r * 0.8f, r * 1.2f, r * 0.2f, {255, 255, 255, 120});
}

// The right arrow is the left one mirrored, 0.25 becoming 0.75 and 0.7 becoming 0.3, with its
// points listed so that both go round in the same direction.
void Arrow(Canvas& c, bool left) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(0, 0, w, h, w * 0.2f, DARK);
    if (left)
        c.FillPolygon({{w * 0.25f, h / 2}, {w * 0.7f, h * 0.8f}, {w * 0.7f, h * 0.2f}}, WHITE);
    else
        c.FillPolygon({{w * 0.75f, h / 2}, {w * 0.3f, h * 0.2f}, {w * 0.3f, h * 0.8f}}, WHITE);
}

// A car-class badge ("Icon" + the class letter): a rounded shield in the class's colour with the letter in white.
void ClassBadge(Canvas& c, char letter, Rgba8 colour) {
    const float w = c.width(), h = c.height();
    c.FillRoundRect(0, 0, w, h, w * 0.22f, {20, 22, 28, 235});
    c.FillRoundRect(3, 3, w - 6, h - 6, w * 0.18f, colour);
    c.FillRoundRect(5, h * 0.5f, w - 10, h * 0.5f - 6, w * 0.14f, {255, 255, 255, 45});
    const char* g = BlockGlyph(letter);
    // A letter without a glyph leaves a plain coloured badge.
    if (g == nullptr) return;
    // The largest square cell with which the 5 by 7 glyph fits both ways. On a 48-pixel badge that
    // is the smaller of 6.4 and 4.86, so the height decides and the letter is 34 pixels high.
    const float cell = std::min((w - 16) / 5.f, (h - 14) / 7.f);
    const float x0 = (w - cell * 5) / 2, y0 = (h - cell * 7) / 2;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (g[row * 5 + col] == '1') {
                // Row 0 of the glyph is its top while y grows upwards, hence 6 - row.
                const float x = x0 + col * cell, y = y0 + (6 - row) * cell;
                // The shadow reaches right and down, where the neighbouring cells are painted
                // later and cover it, so it shows only along the letter's outer edges. The extra
                // half pixel closes seams between cells.
                c.FillRect(x + 1.2f, y - 1.2f, cell + 0.5f, cell + 0.5f, {0, 0, 0, 110});
                c.FillRect(x, y, cell + 0.5f, cell + 0.5f, WHITE);
            }
}

// Makes a fresh list at each call and paints nothing itself. The names are the keys other code
// looks sprites up by, such as "panel" and "particle" in DemoScene.cpp, so renaming one breaks
// those lookups.
std::vector<SpriteRecipe> Recipes() {
    std::vector<SpriteRecipe> r;
    r.push_back({"white", 8, 8, [](Canvas& c) { c.Clear(WHITE); }});
    r.push_back({"panel", 64, 64, [](Canvas& c) { c.FillRoundRect(0, 0, 64, 64, 12, DARK); }});
    r.push_back({"btn_small_color", 96, 40, [](Canvas& c) { Button(c, ORANGE, {90, 25, 0, 255}); }});
    r.push_back({"btn_small2_color", 96, 40, [](Canvas& c) { Button(c, BLUE, {15, 60, 120, 255}); }});
    r.push_back({"bg_amount", 128, 32, [](Canvas& c) { c.FillRoundRect(0, 0, 128, 32, 16, {0, 0, 0, 160}); }});
    r.push_back({"bg_amount_gray", 128, 32, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 128, 32, 16, {110, 110, 110, 200});
                 }});
    r.push_back({"item_coin", 40, 40, Coin});
    r.push_back({"IconCoin", 40, 40, Coin});
    r.push_back({"item_diamond", 40, 40, Diamond});
    r.push_back({"IconN2O", 40, 40, [](Canvas& c) {
                     c.FillRoundRect(12, 2, 16, 34, 7, BLUE);
                     c.FillRect(16, 34, 8, 5, {180, 180, 180, 255});
                 }});
    for (int i = 1; i <= 10; ++i) {
        // Padded to two digits: medal_01 to medal_09, then medal_10.
        const std::string n = (i < 10 ? "medal_0" : "medal_") + std::to_string(i);
        r.push_back({n, 64, 80, [i](Canvas& c) { Medal(c, i, false); }});
        r.push_back({n + "_foreground", 64, 80, [i](Canvas& c) { Medal(c, i, true); }});
    }
    for (int i = 0; i < 10; ++i) r.push_back({"Avatar_" + std::to_string(i), 64, 64, [i](Canvas& c) { Avatar(c, i); }});
    r.push_back({"btn_key", 96, 96, [](Canvas& c) { Arrow(c, true); }});
    r.push_back({"btn_key_right", 96, 96, [](Canvas& c) { Arrow(c, false); }});
    r.push_back({"btn_gravity", 96, 96, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 96, 96, 20, DARK);
                     c.FillRoundRect(30, 14, 36, 68, 8, WHITE);
                     c.FillRoundRect(34, 22, 28, 50, 4, BLUE);
                 }});
    r.push_back({"btn_cameraA", 64, 64, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 64, 64, 14, DARK);
                     c.FillRoundRect(10, 18, 44, 30, 6, WHITE);
                     c.FillCircle(32, 33, 9, DARK);
                 }});
    r.push_back({"btn_cameraB", 64, 64, [](Canvas& c) {
                     c.FillRoundRect(0, 0, 64, 64, 14, ORANGE);
                     c.FillRoundRect(10, 18, 44, 30, 6, WHITE);
                     c.FillCircle(32, 33, 9, ORANGE);
                 }});
    const std::pair<const char*, Rgba8> modes[] = {
        {"mode_rank", GOLD}, {"mode_exam", BLUE}, {"mode_time", {60, 200, 90, 255}}, {"mode_out", {220, 50, 50, 255}}};
    for (const auto& [n, col] : modes) {
        // A copy for the lambda to hold: the modes array is gone by the time the sprite is
        // painted, and structured bindings can't be captured before C++20.
        const Rgba8 colour = col;
        r.push_back({n, 48, 48, [colour](Canvas& c) {
                         c.FillCircle(24, 24, 23, colour);
                         c.Ring(24, 24, 23, 3, WHITE);
                     }});
    }
    // The car classes, fastest first: S red, A orange, B blue, C green.
    const std::pair<char, Rgba8> classes[] = {
        {'S', {200, 40, 60, 255}}, {'A', {230, 130, 20, 255}}, {'B', BLUE}, {'C', {50, 170, 80, 255}}};
    for (const auto& [letter, col] : classes) {
        const char l = letter;
        const Rgba8 colour = col;
        r.push_back({std::string("Icon") + l, 48, 48, [l, colour](Canvas& c) { ClassBadge(c, l, colour); }});
    }
    r.push_back({"ico_light_go", 64, 64, [](Canvas& c) { Light(c, {40, 230, 70, 255}); }});
    r.push_back({"light_1", 64, 64, [](Canvas& c) { Light(c, {230, 40, 40, 255}); }});
    r.push_back({"light_2", 64, 64, [](Canvas& c) { Light(c, {240, 170, 30, 255}); }});
    r.push_back({"light_3", 64, 64, [](Canvas& c) { Light(c, {240, 220, 40, 255}); }});
    for (int d = 0; d <= 9; ++d)
        r.push_back({"efx_" + std::to_string(d), 32, 48, [d](Canvas& c) {
                         // The dark copy goes first, one pixel right and one down, so it shows as
                         // a shadow behind the white digit.
                         c.Digit(d, 5, 5, 22, 38, {0, 0, 0, 160});
                         c.Digit(d, 4, 6, 22, 38, WHITE);
                     }});
    r.push_back({"particle", 32, 32, [](Canvas& c) {
                     // Fifteen faint discs on the same centre, each a pixel smaller. The middle is
                     // covered by all of them and the rim by one, so the puff fades softly
                     // outwards.
                     for (int k = 15; k > 0; --k) c.FillCircle(16, 16, static_cast<float>(k), {255, 255, 255, 18});
                 }});
    for (auto& stamp : StampSprites()) r.push_back({stamp.name, stamp.width, stamp.height, std::move(stamp.paint)});
    // The replay button of a prize race's ranking: a blue button with a white "play" mark, no words.
    r.push_back({"btn_replay", 96, 40, [](Canvas& c) {
                     Button(c, BLUE, {15, 60, 120, 255});
                     c.FillPolygon({{38, 9}, {38, 31}, {60, 20}}, WHITE);
                 }});
    for (auto& s : CarScreenSprites()) r.push_back({s.name, s.width, s.height, std::move(s.paint)});
    return r;
}

}  // namespace

const std::vector<std::string>& GameSpriteNames() {
    // Filled at the first call and kept, so the returned reference stays valid. The names are in
    // recipe order, not in the order of packing.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& r : Recipes()) n.push_back(r.name);
        return n;
    }();
    return names;
}

const std::shared_ptr<engine::SpriteAtlas>& SharedGameAtlas() {
    // Seen and unseen games each get their own (a test process may run both).
    if (engine::Application::isUnseen()) {
        // Each of the two statics is built at the first call that reaches it, so a process that
        // runs only one kind of game builds only one atlas. The mode is asked anew at every call.
        static const std::shared_ptr<engine::SpriteAtlas> unpainted = BuildGameAtlas();
        return unpainted;
    }
    static const std::shared_ptr<engine::SpriteAtlas> atlas = BuildGameAtlas();
    return atlas;
}

// Every call packs a new atlas; code that just wants to draw should use SharedGameAtlas.
std::shared_ptr<engine::SpriteAtlas> BuildGameAtlas() {
    // Tallest first, one pixel of gutter.
    return PackAtlas("game", "game atlas", 1024, 1024, 1, true, Recipes());
}

}  // namespace assets
