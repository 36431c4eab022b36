// The game's one random source, seeded so tests and replays can fix it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Random {
public:
    // Restarts the sequence; the same seed gives the same numbers.
    static void InitState(std::uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): the upper bound is never returned; min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    // Raw 32 random bits.
    static std::uint32_t NextBits();
};

}  // namespace engine
