// Prints what the race's sound costs a frame on the software mixer, with every race sound playing at once: the
// engine model's four sources (engine, turbo, exhaust, a gear-shift click), the skid loop, the race music, the
// track's ambience, the ten-second count-down, both nitro sounds, the resume count and six overlapping one-shots
// (crashes, pick-ups, chimes) on the shared source; the pitches move every frame as the engine's do. Figures:
// median, p99 and max microseconds per 0.02 s frame (the game's frame) over 2,000 frames at 44.1 kHz, for the
// audio stage as the engine runs it (sources refreshed, then mixed) and for the mix alone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "assets/RaceSoundSynth.h"
#include "assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int FRAMES = 2000;
constexpr float FRAME = 0.02f;

struct Figures {
    double median, p99, max;
};

Figures Summarise(std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back()};
}

}  // namespace

int main() {
    engine::Engine::Options options;
    options.headless = true;
    engine::Engine eng(options);
    auto owned = std::make_unique<engine::MixingAudioDevice>(44100);
    engine::MixingAudioDevice* mixer = owned.get();
    engine::AudioSystem::SetDevice(std::move(owned));

    const auto& sounds = assets::GameSounds::Get();
    auto* car = engine::GameObject::Create("RaceSound");
    auto loop = [&](const char* clip, float volume) {
        auto* s = car->AddComponent<engine::AudioSource>();
        s->clip = sounds.Find(clip);
        s->loop = true;
        s->SetVolume(volume);
        s->Play();
        return s;
    };
    engine::AudioSource* engineSource = loop(assets::SOUND_ENGINE_ON_5000, 1.f);
    engine::AudioSource* turbo = loop(assets::SOUND_TURBO_LOOP, 0.3f);
    engine::AudioSource* exhaust = loop(assets::SOUND_ENGINE_EXHAUST, 0.07f);
    engine::AudioSource* shift = loop(assets::SOUND_GEAR_SHIFT, 0.4f);
    loop(assets::SOUND_TYRE_SQUEAL, 0.6f);
    loop(assets::SOUND_RACE_MUSIC, 0.6f);
    loop(assets::SOUND_TRACK_AMBIENCE, 0.35f);
    loop(assets::SOUND_TEN_SECONDS, 1.f);
    loop(assets::SOUND_NITRO_PICKED, 1.f);
    loop(assets::SOUND_NITRO_STOCK, 1.f);
    loop(assets::SOUND_RESUME, 1.f);
    auto* shared = car->AddComponent<engine::AudioSource>();
    const char* shots[] = {assets::SOUND_CRASH_CAR, assets::SOUND_CRASH_ROAD_LIGHT, assets::SOUND_CRASH_ROAD_HEAVY,
                           assets::SOUND_EAT_NITRO, assets::SOUND_PERFECT,          assets::SOUND_ADD_TIME};

    std::vector<double> stage, mixOnly;
    stage.reserve(FRAMES);
    std::vector<std::int16_t> out(static_cast<std::size_t>(44100 * FRAME) + 1);
    int voices = 0;
    for (int f = 0; f < FRAMES; ++f) {
        // Six one-shots always sounding: each is started again as soon as it is over.
        for (int k = shared->oneShotsPlaying(); k < 6; ++k) shared->PlayOneShot(sounds.Find(shots[k]), 0.8f);
        const float t = static_cast<float>(f) * FRAME;
        engineSource->SetPitch(0.8f + 0.3f * std::sin(t));
        turbo->SetPitch(1.f + 0.1f * std::sin(t * 2.f));
        exhaust->SetPitch(0.9f + 0.1f * std::sin(t * 3.f));
        shift->SetPitch(1.f);
        auto start = std::chrono::steady_clock::now();
        engine::AudioSystem::Update(FRAME);
        stage.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        voices = std::max(voices, mixer->liveVoices());
    }
    for (int f = 0; f < FRAMES; ++f) {
        for (int k = shared->oneShotsPlaying(); k < 6; ++k) shared->PlayOneShot(sounds.Find(shots[k]), 0.8f);
        auto start = std::chrono::steady_clock::now();
        mixer->Mix(out.data(), static_cast<int>(out.size()) - 1);
        mixOnly.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const Figures a = Summarise(stage), b = Summarise(mixOnly);
    std::printf("race sound, %d voices at once, 44.1 kHz, one 0.02 s frame:\n", voices);
    std::printf("  audio stage (refresh + mix): median %.1f us, p99 %.1f us, max %.1f us (%.2f%% of the frame)\n",
                a.median, a.p99, a.max, a.median / (FRAME * 1e6) * 100.0);
    std::printf("  mix alone:                   median %.1f us, p99 %.1f us, max %.1f us\n", b.median, b.p99, b.max);
    engine::AudioSystem::SetDevice(nullptr);
    return 0;
}
