#include "assets/RaceSoundSynth.h"

#include <algorithm>
#include <cmath>

#include "assets/SoundSynth.h"
#include "assets/SynthTools.h"

namespace assets {
using namespace synth;

namespace {

float At(int i) {
    return static_cast<float>(i) / static_cast<float>(SYNTH_RATE);
}

std::size_t U(int i) {
    return static_cast<std::size_t>(i);
}

// One engine voice over a phase curve that ends on a whole, even number of firing cycles, so the loop closes
// (the half-rate lope of the crankshaft too). `phase` is in cycles.
std::vector<float> EngineVoice(const std::vector<double>& phase, bool onThrottle, std::uint32_t seed) {
    const int n = static_cast<int>(phase.size());
    const auto rasp = LoopedNoise(n, seed, 0.5f);
    const auto rumble = LoopedNoise(n, seed + 1, 0.04f);
    // Harmonic weights: on the throttle a bright, saw-like stack; off it the upper ones fall away.
    const float falloff = onThrottle ? 0.85f : 1.6f;
    float weights[10];
    for (int k = 0; k < 10; ++k) weights[k] = 1.f / std::pow(static_cast<float>(k + 1), falloff);
    const float offsets[10] = {0.f, 0.7f, 1.9f, 0.4f, 2.6f, 1.3f, 0.2f, 2.2f, 1.1f, 0.5f};
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const double cycles = phase[U(i)];
        const float ph = TAU * static_cast<float>(cycles - std::floor(cycles));
        float v = 0;
        for (int k = 0; k < 10; ++k) v += weights[k] * std::sin(static_cast<float>(k + 1) * ph + offsets[k]);
        // The crankshaft's lope: every other firing is a little stronger.
        const float half = TAU * static_cast<float>(std::fmod(cycles * 0.5, 1.0));
        v += (onThrottle ? 0.25f : 0.45f) * std::sin(half);
        // Combustion: a sharp pulse once a cycle, with a rasp of noise riding on it.
        const float pulse = std::pow(0.5f + 0.5f * std::cos(ph), onThrottle ? 10.f : 6.f);
        v += (onThrottle ? 0.6f : 0.3f) * pulse + (onThrottle ? 0.5f : 0.2f) * pulse * rasp[U(i)];
        v += 0.2f * rumble[U(i)];
        out[U(i)] = std::tanh(v * (onThrottle ? 1.1f : 0.8f));
    }
    return out;
}

// A phase curve at a steady rate: about `seconds` long, a whole even number of cycles.
int SteadyCycles(float hz, float seconds) {
    return std::max(2, 2 * static_cast<int>(std::lround(hz * seconds / 2)));
}
int SteadyFrames(float hz, float seconds) {
    return Frames(static_cast<float>(SteadyCycles(hz, seconds)) / hz);
}
std::vector<double> SteadyPhase(float hz, float seconds) {
    const int cycles = SteadyCycles(hz, seconds);
    const int n = SteadyFrames(hz, seconds);
    std::vector<double> phase(U(n));
    for (int i = 0; i < n; ++i) phase[U(i)] = static_cast<double>(cycles) * i / n;
    return phase;
}

// A phase curve following hz(t) over `seconds`, its rate scaled a touch so the cycles come out whole and even.
template <class F>
std::vector<double> SweptPhase(F hz, float seconds) {
    const int n = Frames(seconds);
    std::vector<double> phase(U(n));
    double p = 0;
    for (int i = 0; i < n; ++i) {
        phase[U(i)] = p;
        p += hz(At(i)) / SYNTH_RATE;
    }
    const double whole = std::max(2.0, 2.0 * std::round(p / 2.0));
    for (auto& v : phase) v *= whole / p;
    return phase;
}

float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    return std::min(1.f, t / std::max(attack, 1e-4f)) * std::exp(-t * decay);
}

// A short decaying tone with a soft attack (no click at its start).
std::vector<float> Tone(float hz, float seconds, float decay, float second = 0.2f) {
    const int n = Frames(seconds);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        out[U(i)] =
            (std::sin(TAU * hz * t) * (1 - second) + std::sin(TAU * 2 * hz * t) * second) * Env(t, 0.004f, decay);
    }
    FadeEnds(out, 0.004f);
    return out;
}

}  // namespace

float FiringHz(float rpm) {
    return rpm / 30.f;
}

