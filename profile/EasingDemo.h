// Moves its object from where it starts to a destination along an easing curve, after a delay. Scenes place it
// and set its fields; nothing calls it. The move only happens strictly inside the window (delay, delay +
// duration): the object keeps the position of the last frame inside it and is not snapped onto the destination.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

enum class EasingOption { Linear = 0, OutCubic = 1, Bounce = 2, Elastic = 3, OutBackCubic = 4, ExpoEaseIn = 5 };

class EasingDemo : public engine::Component {
public:
    // The value at time t of a curve that starts at b and changes by c over the duration d.
    using EasingFunction = std::function<float(float t, float b, float c, float d)>;

    // Target position, world space.
    engine::Vector3 destination;
    // Length of the move, seconds.
    float duration = 1.f;
    // Wait before the move, seconds.
    float delay = 0.f;
    // Position at start, and destination minus it.
    engine::Vector3 source;
    engine::Vector3 delta;
    // Seconds since the object started updating.
    float elapsed = 0.f;
    EasingOption easing_option = EasingOption::Linear;
    // The chosen curve; none until start, and none for an option outside the list.
    EasingFunction easing;

    void Start() override;
    void Update() override;

    // The curve of an option; empty for a value outside the list.
    static EasingFunction Curve(EasingOption option);
    static float Linear(float t, float b, float c, float d);
    static float OutCubic(float t, float b, float c, float d);
    static float Bounce(float t, float b, float c, float d);
    static float Elastic(float t, float b, float c, float d);
    static float OutBackCubic(float t, float b, float c, float d);
    static float ExpoEaseIn(float t, float b, float c, float d);
};
