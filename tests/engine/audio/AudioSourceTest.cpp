// Sources on the null device, which plays in virtual time: one-shots end, loops go on, pitch and volume reach
// the voice, pause and resume reach everything.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Gives each test a new source on an object named Car, playing through a new audio stage in the
// fixture's engine. Sound moves on as the test steps frames of 0.02 s, so lengths below are
// counted in steps.
class AudioSourceTest : public EngineFixture {
protected:
    // The source is added last, once the audio system is reset and the new stage is set, so it
    // starts on audio state that no earlier test has touched.
    void SetUp() override {
        EngineFixture::SetUp();
        AudioSystem::ResetForTests();
        Engine().SetAudio(std::make_unique<AudioStage>());
        source = GameObject::Create("Car")->AddComponent<AudioSource>();
    }
    // The fixture's own teardown runs before the audio system is reset, the same base-first order
    // as in SetUp.
    void TearDown() override {
        EngineFixture::TearDown();
        AudioSystem::ResetForTests();
    }
    // The cast is unchecked: it holds only while the audio system runs on the null device.
    NullAudioDevice& Device() { return static_cast<NullAudioDevice&>(AudioSystem::device()); }

    // A clip of the given length in seconds at 1000 samples a second.
    static std::shared_ptr<AudioClip> Clip(float seconds) {
        // At 1000 samples a second the sample count is the length in milliseconds, so 0.1 s gives
        // 100 samples. A fraction of a sample is cut off.
        return AudioClip::FromFloats("tone", std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f), 1000);
    }

    // Borrowed from its game object, so the tests never delete it; SetUp assigns it anew.
    AudioSource* source = nullptr;
};

// The clip lasts 0.1 s: after four steps (0.08 s) it still sounds, after six (0.12 s) it is over.
TEST_F(AudioSourceTest, AOneShotClipEndsAfterItsLength) {
    source->clip = Clip(0.1f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(4);  // 0.08 s
    EXPECT_TRUE(source->isPlaying());
    Step(2);
    EXPECT_FALSE(source->isPlaying());
    // The voice must also be gone from the device, not just reported as finished by the source.
    EXPECT_EQ(Device().liveVoices(), 0);
}

// Thirty steps are 0.6 s, six times the clip's length. The time stays below 0.1 because it wraps
// with the loop instead of adding up.
TEST_F(AudioSourceTest, ALoopGoesOnPastItsLength) {
    source->clip = Clip(0.1f);
    source->loop = true;
    source->Play();
    Step(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

// Pitch is held to 0.3 to 2 and volume to 0 to 1. What counts is what the device's voice got, not
// what the source stores.
TEST_F(AudioSourceTest, PitchAndVolumeReachTheVoiceAndAreKeptInRange) {
    struct Case {
        float pitch, volume;
        float wantPitch, wantVolume;
    };
    // The first row is in range and passes unchanged; the second has its pitch raised from 0.1 to
    // 0.3 and its volume cut from 2 to 1; the third is held at the opposite ends.
    const Case cases[] = {{1.3f, 0.4f, 1.3f, 0.4f}, {0.1f, 2.f, 0.3f, 1.f}, {5.f, -1.f, 2.f, 0.f}};
    source->clip = Clip(1.f);
    source->loop = true;
    source->Play();
    for (const auto& c : cases) {
        source->SetPitch(c.pitch);
        source->SetVolume(c.volume);
        // The values are read after a frame, so the setters need not reach a playing voice at
        // once.
        Step();
        const VoiceParams* p = Device().Params(source->mainVoice());
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(p->volume, c.wantVolume);
    }
}

// At pitch 2, 0.12 s of game time covers 0.24 s of clip, more than its 0.2 s; at pitch 1 it would
// still be playing. The pitch is set before Play, so it must also hold for a voice that starts
// later.
TEST_F(AudioSourceTest, PitchChangesHowLongAClipLasts) {
    source->clip = Clip(0.2f);
    source->SetPitch(2.f);
    source->Play();
    Step(6);  // 0.12 s at double speed is past the end
    EXPECT_FALSE(source->isPlaying());
}

// The looping main clip is not counted as a one-shot, so the count is 2 and not 3. The one-shots
// last 0.5 s, so after one step of 0.02 s it is Stop that ends them, not their length.
TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    source->clip = Clip(1.f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip(0.5f), 0.5f);
    source->PlayOneShot(Clip(0.5f), 3.f);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    Step();
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    source->Stop();
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_FALSE(source->isPlaying());
}

// The source has no clip of its own here, and nothing calls Stop: 0.08 s of frames outlasts the
// 0.05 s sound, and its voice is released.
TEST_F(AudioSourceTest, OneShotsEndOnTheirOwn) {
    source->PlayOneShot(Clip(0.05f));
    Step(4);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_EQ(Device().liveVoices(), 0);
}

// Ten steps play 0.2 s, and ten more while paused must not move the time. Play then goes on from
// there instead of starting at 0.
TEST_F(AudioSourceTest, PlayAfterPauseResumesWhereItWas) {
    source->clip = Clip(1.f);
    source->Play();
    Step(10);
    source->Pause();
    const float at = source->time();
    EXPECT_FALSE(source->isPlaying());
    Step(10);
    EXPECT_FLOAT_EQ(source->time(), at);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), at);
}

