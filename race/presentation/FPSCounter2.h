// The frame-rate sampler's figures, which the quality manager reads to decide whether to drop a quality level.
// The presentation's sampler writes them while a race is drawn; with nothing drawn they stay at zero samples, so
// the quality never changes.
#pragma once

class FPSCounter2 {
public:
    static inline int totalSamples = 0;
    static inline float minimumFPS = 0.f;
    static inline float averageFPS = 0.f;
    // Back to no samples (tests, a new process state).
    static void ResetForTests() {
        totalSamples = 0;
        minimumFPS = 0.f;
        averageFPS = 0.f;
    }
};
