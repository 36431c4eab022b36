// The cars' liveries, painted in code: one picture holds four stripe patterns (a band over the bonnet, roof and
// boot, and a band along the doors, each in its own column), the maker's mark in each column, and sixteen race
// number boards. The stripes and the mark are white on clear, so one material tints them with the livery's accent
// colour and its texture offset picks the pattern column; the number boards are drawn as they are (white board,
// dark digits) and readable on any paint.
#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace engine {
class Texture;
}

namespace assets {

// A rectangle of the livery picture in texture coordinates (v from the bottom).
struct LiveryRect {
    float u0, v0, u1, v1;
};

inline constexpr int LIVERY_PATTERNS = 4;
inline constexpr int LIVERY_NUMBERS = 16;

// Regions of pattern column 0; the material's texture offset (LiveryFor().offsetU) moves them to the others.
LiveryRect LiveryTopBand();   // u across the car (left to right), v along it (tail to nose)
LiveryRect LiveryDoorBand();  // u along the car (tail to nose), v up the side
LiveryRect LiveryMark();
// The board of race number 1..16 (any other number is wrapped into that range).
LiveryRect LiveryNumber(int number);

struct Livery {
    int pattern = 0;  // 0..LIVERY_PATTERNS-1
    float offsetU = 0.f;
    engine::Color accent;
};

// The livery a paint wears: the pattern from the paint's colour (so two paints of one car differ) and an accent
// that stands out from the paint (light on dark paints, dark or strongly coloured on light ones).
Livery LiveryFor(const engine::Color& paint);

// The picture, made once and kept; null in a game nobody sees.
std::shared_ptr<engine::Texture> LiveryTexture();

}  // namespace assets
