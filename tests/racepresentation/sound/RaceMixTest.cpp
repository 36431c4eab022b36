// A whole race's sound, mixed into a WAV file and measured: it is heard, it never clips, and the engine's note climbs
// as the player's car gathers speed. The race runs in this test's process, started as the game's --race option
// starts one and mixed as --sound-out mixes, so the player's speed can be read beside the mix; it is an integration
// test, not a run of the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/physics/Physics.h"
#include "race/car/ZorCar.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/control/RaceSession.h"
#include "race/control/RaceStatics.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/sound/SoundController.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t LE(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

Wav ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return w;
    EXPECT_EQ(LE(bytes.data() + 4, 4), bytes.size() - 8) << "the RIFF size covers the file";
    EXPECT_EQ(LE(bytes.data() + 20, 2), 1u) << "plain PCM";
    w.channels = static_cast<int>(LE(bytes.data() + 22, 2));
    w.rate = static_cast<int>(LE(bytes.data() + 24, 4));
    w.bits = static_cast<int>(LE(bytes.data() + 34, 2));
    const std::uint32_t dataBytes = LE(bytes.data() + 40, 4);
    EXPECT_EQ(dataBytes, bytes.size() - 44);
    w.samples.resize(dataBytes / 2);
    for (std::size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = static_cast<std::int16_t>(LE(bytes.data() + 44 + 2 * i, 2));
    return w;
}

// The engine's note in a window of the mix: the rate whose harmonics together stand out most (a sum over the
// first few harmonics picks the fundamental of a rich tone over any one loud partial of the music).
float EngineNote(const std::vector<std::int16_t>& s, std::size_t from, std::size_t length) {
    auto power = [&](double hz) {
        // Goertzel at hz over the window, with a Hann taper.
        const double w = 2.0 * PI * hz / RATE, c = 2.0 * std::cos(w);
        double a = 0, b = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double taper = 0.5 - 0.5 * std::cos(2.0 * PI * static_cast<double>(i) / (length - 1));
            const double x = s[from + i] * taper + c * a - b;
            b = a;
            a = x;
        }
        return a * a + b * b - c * a * b;
    };
    double best = 0;
    float bestHz = 0;
    for (double hz = 25; hz <= 450; hz += 1.0) {
        double sum = 0;
        for (int h = 1; h <= 4; ++h) sum += std::sqrt(power(hz * h));
        if (sum > best) {
            best = sum;
            bestHz = static_cast<float>(hz);
        }
    }
    return bestHz;
}

class RaceMix : public EngineFixture {
protected:
    void SetUp() override {
        RaceStatics::ResetForTests();
        EngineFixture::SetUp();
        engine::Physics::Install(Engine());
        engine::QualitySettings::SetQualityLevel(0);
        RaceSession::LoadContent();
        DrivenCars::Install();
        ringroad::racepresentation::RegisterAll();
        wavPath = DataFolder() / "race.wav";
        auto mixer = engine::MixingAudioDevice::ToWavFile(wavPath.string(), RATE);
        ASSERT_NE(mixer, nullptr);
        device = mixer.get();
        engine::AudioSystem::SetDevice(std::move(mixer));
        Engine().SetAudio(std::make_unique<engine::AudioStage>());
    }
    void TearDown() override {
        engine::AudioSystem::ResetForTests();
        EngineFixture::TearDown();
        RaceStatics::ResetForTests();
        RacePresentation::ResetForTests();
    }

    std::filesystem::path wavPath;
    engine::MixingAudioDevice* device = nullptr;
};

TEST_F(RaceMix, IsHeardNeverClipsAndTheEngineRisesWithTheCarsSpeed) {
    RaceSession::Options race;
    // Level 1: the first level teaches, and its lesson waits for the player before the count-down.
    race.levelId = 1;
    ASSERT_TRUE(RaceSession::Start(race));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    RaceManager* mgr = RaceManager::instance;
    ASSERT_TRUE(StepUntil([&] { return mgr->Status() == RaceStatus::Racing; }, 1000));

    // The player's speed against the mix's clock, over the first seconds of racing.
    struct Point {
        std::uint64_t sample;
        float speed;
    };
    std::vector<Point> points;
    ZorCar* hero = mgr->GetWatchCar()->CarObject()->GetComponent<ZorCar>();
    ASSERT_NE(hero, nullptr);
    // The track's music and ambience are on, and the player's car plays through the race's sound service.
    auto* sound = dynamic_cast<ringroad::racepresentation::SoundController*>(mgr->sound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(hero->sound, static_cast<RaceCarSound*>(sound));
    Step();
    ASSERT_NE(sound->backgroundAudio, nullptr);
    EXPECT_TRUE(sound->backgroundAudio->isPlaying());
    ASSERT_FALSE(mgr->Resource()->envSounds.empty());
    EXPECT_TRUE(mgr->Resource()->envSounds.front()->isPlaying());
    const std::uint64_t racingFrom = device->framesMixed();
    for (int f = 0; f < 300; ++f) {
        Step();
        points.push_back({device->framesMixed(), hero->carSpeedKM});
    }
    engine::AudioSystem::SetDevice(nullptr);  // completes the file
    device = nullptr;

    const Wav wav = ReadWav(wavPath);
    ASSERT_EQ(wav.rate, RATE);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.bits, 16);
    ASSERT_GE(wav.samples.size(), points.back().sample);

    int peak = 0;
    double sum = 0;
    for (auto s : wav.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>(wav.samples.size())) / 32768.0;
    std::printf("  mix: %.1f s, RMS %.1f dBFS, peak %.1f dBFS\n", static_cast<double>(wav.samples.size()) / RATE,
                20.0 * std::log10(rms), 20.0 * std::log10(peak / 32768.0));
    EXPECT_GT(rms, 0.03) << "the race is heard";
    EXPECT_LT(peak, 32700) << "the mix never reaches full scale";

    // The note in windows of a quarter second along the first seconds of racing.
    const std::size_t window = RATE / 4;
    std::vector<std::pair<float, float>> noteAtSpeed;  // (speed, note)
    for (std::size_t at = racingFrom + RATE / 2; at + window <= points.back().sample; at += RATE / 2) {
        float speed = 0;
        for (const Point& p : points)
            if (p.sample >= at + window / 2) {
                speed = p.speed;
                break;
            }
        noteAtSpeed.emplace_back(speed, EngineNote(wav.samples, at, window));
        std::printf("  %.1f km/h: %.0f Hz\n", speed, noteAtSpeed.back().second);
    }
    ASSERT_GE(noteAtSpeed.size(), 4u);
    const auto first = noteAtSpeed.front();
    const auto fastest =
        *std::max_element(noteAtSpeed.begin(), noteAtSpeed.end(), [](auto a, auto b) { return a.first < b.first; });
    EXPECT_GT(fastest.first, first.first + 30.f) << "the car gathered speed";
    EXPECT_GT(fastest.second, first.second * 1.2f) << "and the engine sounds higher for it";
}

}  // namespace
