// The world's clock: the game, unscaled and real times, the frame's deltas, the fixed step and the time scale. The
// world advances it once a frame; Time reads it for game code. Internal to engine/core.
#pragma once

namespace engine {

struct Clock {
    double time = 0.0;          // game seconds
    double unscaledTime = 0.0;  // unscaled game seconds
    double realtime = 0.0;      // real seconds since start
    double fixedTime = 0.0;     // game seconds of the fixed steps run
    float delta = 0.f;
    float unscaledDelta = 0.f;
    float smoothDelta = 0.f;
    float fixedDelta = 0.02f;
    float timeScale = 1.f;
    float maxDelta = 1.f / 3.f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Times are float seconds summed in doubles: five frames of 0.02f fall a hair short of 0.1f. Anything due within
// this slack counts as due, so "0.1 s" means five such frames, as one would expect.
inline constexpr double TIME_SLACK = 1e-6;

}  // namespace engine
