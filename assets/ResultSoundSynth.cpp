/*
 * Builds the result screen's short sounds from sums of sine waves and hands them out as cached
 * audio clips. Three of them are tables of timed notes: each note is rendered on its own, mixed
 * into one buffer at its start time and levelled at the end. The star ping is computed sample by
 * sample instead. ResultSound looks a name up, takes its length from ResultSoundFrames and then
 * makes either real samples or a silent clip of that length, so both follow the same tables and
 * constants.
 */
#include "assets/ResultSoundSynth.h"

#include <cmath>
#include <map>

#include "assets/SoundSynth.h"
#include "assets/SynthTools.h"
#include "engine/core/Application.h"

namespace assets {
using namespace synth;

namespace {

std::size_t U(int i) {
    return static_cast<std::size_t>(i);
}

float At(int i) {
    return static_cast<float>(i) / static_cast<float>(SYNTH_RATE);
}

// One plucked, brassy note: a few harmonics with a quick attack and an exponential fall; `bright` lifts the
// upper ones.
std::vector<float> Note(float hz, float seconds, float bright, float decay) {
    const int n = Frames(seconds);
    std::vector<float> out(U(n));
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        float v = 0.f;
        // Harmonic k is weighted 1 / k^(2.2 - bright). With the win's 0.9 the second harmonic has
        // about 0.41 of the first's strength, with the loss's 0.2 exactly a quarter.
        for (int k = 1; k <= 5; ++k)
            v += std::sin(TAU * hz * static_cast<float>(k) * t) / std::pow(static_cast<float>(k), 2.2f - bright);
        const float attack = std::min(1.f, t / 0.008f);
        out[U(i)] = v * attack * std::exp(-t * decay);
    }
    FadeEnds(out, 0.004f);
    return out;
}

struct Step {
    float hz;
    float at;      // seconds from the start
    float length;  // seconds the note rings
    float gain;
};

// C and G together, then the C above them 0.09 s later while both still ring.
constexpr Step kShow[] = {{523.25f, 0.f, 0.35f, 0.6f}, {783.99f, 0.f, 0.35f, 0.4f}, {1046.5f, 0.09f, 0.5f, 0.5f}};
// C, E, G, then C and E together held: a short major rise.
constexpr Step kWin[] = {{523.25f, 0.f, 0.25f, 0.7f},  {659.25f, 0.14f, 0.25f, 0.7f}, {783.99f, 0.28f, 0.3f, 0.7f},
                         {1046.5f, 0.44f, 0.9f, 0.8f}, {1318.5f, 0.44f, 0.9f, 0.5f},  {523.25f, 0.44f, 0.9f, 0.4f}};
// G, F sharp, F, then a low E held: the falling phrase of a near miss.
constexpr Step kLose[] = {
    {392.f, 0.f, 0.3f, 0.7f}, {369.99f, 0.22f, 0.3f, 0.7f}, {349.23f, 0.44f, 0.3f, 0.7f}, {329.63f, 0.66f, 0.9f, 0.8f}};

template <std::size_t N>
float Length(const Step (&steps)[N]) {
    float end = 0.f;
    for (const Step& s : steps) end = std::max(end, s.at + s.length);
    return end;
}

// Levelled only after mixing, since notes sounding together add up: the closing chord of kWin has
// gains of 0.8, 0.5 and 0.4.
template <std::size_t N>
std::vector<float> Phrase(const Step (&steps)[N], float bright, float decay, float peak) {
    std::vector<float> out(U(Frames(Length(steps))), 0.f);
    for (const Step& s : steps) MixInto(out, Note(s.hz, s.length, bright, decay), Frames(s.at), s.gain);
    Normalise(out, peak);
    FadeEnds(out, 0.004f);
    return out;
}

constexpr float kStarSeconds = 0.45f;

}  // namespace

std::vector<float> SynthResultShow() {
    return Phrase(kShow, 0.6f, 7.f, 0.55f);
}

std::vector<float> SynthResultWin() {
    return Phrase(kWin, 0.9f, 4.f, 0.6f);
}

std::vector<float> SynthResultLose() {
    return Phrase(kLose, 0.2f, 3.5f, 0.5f);
}

std::vector<float> SynthResultStar() {
    // A high bell with a glittering upward sweep of noise-free partials over it.
    const int n = Frames(kStarSeconds);
    std::vector<float> out(U(n));
    double sweep = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = At(i);
        const float hz = 1760.f + 1400.f * std::min(1.f, t / 0.12f);
        // The phase is summed step by step because the pitch moves. With sin(TAU * hz * t), the
        // tone halfway up the sweep would already sound at 3160 Hz instead of 2460.
        sweep += hz / SYNTH_RATE;
        const float glint = std::sin(TAU * static_cast<float>(sweep - std::floor(sweep))) * std::exp(-t * 22.f);
        const float bell =
            (std::sin(TAU * 2093.f * t) + 0.5f * std::sin(TAU * 2.76f * 2093.f * t) * std::exp(-t * 9.f)) *
            std::exp(-t * 7.f);
        out[U(i)] = 0.5f * glint + bell * std::min(1.f, t / 0.004f);
    }
    Normalise(out, 0.5f);
    FadeEnds(out, 0.004f);
    return out;
}

int ResultSoundFrames(const std::string& name) {
    if (name == SOUND_RESULT_SHOW) return Frames(Length(kShow));
    if (name == SOUND_RESULT_WIN) return Frames(Length(kWin));
    if (name == SOUND_RESULT_LOSE) return Frames(Length(kLose));
    if (name == SOUND_RESULT_STAR) return Frames(kStarSeconds);
    return 0;
}

std::shared_ptr<engine::AudioClip> ResultSound(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> heard, silent;
    const bool unseen = engine::Application::isUnseen();
    auto& cache = unseen ? silent : heard;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const int frames = ResultSoundFrames(name);
    // Zero frames means an unknown name, which leaves before anything is cached.
    if (frames == 0) return nullptr;
    std::shared_ptr<engine::AudioClip> clip;
    if (unseen) {
        clip = engine::AudioClip::Silent(name, frames, SYNTH_RATE);
    } else {
        // The last branch takes whatever is left, so a new sound needs its own case here as well
        // as in ResultSoundFrames, or it would play the star.
        std::vector<float> samples = name == SOUND_RESULT_SHOW   ? SynthResultShow()
                                     : name == SOUND_RESULT_WIN  ? SynthResultWin()
                                     : name == SOUND_RESULT_LOSE ? SynthResultLose()
                                                                 : SynthResultStar();
        clip = engine::AudioClip::FromFloats(name, samples, SYNTH_RATE);
    }
    cache[name] = clip;
    return clip;
}

}  // namespace assets
