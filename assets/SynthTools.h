// Building blocks the sound synthesisers share: a fixed-seed noise, loop-closing noise, filters and envelopes.
// Internal to assets/; every generator works at SYNTH_RATE.
#pragma once

#include <cstdint>
#include <vector>

namespace assets::synth {

constexpr float TAU = 6.28318530718f;

// A small fixed-seed generator, so every build makes the same noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }

private:
    std::uint32_t state;
};

// Samples in this many seconds.
int Frames(float seconds);
// Noise that repeats with the clip: each sample mixes the generator with itself a clip-length later, faded over
// the whole clip, so the last sample runs into the first. smoothing 0..1 is a one-pole low-pass (1 = white).
std::vector<float> LoopedNoise(int n, std::uint32_t seed, float smoothing);
// Scales so the loudest sample is at `peak`.
void Normalise(std::vector<float>& s, float peak);
// Ramps the first and last `seconds` in and out, so a one-shot starts and ends at rest.
void FadeEnds(std::vector<float>& s, float seconds);
// Adds `add` into `into` from sample `at` on, times `gain` (past the end is dropped).
void MixInto(std::vector<float>& into, const std::vector<float>& add, int at, float gain);

}  // namespace assets::synth
