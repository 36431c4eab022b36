/*
 * Computes the game's sounds as float samples and packs them into named clips. The small tools in
 * synth (frame counts, looped noise, levels, fades, mixing) serve the generators, which return
 * plain vectors at SYNTH_RATE. GameSounds pairs a clip name with a frame count and a generator in
 * one table, then either runs the generator or makes a silent clip of that many frames. The count
 * and the generator in a row must agree, so a change to a sound's length has to be made in both.
 * Get holds the finished sets and Find searches one by name.
 */
#include "assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "assets/MenuSoundSynth.h"
#include "assets/RaceSoundSynth.h"
#include "assets/SynthTools.h"
#include "engine/core/Application.h"

namespace assets {
using namespace synth;

namespace synth {

int Frames(float seconds) {
    // Rounds to the nearest sample instead of cutting off: 0.25 s is 5512.5 samples and gives
    // 5513. Lengths in the clip table and in the generators both come through here, so they round
    // the same way.
    return static_cast<int>(std::lround(seconds * SYNTH_RATE));
}

std::vector<float> LoopedNoise(int n, std::uint32_t seed, float smoothing) {
    Noise noise(seed);
    // Twice the clip's length, because each output sample blends two raw ones that lie n apart.
    std::vector<float> raw(static_cast<std::size_t>(n) * 2);
    float lp = 0;
    for (auto& s : raw) {
        // The filter starts from zero, so the first raw samples are still settling; they get a
        // weight near 0 in the blend below, which hides that.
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
    // An empty or wholly silent clip has no peak to scale from and is left as it is, which also
    // avoids dividing by zero.
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

void FadeEnds(std::vector<float>& s, float seconds) {
    const int n = static_cast<int>(s.size());
    // At least one sample, but no more than half the clip, so the two ramps cannot overlap and
    // scale the same sample twice. Clips of zero or one sample get no fade.
    const int fade = std::min(n / 2, std::max(1, Frames(seconds)));
    for (int i = 0; i < fade; ++i) {
        // k is 0 at i = 0, so the very first and very last samples become exactly zero.
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        s[static_cast<std::size_t>(i)] *= k;
        s[static_cast<std::size_t>(n - 1 - i)] *= k;
    }
}

void MixInto(std::vector<float>& into, const std::vector<float>& add, int at, float gain) {
    for (std::size_t i = 0; i < add.size(); ++i) {
        // The target keeps its size. A negative start turns into a huge unsigned index and ends
        // the loop at once, so nothing is mixed.
        const std::size_t j = static_cast<std::size_t>(at) + i;
        if (j >= into.size()) break;
        into[j] += add[i] * gain;
    }
}

}  // namespace synth

namespace {
// A whole number of firing cycles, so the loop closes exactly.
int EngineCycles(float firingHz, float seconds) {
    // 55 Hz over 0.5 s asks for 27.5 cycles and gets 28. The floor of one keeps a very low pitch
    // or a very short clip from having no samples.
    return std::max(1, static_cast<int>(std::lround(firingHz * seconds)));
}
}  // namespace

int SynthEngineFrames(float firingHz, float seconds) {
    // The length follows the whole cycles, not the seconds asked for: 28 cycles at 55 Hz last
    // 0.509 s, which is 11225 samples. firingHz is a divisor and must be above zero.
    return Frames(static_cast<float>(EngineCycles(firingHz, seconds)) / firingHz);
}

std::vector<float> SynthEngine(float firingHz, float seconds) {
    const int cycles = EngineCycles(firingHz, seconds);
    const int n = SynthEngineFrames(firingHz, seconds);
    std::vector<float> out(static_cast<std::size_t>(n));
    const auto rumble = LoopedNoise(n, 7u, 0.05f);
    for (int i = 0; i < n; ++i) {
        // Phase is taken from the position in the clip, not from time, so the cycles fit the n
        // samples even though n was rounded.
        const float phase = TAU * static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(n);
        float v = 0.55f * std::sin(phase) + 0.3f * std::sin(2 * phase + 0.5f) + 0.18f * std::sin(3 * phase + 1.1f) +
                  0.1f * std::sin(0.5f * phase);
        // Combustion pulses: a sharp bump once a cycle.
        const float pulse = std::pow(0.5f + 0.5f * std::cos(phase), 8.f);
        // The eighth power makes the pulse narrow: it is 1 at the start of a cycle and already
        // about 0.004 a quarter cycle later.
        v += 0.35f * pulse + 0.25f * rumble[static_cast<std::size_t>(i)];
        // tanh bends the sum smoothly below 1, so peaks are rounded off instead of clipped.
        out[static_cast<std::size_t>(i)] = std::tanh(v * 1.4f);
    }
    Normalise(out, 0.8f);
    return out;
}

std::vector<float> SynthNitro(float seconds) {
    const int n = Frames(seconds);
    // Two noises of the same length n but different seeds, one duller and one brighter. Both close
    // at the same sample, so their mix loops too.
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
        // The pitch falls while it sounds: the phase (60 - 30t)t has a slope of 60 - 60t, so it
        // starts at 60 Hz and is at 30 Hz after half a second, when the decay has left about 1% of
        // it.
        const float thump = std::sin(TAU * (60.f - 30.f * t) * t) * std::exp(-t * 9.f);
        // Multiplying the two sines gives tones at their difference and sum, 830 and 4430 Hz,
        // which are not harmonics of one note and so ring like metal.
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
        // Here t is the fraction of the loop, 0 to 1, not seconds. The three loudness waves per
        // loop therefore close at the seam as the tone does, and swing its gain between 0.2 and 1.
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
        // The decay alone brings the click to about 0.1% by its end at 30 ms, so it needs no fade.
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
        // Rises from 0 to 1 over about 10 ms, holds, and falls to 0 on the last sample. A beep
        // shorter than two fades does not reach full level.
        const float env = std::min({1.f, static_cast<float>(i) / fade, static_cast<float>(n - 1 - i) / fade});
        // The weights 0.8 and 0.2 add up to 1, so the result stays within 0.6 without a Normalise.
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
    // Sixteen beats of half a second make 8 s, or 176400 samples. The clip table repeats this sum
    // as 0.5 * 16, so a new tempo or length must be changed there as well.
    const int n = Frames(BEAT * 16);
    std::vector<float> out(static_cast<std::size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SYNTH_RATE;
        // The cap keeps the index inside the four-entry tables should t round up to the end of the
        // last bar.
        const int bar = std::min(3, static_cast<int>(t / (BEAT * 4)));
        const float beatT = std::fmod(t, BEAT);
        const float eighthT = std::fmod(t, BEAT / 2);
        const int eighth = static_cast<int>(t / (BEAT / 2)) % 8;
        const float root = roots[bar];
        const float bass = std::sin(TAU * root * t) * std::exp(-beatT * 4.f) * 0.5f;
        // Root, third, fifth and octave as frequency ratios. In the first bar the root of 110 Hz,
        // doubled for the lead, gives about 220, 262, 330 and 440 Hz, played twice a bar.
        const float steps[4] = {1.f, third[bar], 1.4983f, 2.f};
        const float note = root * 2.f * steps[eighth % 4];
        const float ph = std::fmod(note * t, 1.f);
        const float square = (ph < 0.5f ? 1.f : -1.f) * 0.12f + std::sin(TAU * note * t) * 0.15f;
        // eighthT returns to zero at each eighth, so the envelope strikes every note afresh; the
        // bass does the same on the beat.
        const float lead = square * std::exp(-eighthT * 9.f);
        // Only odd eighths tick, which puts the hat between the beats.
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

GameSounds::GameSounds(bool heard) {
    // Each clip: its name, its length in samples worked out from its recipe, and the recipe. A game nobody hears
    // keeps only the lengths (sound timing, such as a clip's end, still holds).
    struct Recipe {
        const char* name;
        // Must equal the size of the vector make returns, or a silent clip would end at another
        // time than the real one.
        int frames;
        // Held as a function so that building the table synthesises nothing.
        std::function<std::vector<float>()> make;
    };
    auto heavyCrash = [] {
        // The wall crash, a little under the full-scale menu one, so it sits in the race's mix.
        auto heavy = SynthCrash();
        // SynthCrash has already set its peak to 0.95; scaling again changes only the level, so
        // the length in the table still holds.
        Normalise(heavy, 0.65f);
        return heavy;
    };
    const Recipe recipes[] = {
        {SOUND_ENGINE_IDLE, SynthEngineFrames(28.f, 0.5f), [] { return SynthEngine(28.f, 0.5f); }},
        {SOUND_ENGINE_LOW, SynthEngineFrames(55.f, 0.5f), [] { return SynthEngine(55.f, 0.5f); }},
        {SOUND_ENGINE_MID, SynthEngineFrames(90.f, 0.5f), [] { return SynthEngine(90.f, 0.5f); }},
        {SOUND_ENGINE_HIGH, SynthEngineFrames(140.f, 0.5f), [] { return SynthEngine(140.f, 0.5f); }},
        {SOUND_NITRO, Frames(1.f), [] { return SynthNitro(1.f); }},
        {SOUND_CRASH, Frames(0.9f), SynthCrash},
        {SOUND_SKID, Frames(1.f), [] { return SynthSkid(1.f); }},
        {SOUND_CLICK, Frames(0.03f), SynthClick},
        {SOUND_BEEP, Frames(0.25f), [] { return SynthBeep(660.f, 0.25f); }},
        {SOUND_BEEP_GO, Frames(0.6f), [] { return SynthBeep(1320.f, 0.6f); }},
        {SOUND_MUSIC, Frames(0.5f * 16), SynthMusic},

        {SOUND_ENGINE_IDLE_1000, SynthEngineBandFrames(1000.f), [] { return SynthEngineBand(1000.f, false); }},
        {SOUND_ENGINE_EXHAUST, Frames(1.f), SynthExhaust},
        {SOUND_ENGINE_ON_3000, SynthEngineBandFrames(3000.f), [] { return SynthEngineBand(3000.f, true); }},
        {SOUND_ENGINE_ON_4000, SynthEngineBandFrames(4000.f), [] { return SynthEngineBand(4000.f, true); }},
        {SOUND_ENGINE_ON_5000, SynthEngineBandFrames(5000.f), [] { return SynthEngineBand(5000.f, true); }},
        {SOUND_ENGINE_ON_7000, SynthEngineBandFrames(7000.f), [] { return SynthEngineBand(7000.f, true); }},
        {SOUND_ENGINE_OFF_3000, SynthEngineBandFrames(3000.f), [] { return SynthEngineBand(3000.f, false); }},
        {SOUND_ENGINE_OFF_5000, SynthEngineBandFrames(5000.f), [] { return SynthEngineBand(5000.f, false); }},
        {SOUND_ENGINE_OFF_8000, SynthEngineBandFrames(8000.f), [] { return SynthEngineBand(8000.f, false); }},
        {SOUND_GEAR_SHIFT, Frames(0.22f), [] { return SynthGearShift(false); }},
        {SOUND_GEAR_SHIFT_DOWN, Frames(0.22f), [] { return SynthGearShift(true); }},
        {SOUND_TURBO_LOOP, Frames(1.f), SynthTurboLoop},
        {SOUND_TURBO_OFF, Frames(0.45f), SynthTurboOff},
        {SOUND_ENGINE_REV, Frames(2.4f), SynthEngineRev},

        {SOUND_TYRE_SQUEAL, Frames(1.f), SynthTyreSqueal},
        {SOUND_CRASH_CAR, Frames(0.8f), SynthCrashCar},
        {SOUND_CRASH_ROAD_LIGHT, Frames(0.4f), SynthCrashRoadLight},
        {SOUND_CRASH_ROAD_HEAVY, Frames(0.9f), heavyCrash},
        {SOUND_READY_GO, SynthCountBeepsFrames(3, true), [] { return SynthCountBeeps(3, true); }},
        {SOUND_NITRO_PICKED, Frames(2.5f), [] { return SynthNitroBurst(2.5f, 0.3f); }},
        {SOUND_NITRO_STOCK, Frames(3.5f), [] { return SynthNitroBurst(3.5f, 1.f); }},
        {SOUND_PERFECT, SynthChimeFrames(2, 0.12f, 0.8f),
         [] {
             // The 2 in the length goes with these two notes; adding a note means changing both.
             return SynthChime({1318.5f, 1975.5f}, 0.12f, 0.8f);
         }},
        {SOUND_OUT, Frames(0.8f), SynthOut},
        {SOUND_TEN_SECONDS, Frames(1.f), SynthTenSecondsTick},
        {SOUND_RESUME, SynthCountBeepsFrames(3, false), [] { return SynthCountBeeps(3, false); }},
        {SOUND_ADD_TIME, SynthChimeFrames(3, 0.07f, 0.5f),
         [] {
             return SynthChime({1046.5f, 1318.5f, 1568.f}, 0.07f, 0.5f);
         }},
        {SOUND_EAT_NITRO, Frames(0.45f), SynthPickUp},

        {SOUND_RACE_MUSIC, SequenceFrames(RACE_MUSIC_BPM, MUSIC_BARS), SynthRaceMusic},
        {SOUND_REPLAY_MUSIC, SequenceFrames(REPLAY_MUSIC_BPM, MUSIC_BARS), SynthReplayMusic},
        {SOUND_TRACK_AMBIENCE, Frames(4.f), SynthAmbience},

        {SOUND_MENU_CONTINUE, Frames(MENU_CONTINUE_SECONDS), SynthMenuContinue},
        {SOUND_MENU_LOADING, Frames(MENU_LOADING_SECONDS), SynthMenuLoading},
        {SOUND_MENU_OBTAIN, Frames(MENU_OBTAIN_SECONDS), SynthMenuObtain},
        {SOUND_DRAWER_IN, Frames(DRAWER_SECONDS), [] { return SynthDrawer(true); }},
        {SOUND_DRAWER_OUT, Frames(DRAWER_SECONDS), [] { return SynthDrawer(false); }},
        {SOUND_BUY_SUCCESS, Frames(BUY_SUCCESS_SECONDS), SynthBuySuccess},
        {SOUND_MENU_UPGRADE, Frames(MENU_UPGRADE_SECONDS), SynthMenuUpgrade},
        {SOUND_CHANGE_PAINT, Frames(CHANGE_PAINT_SECONDS), SynthChangePaint},
        {SOUND_MENU_SWITCH, Frames(MENU_SWITCH_SECONDS), SynthMenuSwitch},
        {SOUND_SPLASH, Frames(SPLASH_SECONDS), SynthSplash},
    };
    for (const Recipe& r : recipes) {
        // Only the chosen side of the conditional runs, so make is not called for an unheard game.
        clips.push_back(heard ? engine::AudioClip::FromFloats(r.name, r.make(), SYNTH_RATE)
                              : engine::AudioClip::Silent(r.name, r.frames, SYNTH_RATE));
    }
}

const GameSounds& GameSounds::Get() {
    // Each kind is made on first need, so a process that is heard after being unseen (tests) gets real sounds.
    if (engine::Application::isUnseen()) {
        // A local static is built once, on the first call that reaches it. Both sets can exist in
        // one process, and a reference taken while unseen keeps pointing at the silent set.
        static const GameSounds silent(false);
        return silent;
    }
    static const GameSounds sounds(true);
    return sounds;
}

std::shared_ptr<engine::AudioClip> GameSounds::Find(const std::string& name) const {
    // A linear search with an exact, case-sensitive match; the first clip of that name wins. The
    // caller shares ownership of it.
    for (const auto& c : clips)
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace assets