int SynthEngineBandFrames(float rpm) {
    return SteadyFrames(FiringHz(rpm), ENGINE_BAND_SECONDS);
}

std::vector<float> SynthEngineBand(float rpm, bool onThrottle) {
    auto out = EngineVoice(SteadyPhase(FiringHz(rpm), ENGINE_BAND_SECONDS), onThrottle, onThrottle ? 41u : 43u);
    if (!onThrottle) {
        // Overrun crackle: a few soft pops, placed the same every build, each gone before the loop point.
        Noise where(47u);
        const int n = static_cast<int>(out.size());
        for (int k = 0; k < 5; ++k) {
            const int at = static_cast<int>((0.5f + 0.5f * where.Next()) * static_cast<float>(n - Frames(0.05f)));
            Noise pop(53u + static_cast<std::uint32_t>(k));
            for (int i = 0; i < Frames(0.03f) && at + i < n; ++i)
                out[U(at + i)] += 0.5f * pop.Next() * std::exp(-At(i) * 150.f);
        }
    }
    Normalise(out, 0.55f);
    return out;
}

std::vector<float> SynthEngineRev() {
    // Idle, a blip up to about 4500 rpm and back, twice in 2.4 s.
    const float idle = FiringHz(1000), high = FiringHz(4500);
    auto hz = [&](float t) {
        const float u = std::fmod(t, 1.2f);
        const float up = u < 0.25f ? u / 0.25f : std::exp(-(u - 0.25f) * 3.5f);
        return idle + (high - idle) * std::clamp(u < 0.05f ? 0.f : up, 0.f, 1.f);
    };
    auto out = EngineVoice(SweptPhase(hz, 2.4f), true, 61u);
    Normalise(out, 0.55f);
    return out;
}

std::vector<float> SynthExhaust() {
    const int n = Frames(1.f);
    auto out = LoopedNoise(n, 71u, 0.03f);
    const auto grit = LoopedNoise(n, 73u, 0.3f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // A drone and a throb, both whole cycles a loop.
        const float throb = 0.6f + 0.4f * std::sin(TAU * 25.f * t);
        out[U(i)] = (out[U(i)] * 3.f + 0.15f * grit[U(i)]) * throb + 0.3f * std::sin(TAU * 60.f * t);
    }
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthTurboLoop() {
    const int n = Frames(1.f);
    const auto hiss = LoopedNoise(n, 81u, 0.8f);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The compressor's whine with a slow flutter; whole cycles, so the loop closes.
        const float whine = std::sin(TAU * 2600.f * t + 0.8f * std::sin(TAU * 4.f * t));
        const float overtone = std::sin(TAU * 5200.f * t + 1.6f * std::sin(TAU * 4.f * t));
        out[U(i)] = 0.55f * whine + 0.15f * overtone + 0.35f * hiss[U(i)];
    }
    Normalise(out, 0.45f);
    return out;
}

std::vector<float> SynthTurboOff() {
    const int n = Frames(0.45f);
    Noise noise(91u);
    std::vector<float> out(U(n));
    float prev = 0;
    for (int i = 0; i < n; ++i) {
        const float w = noise.Next();
        // Differenced noise: a high, airy blow-off.
        out[U(i)] = (w - prev) * Env(At(i), 0.01f, 7.f);
        prev = w;
    }
    FadeEnds(out, 0.005f);
    Normalise(out, 0.5f);
    return out;
}

std::vector<float> SynthGearShift(bool down) {
    const int n = Frames(0.22f);
    Noise noise(down ? 101u : 103u);
    std::vector<float> out(U(n));
    float lp = 0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        lp += (noise.Next() - lp) * 0.5f;
        // The clunk of the gearbox: a low knock and a short rattle.
        const float knock = std::sin(TAU * (down ? 95.f : 130.f) * t) * Env(t, 0.002f, 40.f);
        const float rattle = lp * Env(t, 0.001f, 90.f);
        // Down-shifts blip the engine: a quick rising tone.
        const float blip = down ? std::sin(TAU * (80.f + 300.f * t) * t) * Env(t - 0.05f, 0.01f, 18.f) * 0.5f : 0.f;
        out[U(i)] = knock + 0.6f * rattle + blip;
    }
    FadeEnds(out, 0.003f);
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthTyreSqueal() {
    const int n = Frames(1.f);
    const auto grain = LoopedNoise(n, 171u, 0.2f);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Rubber on tarmac: a squeal that wavers in pitch and loudness over a bed of soft grit; whole cycles of
        // everything, so the loop closes.
        const float wobble = 0.9f * std::sin(TAU * 6.f * t) + 0.4f * std::sin(TAU * 11.f * t + 1.f);
        const float squeal = std::sin(TAU * 1100.f * t + wobble) + 0.3f * std::sin(TAU * 2200.f * t + 2.f * wobble);
        const float swell = 0.75f + 0.25f * std::sin(TAU * 5.f * t);
        out[U(i)] = squeal * swell * 0.7f + grain[U(i)] * 1.2f;
    }
    Normalise(out, 0.45f);
    return out;
}

