#include "assets/CarLivery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "assets/Canvas.h"
#include "engine/core/Application.h"
#include "engine/render/Texture.h"

namespace assets {
namespace {

constexpr int W = 512, H = 512;
constexpr int COLUMN = W / LIVERY_PATTERNS;  // pixels
// Rows of a column, in pixels from the bottom.
constexpr int TOP_Y = 0, TOP_H = 128, DOOR_Y = 128, DOOR_H = 64, MARK_Y = 192, MARK_H = 64;
// The number boards fill the top half: four rows of four.
constexpr int NUMBER_Y = 256, NUMBER_W = 128, NUMBER_H = 64;

LiveryRect Rect(int x, int y, int w, int h, float insetU, float insetV) {
    return {(static_cast<float>(x) + insetU) / W, (static_cast<float>(y) + insetV) / H,
            (static_cast<float>(x + w) - insetU) / W, (static_cast<float>(y + h) - insetV) / H};
}

const engine::Rgba8 WHITE{255, 255, 255, 255};

void TopBand(Canvas& c, int pattern) {
    // x across the car (64 is its centre line), y along it.
    auto stripe = [&](float x0, float x1) { c.FillRect(x0, 0, x1 - x0, TOP_H, WHITE); };
    switch (pattern) {
        case 0:  // twin racing stripes
            stripe(34, 55), stripe(73, 94);
            break;
        case 1:  // one broad stripe with pinstripes beside it
            stripe(45, 83), stripe(37, 40), stripe(88, 91);
            break;
        case 2:  // an offset stripe with a thin one beside it
            stripe(18, 48), stripe(54, 60);
            break;
        default:  // three thin lines down the middle
            stripe(51, 56), stripe(61, 67), stripe(72, 77);
            break;
    }
}

void DoorBand(Canvas& c, int pattern) {
    // x along the car (tail at 0, nose at 128), y up the side.
    switch (pattern) {
        case 0:
            c.FillRect(0, 34, 128, 9, WHITE);
            break;
        case 1:
            c.FillRect(0, 16, 128, 6, WHITE);
            c.FillRect(0, 28, 128, 6, WHITE);
            break;
        case 2:  // a wedge that widens toward the nose
            c.FillPolygon({{0, 30}, {128, 14}, {128, 50}, {0, 36}}, WHITE);
            break;
        default: {  // a broad band breaking up into teeth toward the tail
            std::vector<std::pair<float, float>> p{{128, 8}, {128, 56}};
            for (int k = 0; k < 4; ++k) {
                const float x = 40.f - static_cast<float>(k) * 10.f;
                p.emplace_back(x, 56.f - static_cast<float>(k) * 12.f);
                p.emplace_back(x - 8.f, 50.f - static_cast<float>(k) * 12.f);
            }
            p.emplace_back(0, 8);
            c.FillPolygon(p, WHITE);
            break;
        }
    }
}

// Our maker's mark: a ring with a swept wing through it.
void Mark(Canvas& c) {
    c.Ring(64, 32, 24, 7, WHITE);
    c.FillCircle(64, 32, 8, WHITE);
    c.FillPolygon({{6, 40}, {44, 36}, {44, 28}, {18, 30}}, WHITE);
    c.FillPolygon({{122, 40}, {84, 36}, {84, 28}, {110, 30}}, WHITE);
}

void NumberBoard(Canvas& c, int number) {
    const engine::Rgba8 ink{22, 22, 26, 255};
    c.FillRoundRect(3, 3, NUMBER_W - 6, NUMBER_H - 6, 12, WHITE);
    c.FillRoundRect(8, 8, NUMBER_W - 16, NUMBER_H - 16, 8, {240, 240, 236, 255});
    const int tens = number / 10, ones = number % 10;
    const float dw = 30, dh = 42, y = 11;
    if (tens > 0) {
        c.Digit(tens, 64 - dw - 4, y, dw, dh, ink);
        c.Digit(ones, 64 + 4, y, dw, dh, ink);
    } else {
        c.Digit(ones, 64 - dw / 2, y, dw, dh, ink);
    }
}

float Luma(const engine::Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

}  // namespace

LiveryRect LiveryTopBand() {
    return Rect(0, TOP_Y, COLUMN, TOP_H, 0.5f, 3.f);
}

LiveryRect LiveryDoorBand() {
    return Rect(0, DOOR_Y, COLUMN, DOOR_H, 3.f, 0.5f);
}

LiveryRect LiveryMark() {
    return Rect(0, MARK_Y, COLUMN, MARK_H, 1.f, 1.f);
}

LiveryRect LiveryNumber(int number) {
    const int n = ((number - 1) % LIVERY_NUMBERS + LIVERY_NUMBERS) % LIVERY_NUMBERS;
    return Rect((n % 4) * NUMBER_W, NUMBER_Y + (n / 4) * NUMBER_H, NUMBER_W, NUMBER_H, 2.f, 2.f);
}

Livery LiveryFor(const engine::Color& paint) {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 31.f)); };
    std::uint32_t h = q(paint.r) * 73856093u ^ q(paint.g) * 19349663u ^ q(paint.b) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    Livery l;
    l.pattern = static_cast<int>(h % LIVERY_PATTERNS);
    l.offsetU = static_cast<float>(l.pattern) / LIVERY_PATTERNS;
    static const std::array<engine::Color, 7> accents{{{0.96f, 0.96f, 0.94f},
                                                       {0.07f, 0.07f, 0.08f},
                                                       {1.f, 0.8f, 0.08f},
                                                       {0.86f, 0.08f, 0.06f},
                                                       {0.08f, 0.26f, 0.82f},
                                                       {0.1f, 0.74f, 0.7f},
                                                       {1.f, 0.46f, 0.05f}}};
    // The two accents that stand out most (by colour and by lightness), one of them picked by the paint.
    std::array<std::pair<float, int>, accents.size()> scored{};
    for (std::size_t i = 0; i < accents.size(); ++i) {
        const engine::Color& a = accents[i];
        const float dr = a.r - paint.r, dg = a.g - paint.g, db = a.b - paint.b;
        const float score = std::sqrt(dr * dr + dg * dg + db * db) + 0.8f * std::abs(Luma(a) - Luma(paint));
        scored[i] = {-score, static_cast<int>(i)};
    }
    std::sort(scored.begin(), scored.end());
    // The runner-up only when it stands out nearly as well.
    const bool second = ((h >> 7) & 1u) && -scored[1].first > -scored[0].first * 0.85f;
    l.accent = accents[static_cast<std::size_t>(scored[second ? 1 : 0].second)];
    return l;
}

