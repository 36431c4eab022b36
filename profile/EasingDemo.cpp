/*
 * Records the path in Start, then each Update adds the frame time to a clock and, while the clock
 * is inside the window, feeds the three coordinates separately through the curve picked by Curve.
 * Update depends on Start having run, since until then easing is empty and nothing moves.
 */
#include "profile/EasingDemo.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void EasingDemo::Start() {
    source = transform().position();
    // Fixed here once: changing destination or easing_option afterwards does not alter the move.
    delta = destination - source;
    easing = Curve(easing_option);
}

void EasingDemo::Update() {
    elapsed += engine::Time::deltaTime();
    // The strict bounds also keep t / duration from dividing by zero, since a duration of 0 leaves
    // no time inside.
    if (!(elapsed > delay && elapsed < delay + duration) || !easing) return;
    const float t = elapsed - delay;
    transform().SetPosition(engine::Vector3(easing(t, source.x, delta.x, duration),
                                            easing(t, source.y, delta.y, duration),
                                            easing(t, source.z, delta.z, duration)));
}

EasingDemo::EasingFunction EasingDemo::Curve(EasingOption option) {
    switch (option) {
        case EasingOption::Linear:
            return Linear;
        case EasingOption::OutCubic:
            return OutCubic;
        case EasingOption::Bounce:
            return Bounce;
        case EasingOption::Elastic:
            return Elastic;
        case EasingOption::OutBackCubic:
            return OutBackCubic;
        case EasingOption::ExpoEaseIn:
            return ExpoEaseIn;
    }
    return {};
}

float EasingDemo::Linear(float t, float b, float c, float d) {
    return t / d * c + b;
}

float EasingDemo::OutCubic(float t, float b, float c, float d) {
    const float v = t / d - 1.f;
    return c * (v * v * v + 1.f) + b;
}

float EasingDemo::Bounce(float t, float b, float c, float d) {
    float u = t / d;
    if (u < 1.0 / 2.75) return c * (7.5625f * u * u) + b;
    if (u < 2.0 / 2.75) {
        // Moves u to the middle of this arc, its lowest point. The last arc ends at 7.5625 *
        // (0.125 / 2.75)^2 + 0.984375 = 1.
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}

float EasingDemo::Elastic(float t, float b, float c, float d) {
    const float u = t / d;
    const float s = u * u;
    const float q = s * u;
    // The factors add up to 1, so the curve ends exactly at b + c.
    return c * (56.f * q * s - 175.f * s * s + 200.f * q - 100.f * s + 20.f * u) + b;
}

float EasingDemo::OutBackCubic(float t, float b, float c, float d) {
    const float u = t / d;
    const float s = u * u;
    const float q = s * u;
    // Overshoots: halfway through it is at 1.25 of the change, then returns to 1.
    return c * (4.f * q - 9.f * s + 6.f * u) + b;
}

float EasingDemo::ExpoEaseIn(float t, float b, float c, float d) {
    // The power alone would give 1/1024 of c at the start, not 0.
    if (t == 0.f) return b;
    return c * std::pow(2.f, 10.f * (t / d - 1.f)) + b;
}
