/*
 * Paints the framed word stamps from a small block-letter font. StampSprites returns entries with
 * a name, a size and a paint function; running that function calls Stamp, which sizes itself from
 * the canvas it is given and asks BlockGlyph for the shape of each letter.
 */
#include "assets/StampSprites.h"

#include <algorithm>
#include <cstring>

namespace assets {
namespace {

using engine::Rgba8;

}  // namespace

// The literals of a letter join into one string of 35 characters, so the cell at a row and column
// is at row * 5 + column. The strings are static and must not be freed.
const char* BlockGlyph(char c) {
    switch (c) {
        case 'P':
            return "11110"
                   "10001"
                   "10001"
                   "11110"
                   "10000"
                   "10000"
                   "10000";
        case 'A':
            return "01110"
                   "10001"
                   "10001"
                   "11111"
                   "10001"
                   "10001"
                   "10001";
        case 'S':
            return "01111"
                   "10000"
                   "10000"
                   "01110"
                   "00001"
                   "00001"
                   "11110";
        case 'E':
            return "11111"
                   "10000"
                   "10000"
                   "11110"
                   "10000"
                   "10000"
                   "11111";
        case 'B':
            return "11110"
                   "10001"
                   "10001"
                   "11110"
                   "10001"
                   "10001"
                   "11110";
        case 'C':
            return "01111"
                   "10000"
                   "10000"
                   "10000"
                   "10000"
                   "10000"
                   "01111";
        case 'D':
            return "11110"
                   "10001"
                   "10001"
                   "10001"
                   "10001"
                   "10001"
                   "11110";
        // A stamp with a new letter needs a case here, because Stamp leaves a blank for a letter
        // it does not find.
        default:
            return nullptr;
    }
}

namespace {

// A stamp: a double frame and the word in block letters, centred.
void Stamp(Canvas& c, const char* word, Rgba8 ink) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    constexpr Rgba8 FILL{20, 24, 32, 235};
    // Each fill covers the middle of the one before, which leaves an outer ring 4 pixels wide, a
    // gap of 3 and an inner ring of 2.
    c.FillRoundRect(0, 0, w, h, h * 0.18f, ink);
    c.FillRoundRect(4, 4, w - 8, h - 8, h * 0.14f, FILL);
    c.FillRoundRect(7, 7, w - 14, h - 14, h * 0.12f, ink);
    c.FillRoundRect(9, 9, w - 18, h - 18, h * 0.1f, FILL);
    const int letters = static_cast<int>(std::strlen(word));
    // A letter takes five cells and a gap, less the last gap: PASS is 23 cells wide, PASSED 35. At
    // their sizes the height limits PASS (32 / 7, about 4.57) and the width limits PASSED (154 /
    // 35 = 4.4).
    const float cell = std::min((w - 36) / (letters * 6.f - 1.f), (h - 28) / 7.f);
    const float x0 = (w - cell * (letters * 6.f - 1.f)) / 2, y0 = (h - cell * 7.f) / 2;
    for (int i = 0; i < letters; ++i) {
        const char* g = BlockGlyph(word[i]);
        if (g == nullptr) continue;
        // Row 0 is the top of the letter and gets the largest y, as y grows upwards here. The
        // extra half pixel makes neighbouring cells overlap, so no seams show.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g[row * 5 + col] == '1')
                    c.FillRect(x0 + (i * 6 + col) * cell, y0 + (6 - row) * cell, cell + 0.5f, cell + 0.5f, ink);
    }
}

}  // namespace

std::vector<StampSprite> StampSprites() {
    constexpr Rgba8 GOLD{245, 196, 40, 255};
    constexpr Rgba8 STEEL{150, 178, 214, 255};
    // The colours are captured by value, so the painters can run after this function has returned.
    return {
        {"PASS", 150, 60, [GOLD](Canvas& c) { Stamp(c, "PASS", GOLD); }},
        {"PASSED", 190, 60, [STEEL](Canvas& c) { Stamp(c, "PASSED", STEEL); }},
        {"PASSEDEn", 190, 60, [STEEL](Canvas& c) { Stamp(c, "PASSED", STEEL); }},
    };
}

}  // namespace assets
