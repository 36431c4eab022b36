// Checks the picture the game's --screenshot option wrote of its third frame at 320 x 180: the splash as a player
// first sees it. A few pixels well inside shapes that hold still, with room for another GL driver's rounding: the
// night blue at the top of the background and the near black at its bottom, the orange rule under the title across
// its middle, and the title's white letters. The loading bar and its figure are left alone, as they move.
//   ringroad_screenshot_check FILE   exits 0 when the picture is the splash, 1 (saying what differs) when not
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;
constexpr int SLACK = 24;  // per channel, for another driver's blending and gradients

// The pixel at (x, y) counted from the top row, as a viewer shows it.
engine::Rgba8 At(const engine::Image& shot, int x, int y) {
    return shot.Get(x, HEIGHT - 1 - y);
}

bool Near(engine::Rgba8 c, int r, int g, int b) {
    return std::abs(c.r - r) <= SLACK && std::abs(c.g - g) <= SLACK && std::abs(c.b - b) <= SLACK;
}

bool Orange(engine::Rgba8 c) {
    return Near(c, 242, 140, 40);
}

bool White(engine::Rgba8 c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

int failures = 0;

void Expect(bool held, const std::string& what) {
    if (held) return;
    std::printf("screenshot: %s\n", what.c_str());
    ++failures;
}

std::string Show(engine::Rgba8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ringroad_screenshot_check FILE\n");
        return 2;
    }
    const engine::Image shot = engine::Image::ReadPng(argv[1]);
    if (shot.width() != WIDTH || shot.height() != HEIGHT) {
        std::printf("screenshot: %s is %d x %d, not %d x %d\n", argv[1], shot.width(), shot.height(), WIDTH, HEIGHT);
        return 1;
    }
    // The background: night blue at the top, near black at the bottom, on both sides.
    for (int x : {4, WIDTH - 5}) {
        Expect(Near(At(shot, x, 4), 34, 50, 74), "the top at x " + std::to_string(x) + " is " + Show(At(shot, x, 4)));
        Expect(Near(At(shot, x, HEIGHT - 5), 10, 14, 22),
               "the bottom at x " + std::to_string(x) + " is " + Show(At(shot, x, HEIGHT - 5)));
    }
    // The rule under the title, two pixels high about 74 rows down, from x 108 to 211.
    for (int x : {120, 160, 200}) {
        bool orange = false;
        for (int y = 70; y <= 79; ++y) orange |= Orange(At(shot, x, y));
        Expect(orange, "no orange rule under the title at x " + std::to_string(x));
    }
    // The title's letters: hundreds of white pixels in its box (526 here), none above it.
    int title = 0, above = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 80; x < 240; ++x) {
            if (!White(At(shot, x, y))) continue;
            if (y >= 44) {
                ++title;
            } else {
                ++above;
            }
        }
    Expect(title >= 250, "the title has " + std::to_string(title) + " white pixels");
    Expect(above == 0, std::to_string(above) + " white pixels above the title");
    if (failures == 0) std::printf("screenshot: the splash, as drawn\n");
    return failures == 0 ? 0 : 1;
}
