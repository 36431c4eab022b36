// A linear RGBA colour with float channels 0..1 (materials, UI tints, camera clears).
#pragma once

#include <cstdint>

#include "engine/core/Mathf.h"

namespace engine {

// Holds four float channels and does arithmetic on them one by one, alpha included. Nothing is
// clamped, so sums and differences can leave 0..1. A default colour is opaque black, not clear.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels ("[RRGGBB]" mark-up, atlases).
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // 255 gives exactly 1 and 51 gives 0.2; the division is plain, with no gamma conversion.
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }

    // Alpha scales too: white times 0.5 is half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Compares the floats exactly, so computed colours may differ by rounding.
    constexpr bool operator==(const Color&) const = default;

    // Relies on operator- keeping negative differences: from 1 to 0 at t 0.25 gives 0.75. Clamping
    // t prevents extrapolation.
    static Color Lerp(const Color& x, const Color& y, float t) { return x + (y - x) * Mathf::Clamp01(t); }

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    // Not plain red plus green: green is about 0.92, with a trace of blue.
    static constexpr Color yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
};

}  // namespace engine
