#include "assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/RaceSoundSynth.h"
#include "assets/SynthTools.h"

namespace assets {
using namespace synth;

namespace synth {

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * SYNTH_RATE));
}

std::vector<float> LoopedNoise(int n, std::uint32_t seed, float smoothing) {
    Noise noise(seed);
    std::vector<float> raw(static_cast<std::size_t>(n) * 2);
    float lp = 0;
    for (auto& s : raw) {
        lp += (noise.Next() - lp) * smoothing;
        s = lp;
    }
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // The first sample is raw[n], which follows raw[n - 1], the last one: the seam is a step like any other.
        out[static_cast<std::size_t>(i)] =
            raw[static_cast<std::size_t>(i + n)] * (1 - t) + raw[static_cast<std::size_t>(i)] * t;
    }
    return out;
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

void FadeEnds(std::vector<float>& s, float seconds) {
    const int n = static_cast<int>(s.size());
    const int fade = std::min(n / 2, std::max(1, Frames(seconds)));
    for (int i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        s[static_cast<std::size_t>(i)] *= k;
        s[static_cast<std::size_t>(n - 1 - i)] *= k;
    }
}

void MixInto(std::vector<float>& into, const std::vector<float>& add, int at, float gain) {
    for (std::size_t i = 0; i < add.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(at) + i;
        if (j >= into.size()) break;
        into[j] += add[i] * gain;
    }
}

}  // namespace synth

std::vector<float> SynthEngine(float firingHz, float seconds) {
    // A whole number of firing cycles, so the loop closes exactly.
    const int cycles = std::max(1, static_cast<int>(std::lround(firingHz * seconds)));
    const int n = Frames(static_cast<float>(cycles) / firingHz);
    std::vector<float> out(static_cast<std::size_t>(n));
    const auto rumble = LoopedNoise(n, 7u, 0.05f);
    for (int i = 0; i < n; ++i) {
        const float phase = TAU * static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(n);
        float v = 0.55f * std::sin(phase) + 0.3f * std::sin(2 * phase + 0.5f) + 0.18f * std::sin(3 * phase + 1.1f) +
                  0.1f * std::sin(0.5f * phase);
        // Combustion pulses: a sharp bump once a cycle.
        const float pulse = std::pow(0.5f + 0.5f * std::cos(phase), 8.f);
        v += 0.35f * pulse + 0.25f * rumble[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(i)] = std::tanh(v * 1.4f);
    }
    Normalise(out, 0.8f);
    return out;
}

std::vector<float> SynthNitro(float seconds) {
    const int n = Frames(seconds);
    auto out = LoopedNoise(n, 11u, 0.35f);
    const auto hiss = LoopedNoise(n, 13u, 0.9f);
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] =
            out[static_cast<std::size_t>(i)] * 0.7f + hiss[static_cast<std::size_t>(i)] * 0.3f;
    Normalise(out, 0.7f);
    return out;
}

std::vector<float> SynthCrash() {
    const int n = Frames(0.9f);
    Noise noise(21u);
    std::vector<float> out(static_cast<std::size_t>(n));
    float lp = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        lp += (noise.Next() - lp) * 0.4f;
        const float thump = std::sin(TAU * (60.f - 30.f * t) * t) * std::exp(-t * 9.f);
        const float metal = std::sin(TAU * 1800.f * t) * std::sin(TAU * 2630.f * t) * std::exp(-t * 6.f) * 0.3f;
        out[static_cast<std::size_t>(i)] = lp * std::exp(-t * 5.f) + thump + metal;
    }
    Normalise(out, 0.95f);
    return out;
}

std::vector<float> SynthSkid(float seconds) {
    const int n = Frames(seconds);
    auto out = LoopedNoise(n, 31u, 0.6f);
    // The squeal: a tone whose cycle count per loop is whole, wobbling a little in loudness.
    const int cycles = static_cast<int>(std::lround(900.f * seconds));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float tone = std::sin(TAU * static_cast<float>(cycles) * t) * (0.6f + 0.4f * std::sin(TAU * 3 * t));
        out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i)] * 0.5f + tone * 0.5f;
    }
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthClick() {
    const int n = Frames(0.03f);
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        out[static_cast<std::size_t>(i)] = std::sin(TAU * 2200.f * t) * std::exp(-t * 220.f);
    }
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> SynthBeep(float hz, float seconds) {
    const int n = Frames(seconds);
    std::vector<float> out(static_cast<std::size_t>(n));
    const int fade = std::max(1, Frames(0.01f));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        const float env = std::min({1.f, static_cast<float>(i) / fade, static_cast<float>(n - 1 - i) / fade});
        out[static_cast<std::size_t>(i)] =
            (std::sin(TAU * hz * t) * 0.8f + std::sin(TAU * 2 * hz * t) * 0.2f) * env * 0.6f;
    }
    return out;
}

