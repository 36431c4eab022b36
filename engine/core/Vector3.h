// A 3D vector of floats in world units (metres). Axes: y up, +z forward, +x right.
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

// Value arithmetic on three floats, with angles, projections and clamped moves expressed through
// Dot, Cross and magnitude. Where a length near zero would spoil a division, normalized, Angle and
// Project return a fixed answer instead. Vector2 is only declared here; the constructor that takes
// one is defined at the end, after Vector2.h has been included.
struct Vector2;

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected; z becomes 0.
    constexpr Vector3(const Vector2& v);

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit length, or zero for a vector shorter than 1e-5.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    // There is no range check: 0 gives x, 1 gives y, and any other index gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact comparison, component by component (an accelerometer reading of zero means "no sensor").
    constexpr bool operator==(const Vector3&) const = default;

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign, and parallel vectors give zero. Cross(right(), up())
    // is forward().
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (d < 1e-15f) return 0.f;
        // Rounding can push the quotient just past 1 for parallel vectors, and acos would then
        // return NaN, hence the clamp. From (1, 0, 0) to (1, 1, 0) the quotient is about 0.707,
        // which is 45 degrees.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, negative when the turn from -> to is clockwise looking along -axis (right-hand about axis).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // From right() to up() this gives 90 about forward() and -90 about back(). Opposite
        // vectors have a zero cross product, so the result stays positive there.
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The target is returned exactly once it is within reach; the zero test keeps a negative
        // maxDelta from dividing by a zero length.
        if (m <= maxDelta || m == 0.f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float s = Dot(onNormal, onNormal);
        // Dividing by the squared length means the normal need not be a unit vector: (3, 4, 0)
        // onto (2, 0, 0) is 6 / 4 times the normal, (3, 0, 0). A zero normal gives zero, so
        // ProjectOnPlane then returns v unchanged.
        return s < 1e-15f ? Vector3() : onNormal * (Dot(v, onNormal) / s);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 Reflect(const Vector3& dir, const Vector3& normal) {
        // Needs a unit normal, as its length is not divided out. (1, -1, 0) off (0, 1, 0) gives
        // (1, 1, 0).
        return dir - normal * (2.f * Dot(normal, dir));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float m = v.magnitude();
        // Keeps the direction: (3, 4, 0) with a limit of 2.5 is scaled by 0.5 to (1.5, 2, 0).
        return m > maxLength ? v * (maxLength / m) : v;
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        // Works per component, so the result may equal neither input. std::fmin picks the number
        // when the other value is NaN.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 back() { return {0.f, 0.f, -1.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 left() { return {-1.f, 0.f, 0.f}; }
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace engine

#include "engine/core/Vector2.h"

namespace engine {
inline constexpr Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.f) {}
}  // namespace engine
