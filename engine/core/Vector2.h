// A 2D vector of floats: screen positions in pixels (y from the bottom), UI offsets, touch deltas.
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

// Plain value arithmetic on two floats, with the compound operators built on the simple ones.
// Vector2 and Vector3 convert into each other, so this header first only declares Vector3 and
// defines the converting constructor at the end, once Vector3.h has made that type complete.
// Vector3.h does the same in reverse, so either header can be included first.
struct Vector3;

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    constexpr Vector2(const Vector3& v);

    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // Unit length, or zero for a vector too short to normalise.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison, component by component.
    constexpr bool operator==(const Vector2&) const = default;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t is clamped, so values outside 0..1 give one of the ends; from 2 to 6 with t = 0.25 gives
    // 3.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.magnitude();
        // Returning the target itself prevents overshoot and rounding, so callers can test arrival
        // with ==. The zero test covers a negative maxDelta, where the division below would be 0 /
        // 0. From (0, 0) to (3, 4) with maxDelta 2 the result is (1.2, 1.6).
        if (m <= maxDelta || m == 0.f) return target;
        return current + d / m * maxDelta;
    }

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace engine

#include "engine/core/Vector3.h"

namespace engine {
inline constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
}  // namespace engine
