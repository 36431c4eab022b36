#include "assets/MenuSoundSynth.h"

#include <cmath>
#include <cstdint>

#include "assets/SoundSynth.h"
#include "assets/SynthTools.h"

namespace assets {
using namespace synth;

namespace {

// A struck note: a sine with two softer overtones, a few milliseconds of attack and an exponential ring-out.
void Bell(std::vector<float>& into, float hz, float at, float ring, float gain) {
    const int start = Frames(at);
    const int attack = Frames(0.004f);
    for (int i = 0; start + i < static_cast<int>(into.size()); ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        const float rise = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.f;
        const float tone = std::sin(TAU * hz * t) + 0.35f * std::sin(TAU * hz * 2.f * t) +
                           0.12f * std::sin(TAU * hz * 3.01f * t) * std::exp(-t * 18.f);
        into[static_cast<std::size_t>(start + i)] += tone * rise * std::exp(-t / ring) * gain;
    }
}

// Band-limited noise whose brightness follows `bright(k)` (0..1 of the way through), shaped by `level(k)`.
template <typename Bright, typename Level>
std::vector<float> ShapedNoise(float seconds, std::uint32_t seed, Bright bright, Level level) {
    const int n = Frames(seconds);
    std::vector<float> out(static_cast<std::size_t>(n));
    Noise noise(seed);
    float lp = 0, lp2 = 0;
    for (int i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        const float a = 0.02f + 0.5f * bright(k);
        lp += (noise.Next() - lp) * a;
        lp2 += (lp - lp2) * a;
        // The difference of two low-passes is a band around the cut-off: a breath, not a hiss.
        out[static_cast<std::size_t>(i)] = (lp - lp2) * level(k);
    }
    return out;
}

std::vector<float> Finish(std::vector<float> s, float peak) {
    FadeEnds(s, 0.003f);
    Normalise(s, peak);
    return s;
}

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(Frames(seconds)), 0.f);
}

}  // namespace

std::vector<float> SynthMenuContinue() {
    // Two quick rising notes, a fifth apart: "go".
    auto s = Silence(MENU_CONTINUE_SECONDS);
    Bell(s, 659.25f, 0.f, 0.06f, 0.8f);
    Bell(s, 987.77f, 0.07f, 0.09f, 1.f);
    return Finish(std::move(s), 0.7f);
}

std::vector<float> SynthSplash() {
    // The game's mark: an engine's short rev under three rising bells and a held chord, done in under two seconds.
    auto s = Silence(SPLASH_SECONDS);
    const int rev = Frames(0.55f);
    float phase = 0;
    for (int i = 0; i < rev; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(rev);
        const float hz = 70.f + 110.f * std::sin(3.14159265f * 0.5f * k);
        phase += TAU * hz / SYNTH_RATE;
        const float buzz = std::sin(phase) + 0.5f * std::sin(2.f * phase) + 0.25f * std::sin(3.f * phase);
        s[static_cast<std::size_t>(i)] += 0.35f * buzz * std::sin(3.14159265f * k);
    }
    Bell(s, 523.25f, 0.35f, 0.18f, 0.7f);
    Bell(s, 659.25f, 0.5f, 0.2f, 0.8f);
    Bell(s, 783.99f, 0.65f, 0.5f, 0.9f);
    Bell(s, 1046.5f, 0.65f, 0.45f, 0.5f);
    return Finish(std::move(s), 0.6f);
}

std::vector<float> SynthMenuLoading() {
    // A soft major chord swelling in and settling: the game waking up.
    const int n = Frames(MENU_LOADING_SECONDS);
    std::vector<float> s(static_cast<std::size_t>(n));
    const float notes[] = {261.63f, 329.63f, 392.f, 523.25f};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        const float k = static_cast<float>(i) / static_cast<float>(n);
        const float envelope = std::sin(3.14159265f * std::pow(k, 0.6f));
        float v = 0;
        for (int j = 0; j < 4; ++j) v += std::sin(TAU * notes[j] * (1.f + 0.002f * j) * t) * (1.f - 0.15f * j);
        s[static_cast<std::size_t>(i)] = v * envelope;
    }
    return Finish(std::move(s), 0.55f);
}

std::vector<float> SynthMenuObtain() {
    // Three ascending bell notes and a shimmer on top: coins in hand.
    auto s = Silence(MENU_OBTAIN_SECONDS);
    Bell(s, 1046.5f, 0.f, 0.12f, 0.8f);
    Bell(s, 1318.5f, 0.08f, 0.12f, 0.85f);
    Bell(s, 1568.f, 0.16f, 0.25f, 1.f);
    Bell(s, 2093.f, 0.24f, 0.3f, 0.35f);
    return Finish(std::move(s), 0.7f);
}

std::vector<float> SynthDrawer(bool opening) {
    auto s = ShapedNoise(
        DRAWER_SECONDS, opening ? 0x5eed1u : 0x5eed2u, [opening](float k) { return opening ? k : 1.f - k; },
        [](float k) { return std::sin(3.14159265f * k); });
    return Finish(std::move(s), 0.5f);
}

std::vector<float> SynthBuySuccess() {
    // A short rattle of the drawer, then the ring.
    auto s = ShapedNoise(
        BUY_SUCCESS_SECONDS, 0xca5401u, [](float) { return 0.8f; },
        [](float k) { return k < 0.08f ? 1.f - k / 0.08f : 0.f; });
    for (float& v : s) v *= 0.5f;
    Bell(s, 1760.f, 0.05f, 0.18f, 0.9f);
    Bell(s, 2637.f, 0.09f, 0.25f, 1.f);
    return Finish(std::move(s), 0.7f);
}

std::vector<float> SynthMenuUpgrade() {
    // A rising sweep under a bright landing note: more power.
    const int n = Frames(MENU_UPGRADE_SECONDS);
    std::vector<float> s(static_cast<std::size_t>(n));
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        const float hz = 220.f * std::pow(2.f, 2.f * std::min(1.f, k / 0.55f));
        phase += hz / SYNTH_RATE;
        const float sweep = std::sin(TAU * phase) + 0.3f * std::sin(TAU * 2.f * phase);
        const float level = k < 0.55f ? k / 0.55f : std::exp(-(k - 0.55f) * 12.f);
        s[static_cast<std::size_t>(i)] = sweep * level * 0.45f;
    }
    Bell(s, 1760.f, MENU_UPGRADE_SECONDS * 0.55f, 0.12f, 0.9f);
    return Finish(std::move(s), 0.7f);
}

std::vector<float> SynthChangePaint() {
    // A short spray of bright noise with a tick where the nozzle opens.
    auto s = ShapedNoise(
        CHANGE_PAINT_SECONDS, 0xc0102u, [](float) { return 1.f; },
        [](float k) { return std::sin(3.14159265f * std::sqrt(k)) * (1.f - k); });
    Bell(s, 2349.f, 0.f, 0.015f, 0.6f);
    return Finish(std::move(s), 0.5f);
}

std::vector<float> SynthMenuSwitch() {
    // Two dry ticks, down and up: a lever thrown.
    auto s = Silence(MENU_SWITCH_SECONDS);
    Bell(s, 1400.f, 0.f, 0.012f, 1.f);
    Bell(s, 1900.f, 0.06f, 0.012f, 0.9f);
    return Finish(std::move(s), 0.6f);
}

}  // namespace assets
