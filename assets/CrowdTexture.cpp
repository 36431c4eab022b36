/*
 * Paints a 512 by 128 picture of spectators in two bands, seated people below and standing people
 * above. CrowdTexture hands Paint to the texture as its painter; Paint lays each band's backdrop
 * and then calls Person slot by slot, so later people cover earlier ones. Every choice of look
 * comes from Hash with fixed seeds, so painting again gives the same picture. Person writes
 * through Put, which carries anyone crossing one side edge over to the other.
 */
#include "assets/CrowdTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/render/Image.h"

using engine::Color;
using engine::Image;
using engine::Rgba8;

namespace assets {
namespace {

constexpr int W = 512, BAND = 64, SLOT = 32;  // 64 pixels a metre; a person's slot is half a metre

// Unsigned arithmetic wraps, so large products are well defined here. The last shift folds high
// bits into the low ones, which callers read with a remainder.
std::uint32_t Hash(int x, int y, unsigned seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Clamping comes first because Shade's factor can pass 1, as it does for hair near the crown.
// Adding 0.5 rounds to nearest: 0.5 gives 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

Rgba8 Shade(const Color& c, float f) {
    return {Byte(c.r * f), Byte(c.g * f), Byte(c.b * f), 255};
}

// Shirts in strong and plain colours, as a mixed crowd wears them; a few supporters' reds and yellows more.
constexpr Color SHIRTS[] = {{0.85f, 0.15f, 0.15f}, {0.95f, 0.95f, 0.93f}, {0.15f, 0.3f, 0.75f},  {0.98f, 0.8f, 0.15f},
                            {0.15f, 0.6f, 0.3f},   {0.95f, 0.5f, 0.1f},   {0.12f, 0.12f, 0.14f}, {0.55f, 0.56f, 0.6f},
                            {0.45f, 0.7f, 0.95f},  {0.9f, 0.45f, 0.6f},   {0.85f, 0.15f, 0.15f}, {0.98f, 0.8f, 0.15f},
                            {0.4f, 0.2f, 0.5f},    {0.2f, 0.55f, 0.6f}};
constexpr Color SKINS[] = {
    {0.96f, 0.8f, 0.68f}, {0.88f, 0.68f, 0.52f}, {0.72f, 0.52f, 0.38f}, {0.5f, 0.34f, 0.24f}, {0.36f, 0.24f, 0.17f}};
constexpr Color HAIR[] = {
    {0.08f, 0.06f, 0.05f}, {0.3f, 0.18f, 0.1f}, {0.78f, 0.62f, 0.35f}, {0.6f, 0.6f, 0.6f}, {0.45f, 0.2f, 0.1f}};
constexpr Color SEATS{0.2f, 0.34f, 0.62f};

// The remainder makes any hash a valid index, and an entry listed twice is picked about twice as
// often.
template <class T, std::size_t N>
const T& Pick(const T (&list)[N], std::uint32_t h) {
    return list[h % N];
}

void Put(Image& img, int x, int y, int y0, Rgba8 c) {
    if (y < y0 || y >= y0 + BAND) return;  // each band keeps to itself
    // The remainder of a negative number is negative, hence the second step: -3 becomes 509, and
    // 515 becomes 3.
    img.Set(((x % W) + W) % W, y, c);
}

// One person whose middle is at x, standing on the band's floor y0; shoulders `shoulder` pixels up.
void Person(Image& img, int y0, int x, int shoulder, std::uint32_t h) {
    // One hash sets every trait, each read after a different shift so that the traits do not
    // change in step.
    const Color shirt = Pick(SHIRTS, h >> 3), skin = Pick(SKINS, h >> 7), hair = Pick(HAIR, h >> 11);
    const int half = 11 + static_cast<int>((h >> 14) % 3u);  // half the shoulders' width
    const float r = 6.f + static_cast<float>((h >> 16) % 2u);
    const bool cap = (h >> 18) % 6u == 0u, armsUp = (h >> 21) % 9u == 0u, flag = !armsUp && (h >> 24) % 14u == 0u;
    const Color capColour = Pick(SHIRTS, h >> 26);
    // The body: rounded shoulders, lit from above, darker toward its sides.
    for (int y = 0; y < shoulder; ++y)
        for (int dx = -half; dx <= half; ++dx) {
            const float top = static_cast<float>(shoulder - y), side = static_cast<float>(half - std::abs(dx));
            // Rounds the shoulders with a radius of 4 pixels. In the top row `top` is 1, so the
            // two outermost pixels on each side go (9 + 16 and 9 + 9 exceed 16) and the third
            // stays (9 + 4).
            if (top < 4.f && side < 4.f && (4.f - top) * (4.f - top) + (4.f - side) * (4.f - side) > 16.f) continue;
            // Brightness climbs from 0.62 at the floor to nearly 1 at the shoulders, and the outer
            // three columns on each side are dimmed further.
            const float f = (0.62f + 0.38f * static_cast<float>(y) / static_cast<float>(shoulder)) *
                            (std::abs(dx) > half - 3 ? 0.82f : 1.f);
            Put(img, x + dx, y0 + y, y0, Shade(shirt, f));
        }
    // The neck, then the head: lit on its upper left, hair (or a cap) on top.
    const float cy = static_cast<float>(shoulder) + 2.f + r;
    for (int y = shoulder; y < shoulder + 3; ++y)
        for (int dx = -2; dx <= 2; ++dx) Put(img, x + dx, y0 + y, y0, Shade(skin, 0.8f));
    for (int y = static_cast<int>(cy - r * 1.2f); y <= static_cast<int>(cy + r * 1.2f) + 1; ++y)
        for (int dx = -static_cast<int>(r) - 1; dx <= static_cast<int>(r) + 1; ++dx) {
            // The head is an ellipse slightly taller than wide; ey runs from -1 at the chin to 1
            // at the crown, and the tests below place hair and cap by it.
            const float ex = static_cast<float>(dx) / r, ey = (static_cast<float>(y) - cy) / (r * 1.15f);
            if (ex * ex + ey * ey > 1.f) continue;
            Rgba8 c = Shade(skin, 0.85f + 0.2f * (ey - ex) * 0.5f);
            // A cap covers everything above 0.15, brighter from 0.6 up. Without one, hair starts
            // at 0.45 and reaches down to the middle at the sides.
            if (cap && ey > 0.15f)
                c = Shade(capColour, ey > 0.6f ? 1.f : 0.85f);
            else if (!cap && (ey > 0.45f || (ey > 0.f && std::fabs(ex) > 0.8f)))
                c = Shade(hair, 0.9f + 0.2f * ey);
            Put(img, x + dx, y0 + y, y0, c);
        }
    // Drawn after the head so that it lies over the face, and two pixels wider than the head's
    // radius on each side.
    if (cap)  // the brim toward the road
        for (int dx = -static_cast<int>(r) - 2; dx <= static_cast<int>(r) + 2; ++dx)
            Put(img, x + dx, y0 + static_cast<int>(cy + r * 0.2f), y0, Shade(capColour, 0.65f));
    const int headTop = static_cast<int>(cy + r * 1.15f);
    if (armsUp)
        for (int s : {-1, 1})
            for (int y = shoulder - 4; y < headTop + 6; ++y)
                for (int t = 0; t < 3; ++t) {
                    // Arms lean outward one pixel for every five rows above the shoulder, so 15
                    // rows up they stand three pixels further out.
                    const int ax = x + s * (half - 1 + (y - shoulder) / 5) + t;
                    // The top three rows are hands, the rest sleeve.
                    Put(img, ax, y0 + y, y0, y > headTop + 2 ? Shade(skin, 0.9f) : Shade(shirt, 0.9f));
                }
    if (flag) {
        // Three entries further on in SHIRTS is always another colour, so the stripes show.
        const Color a = Pick(SHIRTS, h >> 5), b = Pick(SHIRTS, (h >> 5) + 3u);
        for (int y = shoulder; y < BAND - 1; ++y) Put(img, x + half - 2, y0 + y, y0, Shade({0.3f, 0.3f, 0.3f}, 1.f));
        // The cloth is 16 pixels wide in stripes of five: columns 0 to 4 in `a`, 5 to 9 in `b`, 10
        // to 14 in `a`, and the last in `b`.
        for (int y = BAND - 12; y < BAND - 1; ++y)
            for (int dx = 0; dx < 16; ++dx)
                Put(img, x + half - 1 + dx, y0 + y, y0, Shade((dx / 5) % 2 == 0 ? a : b, 0.95f));
    }
}

Image Paint() {
    Image img(W, 2 * BAND);
    // Seated: blue seat backs fill the lower part, then one person a seat, a few seats empty.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < W; ++x)
            img.Set(x, y,
                    Shade(SEATS, ((x % SLOT) < 2 || y == 23) ? 0.6f : 0.8f + 0.15f * static_cast<float>(y) / 24.f));
    for (int slot = 0; slot < W / SLOT; ++slot) {
        const std::uint32_t h = Hash(slot, 0, 31u);
        // A hash divisible by 17 leaves the seat empty, with the seat backs showing.
        if (h % 17u == 0u) continue;
        // Shifts each person by -3 to 3 pixels so the row looks less regular: slot 2 with
        // remainder 5 gives 64 + 16 + 2 = 82.
        const int x = slot * SLOT + SLOT / 2 + static_cast<int>(h % 7u) - 3;
        Person(img, 0, x, 28 + static_cast<int>((h >> 9) % 6u), h);
    }
    // Standing: darker people behind fill the lower part, then two staggered lines in front.
    for (int y = BAND; y < BAND + 26; ++y)
        for (int x = 0; x < W; ++x) {
            // The hash ignores y, so each shirt colour fills a column 11 pixels wide, while blocks
            // of 3 by 4 pixels vary its brightness between 0.35, 0.45 and 0.55.
            const std::uint32_t h = Hash(x / 11, 1, 37u);
            img.Set(x, y, Shade(Pick(SHIRTS, h), 0.35f + 0.1f * static_cast<float>(Hash(x / 3, y / 4, 41u) % 3u)));
        }
    // The order matters: the taller line is painted first and the shorter one, half a slot aside,
    // covers it in part.
    for (int line = 0; line < 2; ++line)
        for (int slot = 0; slot < W / SLOT; ++slot) {
            const std::uint32_t h = Hash(slot, 2 + line, 43u);
            // In the second line slot 0 can land at -4; Put wraps that person round to the right
            // edge.
            const int x = slot * SLOT + (line == 0 ? SLOT / 2 : 0) + static_cast<int>(h % 9u) - 4;
            Person(img, BAND, x, (line == 0 ? 30 : 26) + static_cast<int>((h >> 9) % 5u), h);
        }
    return img;
}

}  // namespace

std::shared_ptr<engine::Texture> CrowdTexture() {
    if (engine::Application::isUnseen()) {
        // Held apart from `kept`, so a call made while unseen does not stop a later one from
        // making the full picture.
        static const auto standIn = engine::Texture::Create(Image(1, 1), "Crowd");
        return standIn;
    }
    static std::shared_ptr<engine::Texture> kept;
    if (!kept) {
        kept = engine::Texture::Painted(Paint, "Crowd");
        kept->filterMode = engine::FilterMode::Trilinear;
        // Repeating matches the wrap in Put, so a person cut by one side edge is completed by the
        // next copy.
        kept->wrapMode = engine::TextureWrapMode::Repeat;
    }
    return kept;
}

}  // namespace assets