std::vector<float> SynthCrashCar() {
    const int n = Frames(0.8f);
    Noise noise(111u);
    std::vector<float> out(U(n));
    float lp = 0;
    const float partials[5] = {523.f, 1231.f, 1873.f, 2671.f, 3407.f};
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        lp += (noise.Next() - lp) * 0.35f;
        float metal = 0;
        for (int k = 0; k < 5; ++k)
            metal += std::sin(TAU * partials[k] * t) * std::exp(-t * (5.f + 3.f * static_cast<float>(k))) / (1.f + k);
        const float thump = std::sin(TAU * (90.f - 40.f * t) * t) * Env(t, 0.002f, 14.f);
        out[U(i)] = lp * Env(t, 0.001f, 9.f) + 0.8f * thump + 0.6f * metal;
    }
    FadeEnds(out, 0.01f);
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthCrashRoadLight() {
    const int n = Frames(0.4f);
    Noise noise(121u);
    std::vector<float> out(U(n));
    float lp = 0, slow = 0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        lp += (noise.Next() - lp) * 0.45f;
        slow += (lp - slow) * 0.12f;
        // A scrape: noise kept to a middle band (no hiss above it, no rumble below), with a grainy tremble.
        const float band = lp - slow;
        const float grain = 0.6f + 0.4f * std::sin(TAU * 37.f * t);
        out[U(i)] = band * grain * Env(t, 0.005f, 8.f) + 0.3f * std::sin(TAU * 140.f * t) * Env(t, 0.002f, 30.f);
    }
    FadeEnds(out, 0.01f);
    Normalise(out, 0.45f);
    return out;
}

int SynthCountBeepsFrames(int count, bool go) {
    return Frames(static_cast<float>(count) + (go ? 0.8f : 0.3f));
}

std::vector<float> SynthCountBeeps(int count, bool go) {
    std::vector<float> out(U(SynthCountBeepsFrames(count, go)), 0.f);
    const auto beep = Tone(660.f, 0.25f, 8.f);
    for (int k = 0; k < count; ++k) MixInto(out, beep, Frames(static_cast<float>(k)), 1.f);
    if (go) MixInto(out, Tone(1320.f, 0.75f, 3.f, 0.3f), Frames(static_cast<float>(count)), 1.f);
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthNitroBurst(float seconds, float rumble) {
    const int n = Frames(seconds);
    Noise noise(131u);
    const auto low = LoopedNoise(n, 133u, 0.02f);
    std::vector<float> out(U(n));
    float lp = 0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        const float u = t / seconds;
        // A whoosh that opens up: the noise's low-pass rises, then the tail dies away.
        const float smoothing = 0.06f + 0.24f * std::min(1.f, u * 3.f);
        lp += (noise.Next() - lp) * smoothing;
        const float env = std::min(1.f, t / 0.06f) * (u < 0.7f ? 1.f - 0.4f * u : 0.72f * (1.f - u) / 0.3f);
        const float boom = std::sin(TAU * 55.f * t) * Env(t, 0.005f, 6.f);
        out[U(i)] = (lp + rumble * 3.f * low[U(i)]) * env + rumble * boom;
    }
    FadeEnds(out, 0.01f);
    Normalise(out, 0.6f);
    return out;
}

int SynthChimeFrames(std::size_t notes, float spacing, float ring) {
    return Frames(spacing * static_cast<float>(notes) + ring);
}

