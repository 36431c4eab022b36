// The ease-out cubic of every panel slide, pop and drawer: from start by change over duration, at time t.
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace ui {

inline float EaseOutCubic(float t, float start, float change, float duration) {
    const float u = t / duration - 1.f;
    return change * (u * u * u + 1.f) + start;
}

inline engine::Vector3 EaseOutCubic(float t, const engine::Vector3& start, const engine::Vector3& change,
                                    float duration) {
    return {EaseOutCubic(t, start.x, change.x, duration), EaseOutCubic(t, start.y, change.y, duration),
            EaseOutCubic(t, start.z, change.z, duration)};
}

inline engine::Vector2 EaseOutCubic(float t, const engine::Vector2& start, const engine::Vector2& change,
                                    float duration) {
    return {EaseOutCubic(t, start.x, change.x, duration), EaseOutCubic(t, start.y, change.y, duration)};
}

}  // namespace ui
