/*
 * Draws numbers, points and rotations from one shared generator state. Everything goes through
 * NextBits, which advances that state, so the same seed followed by the same calls repeats the
 * same results, and an added draw shifts all later ones.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

// xorshift128: small, fast, and the same on every platform.
struct State {
    std::uint32_t s[4];
};

State& S() {
    static State state{{123456789u, 362436069u, 521288629u, 88675123u}};
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    auto& st = S();
    // Spread the seed over the state with the Mersenne initialiser's multiplier.
    st.s[0] = seed;
    for (int i = 1; i < 4; ++i) st.s[i] = 1812433253u * (st.s[i - 1] ^ (st.s[i - 1] >> 30)) + static_cast<unsigned>(i);
    // Shifts and xors turn an all-zero state into zero again, so one word must be nonzero.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

std::uint32_t Random::NextBits() {
    auto& st = S();
    std::uint32_t t = st.s[0] ^ (st.s[0] << 11);
    st.s[0] = st.s[1];
    st.s[1] = st.s[2];
    st.s[2] = st.s[3];
    st.s[3] = st.s[3] ^ (st.s[3] >> 19) ^ t ^ (t >> 8);
    return st.s[3];
}

float Random::value() {
    // 23 random bits over 2^23 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextBits() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

// The upper bound is excluded: for Range(3, 7) the span is 4, and bits of 10 give 3 + 10 % 4 = 5.
// An empty range returns min without advancing the generator. The 64-bit subtraction keeps wide
// ranges from overflowing.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

Vector2 Random::insideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // Area grows with the radius squared, so the root spreads points evenly: a value of 0.25 gives
    // radius 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    // Rounding could push 1 - z * z below zero near the poles, and the root would then be NaN.
    float r = std::sqrt(std::fmax(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the radius cubed, hence the cube root: 0.125 gives radius 0.5.
    return onUnitSphere() * std::cbrt(value());
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}

}  // namespace engine