std::vector<float> SynthChime(const std::vector<float>& notesHz, float spacing, float ring) {
    std::vector<float> out(U(SynthChimeFrames(notesHz.size(), spacing, ring)), 0.f);
    for (std::size_t k = 0; k < notesHz.size(); ++k) {
        const int n = Frames(ring);
        std::vector<float> bell(U(n));
        for (int i = 0; i < n; ++i) {
            const float t = At(i);
            const float f = notesHz[k];
            // A bell: the note and two bright, quickly fading partials.
            bell[U(i)] = (std::sin(TAU * f * t) + 0.4f * std::sin(TAU * 2.76f * f * t) * std::exp(-t * 8.f) +
                          0.2f * std::sin(TAU * 5.4f * f * t) * std::exp(-t * 14.f)) *
                         Env(t, 0.003f, 4.f / ring);
        }
        FadeEnds(bell, 0.003f);
        MixInto(out, bell, Frames(spacing * static_cast<float>(k)), 1.f);
    }
    Normalise(out, 0.55f);
    return out;
}

std::vector<float> SynthOut() {
    const int n = Frames(0.8f);
    std::vector<float> out(U(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        // A falling buzzer: two steps down, a little square for bite.
        const float hz = t < 0.3f ? 440.f : 330.f - 60.f * (t - 0.3f);
        phase += hz / SYNTH_RATE;
        const float ph = static_cast<float>(phase - std::floor(phase));
        const float sq = ph < 0.5f ? 1.f : -1.f;
        out[U(i)] = (0.35f * sq + 0.65f * std::sin(TAU * ph)) * Env(t, 0.01f, 2.5f);
    }
    FadeEnds(out, 0.02f);
    Normalise(out, 0.5f);
    return out;
}

std::vector<float> SynthTenSecondsTick() {
    std::vector<float> out(U(Frames(1.f)), 0.f);
    MixInto(out, Tone(1046.5f, 0.18f, 20.f, 0.35f), 0, 1.f);
    Normalise(out, 0.55f);
    return out;
}

std::vector<float> SynthPickUp() {
    const int n = Frames(0.45f);
    std::vector<float> out(U(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        const float hz = 500.f + 2200.f * std::min(1.f, t / 0.2f);
        phase += hz / SYNTH_RATE;
        const float ph = TAU * static_cast<float>(phase - std::floor(phase));
        out[U(i)] = (std::sin(ph) + 0.3f * std::sin(2 * ph)) * Env(t, 0.005f, 7.f);
    }
    FadeEnds(out, 0.005f);
    Normalise(out, 0.5f);
    return out;
}

int SequenceFrames(float bpm, int bars) {
    return Frames(60.f / bpm * 4.f * static_cast<float>(bars));
}

namespace {

// A sequenced loop: `bars` bars of four beats at `bpm`; the callback adds each sample's voices.
template <class F>
std::vector<float> Sequence(float bpm, int bars, F voice) {
    const float beat = 60.f / bpm;
    const int n = SequenceFrames(bpm, bars);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) out[U(i)] = voice(At(i), beat);
    // The tails of the last notes fade into the loop point.
    FadeEnds(out, 0.005f);
    return out;
}

// Evens the loudness of a music loop: a soft saturation that tames the drum peaks, then the loop's level.
void Master(std::vector<float>& out, float peak) {
    Normalise(out, 1.f);
    const float drive = 1.8f, norm = std::tanh(drive);
    for (float& v : out) v = std::tanh(drive * v) / norm;
    Normalise(out, peak);
}

float Saw(double phase) {
    return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
}

}  // namespace

std::vector<float> SynthRaceMusic() {
    // 140 beats a minute in E minor: Em, C, D, Bm, twice; four-on-the-floor, off-beat hats, an eighth-note bass
    // and a saw lead that climbs through each chord.
    const float roots[4] = {82.41f, 65.41f, 73.42f, 61.74f};
    const float thirds[4] = {1.1892f, 1.2599f, 1.2599f, 1.1892f};
    Noise hatNoise(141u);
    std::vector<float> hats(U(Frames(0.05f)));
    for (int i = 0; i < static_cast<int>(hats.size()); ++i) {
        hats[U(i)] = hatNoise.Next() * std::exp(-At(i) * 80.f);
    }
    std::vector<float> snares(U(Frames(0.25f)));
    for (auto& v : snares) v = hatNoise.Next();
    auto out = Sequence(RACE_MUSIC_BPM, MUSIC_BARS, [&](float t, float beat) {
        const int beatIndex = static_cast<int>(t / beat);
        const int bar = (beatIndex / 4) % 4;
        const float beatT = t - static_cast<float>(beatIndex) * beat;
        const float eighth = beat / 2;
        const int eighthIndex = static_cast<int>(t / eighth);
        const float eighthT = t - static_cast<float>(eighthIndex) * eighth;
        const float root = roots[bar];
        const float kick = std::sin(TAU * (50.f + 90.f * std::exp(-beatT * 30.f)) * beatT) * std::exp(-beatT * 9.f);
        float snare = 0;
        if (beatIndex % 2 == 1) {
            const int k = std::min(static_cast<int>(snares.size()) - 1, static_cast<int>(beatT * SYNTH_RATE));
            snare = (0.5f * snares[U(k)] + 0.5f * std::sin(TAU * 190.f * beatT)) * std::exp(-beatT * 18.f);
        }
        float hat = 0;
        if (eighthIndex % 2 == 1) {
            const int k = static_cast<int>(eighthT * SYNTH_RATE);
            if (k < static_cast<int>(hats.size())) hat = hats[U(k)];
        }
        const float bassHz = root * (eighthIndex % 2 == 0 ? 1.f : 2.f);
        const float bass = (0.7f * std::sin(TAU * bassHz * t) + 0.3f * Saw(bassHz * t)) * std::exp(-eighthT * 6.f);
        const float steps[8] = {2.f, 2.f * thirds[bar], 3.f, 4.f, 3.f, 2.f * thirds[bar], 3.f, 4.f * thirds[bar]};
        const float lead = root * 2.f * steps[eighthIndex % 8];
        const float leadV = (0.5f * Saw(lead * t) + 0.5f * std::sin(TAU * lead * t)) * std::exp(-eighthT * 5.f);
        return 0.55f * kick + 0.25f * snare + 0.12f * hat + 0.35f * bass + 0.16f * leadV;
    });
    Master(out, 0.6f);
    return out;
}

std::vector<float> SynthReplayMusic() {
    // 96 beats a minute: soft pads over C, Am, F, G with a slow bass and a brushed hat.
    const float roots[4] = {130.81f, 110.f, 87.31f, 98.f};
    const float thirds[4] = {1.2599f, 1.1892f, 1.2599f, 1.2599f};
    Noise brushNoise(161u);
    std::vector<float> brushes(U(Frames(0.3f)));
    for (auto& v : brushes) v = brushNoise.Next();
    auto out = Sequence(REPLAY_MUSIC_BPM, MUSIC_BARS, [&](float t, float beat) {
        const int beatIndex = static_cast<int>(t / beat);
        const int bar = (beatIndex / 4) % 4;
        const float barT = t - static_cast<float>(beatIndex / 4) * 4.f * beat;
        const float beatT = t - static_cast<float>(beatIndex) * beat;
        const float root = roots[bar];
        // Each chord swells in and fades before the next, so there is no edge between bars.
        const float barLen = 4.f * beat;
        const float swell = std::sin(3.14159265f * std::clamp(barT / barLen, 0.f, 1.f));
        const float pad = (std::sin(TAU * root * 2 * t) + std::sin(TAU * root * 2 * thirds[bar] * t) +
                           std::sin(TAU * root * 3 * t) + 0.5f * std::sin(TAU * root * 4 * 1.0595f * t)) *
                          swell;
        const float bass = std::sin(TAU * root * 0.5f * t) * std::exp(-beatT * 2.f) * (beatIndex % 2 == 0 ? 1.f : 0.5f);
        const int k = std::min(static_cast<int>(brushes.size()) - 1, static_cast<int>(beatT * SYNTH_RATE));
        const float brush = beatIndex % 2 == 1 ? brushes[U(k)] * std::exp(-beatT * 25.f) : 0.f;
        return 0.16f * pad + 0.5f * bass + 0.05f * brush;
    });
    Master(out, 0.55f);
    return out;
}

std::vector<float> SynthAmbience() {
    // Wind over the track and a far-away crowd, swelling slowly; four seconds that loop.
    const int n = Frames(4.f);
    auto wind = LoopedNoise(n, 151u, 0.015f);
    const auto crowd = LoopedNoise(n, 153u, 0.2f);
    const auto crowdLow = LoopedNoise(n, 155u, 0.05f);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float swell = 0.7f + 0.3f * std::sin(TAU * t);
        out[U(i)] = 4.f * wind[U(i)] * swell + (crowd[U(i)] - crowdLow[U(i)]) * (0.8f + 0.2f * std::sin(TAU * 2 * t));
    }
    Normalise(out, 0.45f);
    return out;
}

}  // namespace assets
