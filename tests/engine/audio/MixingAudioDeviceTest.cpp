// The software mixer: voices come out at their pitch and volume, loops wrap and one-shots end, nothing clips,
// and the WAV file it writes is whole.
#include "engine/audio/MixingAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// One second of output is RATE frames, so RATE / 10 below is a tenth of a second.
constexpr int RATE = 8000;

// The rate is the clip's own and may differ from the mixer's; the pitch test uses that. The sample
// count is cut to a whole number.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, float amplitude, int rate = RATE) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::FromFloats("sine", s, rate);
}

// One sample a frame, so the output is mono. Mixing moves the voices on, and a second call
// continues where the first ended.
std::vector<std::int16_t> Render(MixingAudioDevice& d, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    d.Mix(out.data(), frames);
    return out;
}

// Counts changes of sign, with 0 taken as positive. A sine changes sign twice a period, so 200 Hz
// gives about 400 a second. The loop starts one past the given index because it looks back a
// sample.
int Crossings(const std::vector<std::int16_t>& s, std::size_t from) {
    int n = 0;
    for (std::size_t i = from + 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The value is widened to int first, so that -32768 has a positive counterpart. Silence and an
// empty buffer both give 0.
int Peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// The 200 Hz tone at pitch 0.5 is heard at 100 Hz, which gives 200 crossings. The last row's clip
// has half the mixer's rate and must still give 400; stepping through it sample for sample would
// give 800. The peak is 0.5 times the volume of full scale, about 16384 at volume 1.
TEST(MixingAudioDevice, PitchAndVolumeAndTheClipsOwnRateComeThrough) {
    struct Case {
        int clipRate;
        float pitch;
        float volume;
        int crossingsPerSecond;  // twice the heard frequency
    };
    const Case cases[] = {
        {RATE, 1.f, 1.f, 400}, {RATE, 2.f, 1.f, 800}, {RATE, 0.5f, 0.5f, 200}, {RATE / 2, 1.f, 1.f, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        MixingAudioDevice d(RATE);
        VoiceParams p;
        p.pitch = c.pitch;
        p.volume = c.volume;
        p.loop = true;
        ASSERT_GT(d.Start(Sine(200.f, 1.f, 0.5f, c.clipRate), p, 0.f), 0);
        Render(d, RATE / 10);  // the voice's fade-in
        const auto s = Render(d, RATE);
        EXPECT_NEAR(Crossings(s, 0), c.crossingsPerSecond, 4);
        EXPECT_NEAR(Peak(s), 0.5 * c.volume * 32767, 300);
    }
}

TEST(MixingAudioDevice, OneShotsEndAtTheirLengthOverPitchAndLoopsGoOn) {
    MixingAudioDevice d(RATE);
    VoiceParams once;
    once.pitch = 2.f;
    VoiceParams looping;
    looping.loop = true;
    const int shot = d.Start(Sine(100.f, 0.5f, 0.3f), once, 0.f);
    const int loop = d.Start(Sine(100.f, 0.5f, 0.3f), looping, 0.f);
    d.Advance(0.2f);
    EXPECT_EQ(d.State(shot), VoiceState::Playing);
    EXPECT_NEAR(d.Time(shot), 0.4f, 0.01f);
    d.Advance(0.1f);
    EXPECT_EQ(d.State(shot), VoiceState::Stopped);
    d.Advance(0.5f);
    EXPECT_EQ(d.State(loop), VoiceState::Playing);
    EXPECT_NEAR(d.Time(loop), 0.3f, 0.01f) << "wrapped";
    d.SetPaused(loop, true);
    const float held = d.Time(loop);
    const auto s = Render(d, RATE / 10);
    EXPECT_EQ(Peak(s), 0) << "a paused voice is silent";
    EXPECT_FLOAT_EQ(d.Time(loop), held);
    // Frames count even when the only voice left is paused: 6400 from the three advances and 800
    // from the silent render.
    EXPECT_EQ(d.framesMixed(), static_cast<std::uint64_t>(0.8 * RATE + RATE / 10));
}

// Eight voices of amplitude 0.9 could add up to 7.2 times full scale, so plain adding would clip.
// The lower bound rules out a mixer that gets there by turning everything down too far.
TEST(MixingAudioDevice, ALoudPileOfVoicesIsHeldUnderFullScale) {
    MixingAudioDevice d(RATE);
    VoiceParams p;
    p.loop = true;
    for (int i = 0; i < 8; ++i) d.Start(Sine(110.f * static_cast<float>(i + 1), 1.f, 0.9f), p, 0.f);
    const auto s = Render(d, RATE * 2);
    EXPECT_LT(Peak(s), 32767);
    EXPECT_GT(Peak(s), 20000) << "squeezed, not muted";
}

// The clip's constant 0.5 comes out as about 16384 at full volume. A sudden change would be one
// step of that size; spread evenly over the 80 frames it is about 205 a frame, under the limit of
// 409.
TEST(MixingAudioDevice, AVolumeStepGlidesInsteadOfClicking) {
    MixingAudioDevice d(RATE);
    VoiceParams p;
    p.loop = true;
    p.volume = 0.f;
    // A constant (DC) clip shows the gain itself.
    const int v = d.Start(AudioClip::FromFloats("dc", std::vector<float>(RATE, 0.5f), RATE), p, 0.f);
    // Mixed at volume 0 first, so the voice is already running when its volume changes.
    Render(d, 80);
    p.volume = 1.f;
    d.Update(v, p);
    const auto s = Render(d, 80);
    int biggestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LT(biggestStep, 16384 / 40);
    EXPECT_NEAR(s.back(), 16384, 300);
}

// Uses the engine fixture for its data folder, where the file is written.
class WavOut : public EngineFixture {};

TEST_F(WavOut, TheFileHoldsEverySampleMixedWithAWholeHeader) {
    const auto path = DataFolder() / "mix.wav";
    {
        auto d = MixingAudioDevice::ToWavFile(path.string(), 22050);
        ASSERT_NE(d, nullptr);
        VoiceParams p;
        p.loop = true;
        d->Start(Sine(440.f, 1.f, 0.5f, 22050), p, 0.f);
        // Fifty advances of 0.02 s are 441 frames each, 22050 in all. At two bytes a sample after
        // a 44-byte header the file is 44144 bytes.
        for (int i = 0; i < 50; ++i) d->Advance(0.02f);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), 44u + 2u * 22050u);
    // Reads an n-byte little-endian number by going from its last byte down to its first: the
    // bytes 0x22 0x56 give 0x5622, which is 22050.
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
        return v;
    };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 8 less than the file. The fields
    // after it are the format (1 is PCM), channels, sample rate, bits a sample and the length of
    // the data.
    EXPECT_EQ(le(4, 4), b.size() - 8);
    EXPECT_EQ(le(20, 2), 1u);
    EXPECT_EQ(le(22, 2), 1u);
    EXPECT_EQ(le(24, 4), 22050u);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(le(40, 4), 2u * 22050u);
    // A file that cannot be opened gives null; the missing folders are not created.
    EXPECT_EQ(MixingAudioDevice::ToWavFile((DataFolder() / "no" / "such" / "dir.wav").string()), nullptr);
}

}  // namespace