TEST_F(AudioSourceTest, PauseHoldsTheOneShotsTooAndPlayLetsThemGoOn) {
    // A source that only plays one-shots (the race's shared effects source) is paused and resumed as a whole.
    source->PlayOneShot(Clip(0.1f));
    source->PlayOneShot(Clip(0.1f));
    source->Pause();
    // Held for 0.4 s, four times the clips' length, so a pause that let time run on would end them
    // here.
    Step(20);
    EXPECT_EQ(source->oneShotsPlaying(), 2) << "held, not run out";
    // Switching the global pause on and off again must not release voices that Pause holds; only
    // the source's own Play does that.
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    Step(20);
    EXPECT_EQ(source->oneShotsPlaying(), 2) << "the global resume leaves the game's own pause alone";
    source->Play();
    Step(10);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

// Two kinds of pause overlap: the other source is paused by its own Pause before the global one
// begins, so lifting the global pause may bring back the first source only.
TEST_F(AudioSourceTest, TheGlobalPauseHoldsEverythingAndKeepsTheGamesOwnPauses) {
    source->clip = Clip(1.f);
    source->Play();
    auto* other = GameObject::Create("Music")->AddComponent<AudioSource>();
    other->clip = Clip(1.f);
    other->Play();
    other->Pause();
    source->PlayOneShot(Clip(0.1f));
    AudioListener::SetPause(true);
    Step(20);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 1) << "a paused one-shot does not run out";
    AudioListener::SetPause(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(other->isPlaying()) << "the game paused this one itself";
    // Another 0.2 s is enough for the released 0.1 s one-shot to run out.
    Step(10);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, SpatialSourcesFollowTheirObject) {
    source->clip = Clip(1.f);
    source->spatialBlend = 1.f;
    source->Play();
    // The object moves after Play, so the voice passes only if its position is refreshed while it
    // plays, not just taken at the start.
    source->transform().SetPosition({3, 0, 4});
    Step();
    const VoiceParams* p = Device().Params(source->mainVoice());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->spatial);
    EXPECT_FLOAT_EQ(p->position[2], 4.f);
}

// Mute and disable differ: a muted source keeps its voice and plays it at volume 0, while a
// disabled one stops playing at once, with no frame in between.
TEST_F(AudioSourceTest, DisabledOrMutedSourcesAreSilent) {
    source->clip = Clip(1.f);
    source->loop = true;
    source->mute = true;
    source->Play();
    Step();
    EXPECT_FLOAT_EQ(Device().Params(source->mainVoice())->volume, 0.f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not start";
}

// A clip without samples, no clip and a null one-shot are all accepted calls that start nothing.
TEST_F(AudioSourceTest, EmptyClipsPlayNothing) {
    source->clip = AudioClip::FromFloats("empty", {}, 1000);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = nullptr;
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

// Full scale is 32767 on both sides, so -1 becomes -32767 and not -32768. Values beyond it are
// held there, and NaN becomes silence. Six samples at 8000 a second last 0.00075 s.
TEST(AudioClip, FloatSamplesAreClippedToSixteenBits) {
    const auto clip = AudioClip::FromFloats("c", {0.f, 1.f, -1.f, 2.f, -3.f, std::nanf("")}, 8000);
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 0}));
    EXPECT_FLOAT_EQ(clip->length(), 6.f / 8000.f);
}

}  // namespace

namespace {

// OpenAL Soft's own silent output stands in for a sound card, so the real device code runs in CI too.
TEST(OpenAlDevice, PlaysPausesAndStopsVoicesOnOpenAlSoftsSilentOutput) {
    // Set just around the opening and removed after it, so the choice of silent output does not
    // stay in the process for later tests.
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto device = engine::AudioDevice::OpenDefault();
    unsetenv("ALSOFT_DRIVERS");
    if (device->isNull()) GTEST_SKIP() << "this OpenAL build has no silent output";
    const auto clip = engine::AudioClip::FromFloats("tone", std::vector<float>(22050, 0.2f), 22050);
    engine::VoiceParams p;
    // Looping keeps the one-second clip from ending by itself, so each state below comes from the
    // call before it.
    p.loop = true;
    p.pitch = 1.5f;
    // Voice numbers start above 0; 0 is the answer when nothing was started, as for the empty clip
    // below.
    const int voice = device->Start(clip, p);
    ASSERT_GT(voice, 0);
    EXPECT_EQ(device->State(voice), engine::VoiceState::Playing);
    device->SetPaused(voice, true);
    EXPECT_EQ(device->State(voice), engine::VoiceState::Paused);
    device->SetPaused(voice, false);
    p.spatial = true;
    p.position[2] = 10.f;
    device->Update(voice, p);
    const float origin[3] = {0, 0, 0}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    device->SetListener(origin, forward, up, 0.5f);
    device->Advance(0.02f);
    EXPECT_EQ(device->State(voice), engine::VoiceState::Playing);
    device->Stop(voice);
    EXPECT_EQ(device->State(voice), engine::VoiceState::Stopped);
    EXPECT_EQ(device->Start(engine::AudioClip::FromFloats("empty", {}, 22050), p), 0);
    // The clip keeps its buffer after the device goes; a second device must not trust it.
    device.reset();
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto again = engine::AudioDevice::OpenDefault();
    unsetenv("ALSOFT_DRIVERS");
    // The same clip object is played again, so the second device has to prepare it for itself
    // before the voice can play.
    const int second = again->Start(clip, p);
    EXPECT_GT(second, 0);
    EXPECT_EQ(again->State(second), engine::VoiceState::Playing);
}

}  // namespace