std::shared_ptr<engine::Texture> LiveryTexture() {
    static std::shared_ptr<engine::Texture> kept;
    if (engine::Application::isUnseen()) return nullptr;
    if (kept) return kept;
    // Painted again whenever the pixels are wanted after the upload let them go.
    const auto paint = [] {
        engine::Image img(W, H);
        for (int p = 0; p < LIVERY_PATTERNS; ++p) {
            Canvas top(img, p * COLUMN, TOP_Y, COLUMN, TOP_H);
            TopBand(top, p);
            Canvas door(img, p * COLUMN, DOOR_Y, COLUMN, DOOR_H);
            DoorBand(door, p);
            Canvas mark(img, p * COLUMN, MARK_Y, COLUMN, MARK_H);
            Mark(mark);
        }
        for (int n = 1; n <= LIVERY_NUMBERS; ++n) {
            const int i = n - 1;
            Canvas board(img, (i % 4) * NUMBER_W, NUMBER_Y + (i / 4) * NUMBER_H, NUMBER_W, NUMBER_H);
            NumberBoard(board, n);
        }
        return img;
    };
    kept = engine::Texture::Painted(paint, "Livery");
    kept->filterMode = engine::FilterMode::Trilinear;
    kept->wrapMode = engine::TextureWrapMode::Clamp;
    return kept;
}

}  // namespace assets