std::vector<float> SynthMusic() {
    // Four bars at 120 beats a minute over A minor, F, C, G: bass on the beat, an arpeggio in eighths.
    constexpr float BEAT = 0.5f;
    const float roots[4] = {110.f, 87.31f, 130.81f, 98.f};
    const float third[4] = {1.1892f, 1.2599f, 1.2599f, 1.2599f};  // minor third for A, major for the rest
    const int n = Frames(BEAT * 16);
    std::vector<float> out(static_cast<std::size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        const int bar = std::min(3, static_cast<int>(t / (BEAT * 4)));
        const float beatT = std::fmod(t, BEAT);
        const float eighthT = std::fmod(t, BEAT / 2);
        const int eighth = static_cast<int>(t / (BEAT / 2)) % 8;
        const float root = roots[bar];
        const float bass = std::sin(TAU * root * t) * std::exp(-beatT * 4.f) * 0.5f;
        const float steps[4] = {1.f, third[bar], 1.4983f, 2.f};
        const float note = root * 2.f * steps[eighth % 4];
        const float ph = std::fmod(note * t, 1.f);
        const float square = (ph < 0.5f ? 1.f : -1.f) * 0.12f + std::sin(TAU * note * t) * 0.15f;
        const float lead = square * std::exp(-eighthT * 9.f);
        const float hat = (eighth % 2 == 1) ? std::sin(TAU * 7000.f * t) * std::exp(-eighthT * 60.f) * 0.05f : 0.f;
        out[static_cast<std::size_t>(i)] = bass + lead + hat;
    }
    // Fade the last few milliseconds into the first so the loop point is silent of clicks.
    const int fade = Frames(0.005f);
    for (int i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / fade;
        out[static_cast<std::size_t>(n - 1 - i)] *= k;
        out[static_cast<std::size_t>(i)] *= k;
    }
    Normalise(out, 0.7f);
    return out;
}

GameSounds::GameSounds() {
    auto add = [this](const char* name, const std::vector<float>& s) {
        clips.push_back(engine::AudioClip::FromFloats(name, s, SYNTH_RATE));
    };
    add(SOUND_ENGINE_IDLE, SynthEngine(28.f, 0.5f));
    add(SOUND_ENGINE_LOW, SynthEngine(55.f, 0.5f));
    add(SOUND_ENGINE_MID, SynthEngine(90.f, 0.5f));
    add(SOUND_ENGINE_HIGH, SynthEngine(140.f, 0.5f));
    add(SOUND_NITRO, SynthNitro(1.f));
    add(SOUND_CRASH, SynthCrash());
    add(SOUND_SKID, SynthSkid(1.f));
    add(SOUND_CLICK, SynthClick());
    add(SOUND_BEEP, SynthBeep(660.f, 0.25f));
    add(SOUND_BEEP_GO, SynthBeep(1320.f, 0.6f));
    add(SOUND_MUSIC, SynthMusic());

    add(SOUND_ENGINE_IDLE_1000, SynthEngineBand(1000.f, false));
    add(SOUND_ENGINE_EXHAUST, SynthExhaust());
    add(SOUND_ENGINE_ON_3000, SynthEngineBand(3000.f, true));
    add(SOUND_ENGINE_ON_4000, SynthEngineBand(4000.f, true));
    add(SOUND_ENGINE_ON_5000, SynthEngineBand(5000.f, true));
    add(SOUND_ENGINE_ON_7000, SynthEngineBand(7000.f, true));
    add(SOUND_ENGINE_OFF_3000, SynthEngineBand(3000.f, false));
    add(SOUND_ENGINE_OFF_5000, SynthEngineBand(5000.f, false));
    add(SOUND_ENGINE_OFF_8000, SynthEngineBand(8000.f, false));
    add(SOUND_GEAR_SHIFT, SynthGearShift(false));
    add(SOUND_GEAR_SHIFT_DOWN, SynthGearShift(true));
    add(SOUND_TURBO_LOOP, SynthTurboLoop());
    add(SOUND_TURBO_OFF, SynthTurboOff());
    add(SOUND_ENGINE_REV, SynthEngineRev());

    add(SOUND_TYRE_SQUEAL, SynthTyreSqueal());
    add(SOUND_CRASH_CAR, SynthCrashCar());
    add(SOUND_CRASH_ROAD_LIGHT, SynthCrashRoadLight());
    {
        // The wall crash, a little under the full-scale menu one, so it sits in the race's mix.
        auto heavy = SynthCrash();
        Normalise(heavy, 0.65f);
        add(SOUND_CRASH_ROAD_HEAVY, heavy);
    }
    add(SOUND_READY_GO, SynthCountBeeps(3, true));
    add(SOUND_NITRO_PICKED, SynthNitroBurst(2.5f, 0.3f));
    add(SOUND_NITRO_STOCK, SynthNitroBurst(3.5f, 1.f));
    add(SOUND_PERFECT, SynthChime({1318.5f, 1975.5f}, 0.12f, 0.8f));
    add(SOUND_OUT, SynthOut());
    add(SOUND_TEN_SECONDS, SynthTenSecondsTick());
    add(SOUND_RESUME, SynthCountBeeps(3, false));
    add(SOUND_ADD_TIME, SynthChime({1046.5f, 1318.5f, 1568.f}, 0.07f, 0.5f));
    add(SOUND_EAT_NITRO, SynthPickUp());

    add(SOUND_RACE_MUSIC, SynthRaceMusic());
    add(SOUND_REPLAY_MUSIC, SynthReplayMusic());
    add(SOUND_TRACK_AMBIENCE, SynthAmbience());
}

const GameSounds& GameSounds::Get() {
    static const GameSounds sounds;
    return sounds;
}

std::shared_ptr<engine::AudioClip> GameSounds::Find(const std::string& name) const {
    for (const auto& c : clips)
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace assets
