/*
 * Drives an engine-sound model frame by frame with invented car and race readings, then checks
 * what its audio sources were told. A fake subclass replaces the two readings, and the fixture
 * gives each test a fresh audio stage with sound switched on. A test makes a model, sets its
 * readings, steps the engine and compares clip, loop, volume, pitch and voice on the engine,
 * turbo, exhaust and gear-shift sources. Clip names are copied from the model first, so
 * expectations name a clip by its index. Some changes show in the same frame and others only after
 * a pause, so the length of each step matters.
 */
#include "racepresentation/sound/EngineSoundController.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "catalogue/UpgradeInfo.h"
#include "catalogue/UpgradeInfoData.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

using ESC = EngineSoundController;

// The model with a car and a race that the test sets frame by frame.
class FakeEngineSound : public EngineSoundController {
public:
    // Tests write these fields between frames. They keep their values until changed, so a car that
    // was braking goes on braking through a later StepSeconds.
    CarReading car;
    RaceStatus status = RaceStatus::Racing;
    bool normal = true;

protected:
    // Hands the model a copy of the test's reading, so the model needs no real car and Make can
    // pass null pointers to Init.
    bool ReadCar(CarReading& out) const override {
        out = car;
        return true;
    }
    bool ReadRace(RaceStatus& s, bool& n) const override {
        s = status;
        n = normal;
        return true;
    }
};

// What one source was told, as the tests compare it.
struct Told {
    std::string clip;
    bool loop = false;
    float volume = 0.f;
    float pitch = 0.f;
    bool playing = false;
    // A changed number is how the tests tell that a source was started anew. A restart with the
    // same clip and volume would look the same in the other fields.
    int voice = 0;
};

// Takes a copy, so values from before and after a frame can be compared although the source itself
// moves on. The source must not be null; a source with no clip gives an empty name.
Told Of(const engine::AudioSource* s) {
    Told t;
    t.clip = s->clip ? s->clip->name() : "";
    t.loop = s->loop;
    t.volume = s->volume();
    t.pitch = s->pitch();
    t.playing = s->isPlaying();
    t.voice = s->mainVoice();
    return t;
}

class EngineSound : public EngineFixture {
protected:
    // The base set-up must come first, because Engine() is used here to install the audio stage.
    // The switch is set by hand so that a test that turned sound off cannot silence the next one.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioSystem::ResetForTests();
        Engine().SetAudio(std::make_unique<engine::AudioStage>());
        GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
    }
    // Two tests stop game time with a scale of 0. The scale is put back here so that later tests
    // do not run with time standing still.
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        EngineFixture::TearDown();
    }

    // Top speed and race kind are set before Init, and callers may read SpanScale straight after
    // Make, with no frame in between. A normal value of false makes the model a replay.
    FakeEngineSound* Make(float topSpeed = 200.f, bool normal = true) {
        auto* go = engine::GameObject::Create("RaceSound");
        auto* m = go->AddComponent<FakeEngineSound>();
        m->car.topSpeed = topSpeed;
        m->normal = normal;
        m->Init(nullptr, nullptr);
        return m;
    }
    // One frame at speed ratio r.
    void Drive(FakeEngineSound* m, float r, bool brake = false, bool drift = false, bool nitro = false) {
        // The ratio is turned into km/h with the model's own top speed: 0.3 of 200 gives 60. Flags
        // left out of the call are cleared, so each call states the whole input for its frame.
        m->car.speedKM = r * m->car.topSpeed;
        m->car.brake = brake;
        m->car.drift = drift;
        m->car.nitro = nitro;
        Step();
    }
    // Gives an empty string until RememberNames has run, so a test that compares clips has to call
    // that first.
    std::string ClipName(int type) const { return clipNames[static_cast<std::size_t>(type)]; }
    void RememberNames(const EngineSoundController& m) {
        for (int i = 0; i < ESC::EAUDIO_COUNT; ++i)
            clipNames[static_cast<std::size_t>(i)] = m.GetEngineAudio(i) ? m.GetEngineAudio(i)->name() : "";
    }
    std::array<std::string, ESC::EAUDIO_COUNT> clipNames;
};

// Rows at ratios 0.2 and 0.5 expect the upper of the two bands that meet there. Within a band the
// pitch rises with speed: from 0.4 to 0.6 between ratios 0 and 0.1, and from 0.5 to 0.65 between
// 0.2 and 0.35. It starts lower again in the next band.
TEST_F(EngineSound, EachSpeedBandHasItsClipPitchAndLayersWithEveryLimitInTheUpperBand) {
    struct Case {
        float r;
        int band;
        int clip;
        float pitchOverS;  // the engine pitch divided by the car's pitch scale
        float turbo;
        float exhaust;
    };
    const Case cases[] = {
        {0.f, 1, ESC::EAUDIO_ONVERYLOW_3000, 0.4f, 0.1f, 0.05f},
        {0.1f, 1, ESC::EAUDIO_ONVERYLOW_3000, 0.6f, 0.1f, 0.05f},
        {0.2f, 2, ESC::EAUDIO_ONLOW_4000, 0.5f, 0.2f, 0.06f},
        {0.35f, 2, ESC::EAUDIO_ONLOW_4000, 0.65f, 0.2f, 0.06f},
        {0.5f, 3, ESC::EAUDIO_ONMID_5000, 0.6f, 0.3f, 0.07f},
        {0.8f, 3, ESC::EAUDIO_ONMID_5000, 0.9f, 0.3f, 0.07f},
        {0.9f, 4, ESC::EAUDIO_ONHIGH_7000, 0.8f, 0.1f, 0.26f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r = " + std::to_string(c.r));
        // Each row gets a new model, so no gear, pitch or pending clip carries over from the row
        // before.
        auto* m = Make();
        RememberNames(*m);
        Drive(m, c.r);
        EXPECT_EQ(m->CurrentGear(), c.band);
        // Bands above the first start their clip after the shift's pause.
        StepSeconds(ESC::GEAR_SHIFT_INTERRUPT_TIME + 0.02f);
        const Told engine = Of(m->engineAudio);
        EXPECT_EQ(engine.clip, ClipName(c.clip));
        EXPECT_TRUE(engine.loop);
        EXPECT_TRUE(engine.playing);
        // The top band's pitch creeps upward with time even at a steady speed, so by the end of
        // the pause it has left 0.8 a little; hence the wider tolerance for band 4.
        EXPECT_NEAR(engine.pitch, c.pitchOverS * m->SpanScale(), c.band == 4 ? 0.01f : 1e-4f);
        EXPECT_FLOAT_EQ(Of(m->turboAudio).volume, c.turbo);
        EXPECT_FLOAT_EQ(Of(m->exhaustAudio).volume, c.exhaust);
        if (c.band < 4) {
            EXPECT_FLOAT_EQ(engine.volume, 1.f);
        }
        engine::DestroyImmediate(m->gameObject());
        Step();
    }
}

// Going from 0.1 to 0.3 of top speed crosses from band 1 to band 2. The engine must still be
// silent after 0.06 s and sound again after 0.14 s, so the shift pause has to end between the two.
TEST_F(EngineSound, AShiftUpStopsTheEngineClicksAndStartsTheBandClipAfterItsPause) {
    auto* m = Make();
    RememberNames(*m);
    Drive(m, 0.1f);
    const int clicksBefore = Of(m->gearShiftAudio).voice;
    Drive(m, 0.3f);
    EXPECT_FALSE(m->engineAudio->isPlaying()) << "silent while the gear changes";
    const Told click = Of(m->gearShiftAudio);
    EXPECT_NE(click.voice, clicksBefore);
    EXPECT_EQ(click.clip, ClipName(ESC::EAUDIO_GEAR_SHIFT));
    EXPECT_FLOAT_EQ(click.volume, 0.4f);
    StepSeconds(0.06f);
    EXPECT_FALSE(m->engineAudio->isPlaying());
    StepSeconds(0.08f);
    EXPECT_TRUE(m->engineAudio->isPlaying());
    EXPECT_EQ(Of(m->engineAudio).clip, ClipName(ESC::EAUDIO_ONLOW_4000));
}

// Each row first settles on the throttle and then brakes for one frame at the same speed, so the
// change of clip can only come from the brake. The expected pitches are absolute, unlike the
// on-throttle ones, which are multiplied by SpanScale.
TEST_F(EngineSound, BrakingPlaysTheOffThrottleClipsAndDriftingKeepsTheThrottleSound) {
    struct Case {
        float r;
        int clip;
        float pitch;
        bool click;
    };
    const Case cases[] = {
        {0.1f, ESC::EAUDIO_IDLE_1000, 1.3f, true},
        {0.3f, ESC::EAUDIO_OFFLOW_3000, 0.8f, true},
        {0.6f, ESC::EAUDIO_OFFMID_5000, 0.7f, true},
        {0.95f, ESC::EAUDIO_OFFHIGH_8000, 0.55f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r = " + std::to_string(c.r));
        auto* m = Make();
        RememberNames(*m);
        Drive(m, c.r);
        StepSeconds(0.2f);
        // Read after 0.2 s of steady driving, so a click from entering the band is already counted
        // and a new voice must come from the braking frame.
        const int clickVoice = Of(m->gearShiftAudio).voice;
        Drive(m, c.r, true);
        const Told engine = Of(m->engineAudio);
        EXPECT_EQ(engine.clip, ClipName(c.clip));
        EXPECT_TRUE(engine.playing) << "off-throttle clips start at once";
        EXPECT_NEAR(engine.pitch, c.pitch, 1e-4f) << "not scaled by the car";
        EXPECT_FLOAT_EQ(Of(m->turboAudio).volume, 0.01f);
        EXPECT_FLOAT_EQ(Of(m->exhaustAudio).volume, 0.01f);
        const Told click = Of(m->gearShiftAudio);
        // The three lower bands click down when the brake goes on. In the top band, at 0.95, the
        // click source must keep its old voice.
        EXPECT_EQ(click.voice != clickVoice, c.click);
        if (c.click) {
            EXPECT_EQ(click.clip, ClipName(ESC::EAUDIO_GEAR_SHIFT_DOWN));
        }
        engine::DestroyImmediate(m->gameObject());
        Step();
    }

    auto* m = Make();
    RememberNames(*m);
    Drive(m, 0.1f);
    Drive(m, 0.1f, true, true);
    EXPECT_EQ(Of(m->engineAudio).clip, ClipName(ESC::EAUDIO_ONVERYLOW_3000)) << "braking in a drift is on-throttle";
}

// The order depends on how long the brake was held. After two braking frames the band is entered
// again in the first free frame and the layers restart in the second; after one braking frame both
// fall in the same frame.
TEST_F(EngineSound, ReleasingTheBrakeReentersTheBandThenRestartsTheLayers) {
    auto* m = Make();
    RememberNames(*m);
    Drive(m, 0.3f);
    StepSeconds(0.2f);
    Drive(m, 0.3f, true);
    Drive(m, 0.3f, true);
    const int turbo = Of(m->turboAudio).voice, exhaust = Of(m->exhaustAudio).voice;
    const int click = Of(m->gearShiftAudio).voice;

    // First frame off the brake: the band again (delayed clip, click), the layers untouched.
    Drive(m, 0.3f);
    EXPECT_FALSE(m->engineAudio->isPlaying());
    EXPECT_NE(Of(m->gearShiftAudio).voice, click);
    EXPECT_EQ(Of(m->turboAudio).voice, turbo);
    EXPECT_EQ(Of(m->exhaustAudio).voice, exhaust);
    // Second frame: the turbo and exhaust loops start from their beginning.
    Drive(m, 0.3f);
    EXPECT_NE(Of(m->turboAudio).voice, turbo);
    EXPECT_NE(Of(m->exhaustAudio).voice, exhaust);
    EXPECT_LT(m->turboAudio->time(), 0.05f);
    StepSeconds(0.2f);
    EXPECT_EQ(Of(m->engineAudio).clip, ClipName(ESC::EAUDIO_ONLOW_4000));

    // After a single braking frame both happen in the first frame off the brake.
    Drive(m, 0.3f, true);
    // Recorded after the braking frame, so the click that braking itself makes is not mistaken for
    // the one on release.
    const int turbo2 = Of(m->turboAudio).voice, click2 = Of(m->gearShiftAudio).voice;
    Drive(m, 0.3f);
    EXPECT_NE(Of(m->turboAudio).voice, turbo2);
    EXPECT_NE(Of(m->gearShiftAudio).voice, click2);
}

TEST_F(EngineSound, InAReplayEveryVolumeIsAFifthOfTheRaces) {
    auto* race = Make(200.f, true);
    auto* replay = Make(200.f, false);
    // Speeds are set directly because Drive steps a frame on each call, which would leave one
    // model a frame ahead of the other.
    for (auto* m : {race, replay}) m->car.speedKM = 0.3f * 200.f;
    Step();
    StepSeconds(0.2f);
    // Band 2 gives the turbo 0.2 in a race, and a fifth of that is 0.04.
    EXPECT_FLOAT_EQ(Of(replay->turboAudio).volume, 0.04f);
    // Pointers to members let one loop compare the same source on both models.
    for (auto pick : {&EngineSoundController::engineAudio, &EngineSoundController::turboAudio,
                      &EngineSoundController::exhaustAudio, &EngineSoundController::gearShiftAudio})
        EXPECT_FLOAT_EQ((replay->*pick)->volume(), 0.2f * (race->*pick)->volume());
}

TEST_F(EngineSound, TheSlowestAndFastestCarsSetThePitchScale) {
    // The ends of the scale come from the upgrade data itself, so the test follows the tables when
    // car speeds change. A car at the low end is scaled by 0.8 and one at the high end by 1.1.
    const auto slowest = UpgradeInfoData::Inner(0);
    const auto fastest = UpgradeInfoData::Inner(UpgradeInfoData::INNER_COUNT - 1);
    const auto low = static_cast<float>(slowest.front().MaxSpeed());
    const auto high = static_cast<float>(fastest[slowest.size() - 1].MaxSpeed());
    struct Case {
        float topSpeed;
        float scale;
    };
    for (const Case c : {Case{low, 0.8f}, Case{high, 1.1f}}) {
        auto* m = Make(c.topSpeed);
        EXPECT_NEAR(m->SpanScale(), c.scale, 1e-5f);
        Drive(m, 0.f);
        // The first band starts at 0.4, so the slowest car idles at 0.32 and the fastest at 0.44.
        EXPECT_NEAR(m->engineAudio->pitch(), 0.4f * c.scale, 1e-5f) << "standing still in the first band";
        engine::DestroyImmediate(m->gameObject());
        Step();
    }
    EXPECT_GT(EngineSoundController::SpeedSpanScale(high + 50.f), 1.1f) << "not clamped above the fastest";
}

TEST_F(EngineSound, NitroInTheTopBandRaisesThePitchToItsCapAndItFallsBackAfter) {
    auto* m = Make();
    const float s = m->SpanScale();
    Drive(m, 1.3f);
    StepSeconds(0.2f);
    // The fall from 1.2 to 0.8 times the scale takes about 156 frames below. At that rate 300
    // nitro frames are nearly twice what the climb needs, so an exact 1.2 shows that the pitch is
    // held at a cap.
    for (int i = 0; i < 300; ++i) Drive(m, 1.3f, false, false, true);
    EXPECT_FLOAT_EQ(m->engineAudio->pitch(), 1.2f * s);
    float last = m->engineAudio->pitch();
    Drive(m, 1.3f);
    EXPECT_LT(m->engineAudio->pitch(), last) << "falls at the rate it rose";
    for (int i = 0; i < 155; ++i) Drive(m, 1.3f);
    EXPECT_NEAR(m->engineAudio->pitch(), 0.8f * s, 0.01f * s);
    // Without nitro the top band climbs slowly toward the car's own pitch, then drops back.
    last = m->engineAudio->pitch();
    StepSeconds(5.f);
    EXPECT_GT(m->engineAudio->pitch(), last);
    EXPECT_LE(m->engineAudio->pitch(), s);
}

// Game time is stopped, so the wait must be counted in real time. The model still waits at 1.4 s
// and has started by 1.52 s, which brackets the one and a half seconds.
TEST_F(EngineSound, TheCountDownRevStartsAfterOneAndAHalfRealSecondsWhileGameTimeStands) {
    auto* m = Make();
    RememberNames(*m);
    m->status = RaceStatus::Ready;
    engine::Time::SetTimeScale(0.f);
    StepSeconds(1.4f);
    EXPECT_TRUE(m->WaitingForStart());
    EXPECT_FALSE(m->engineAudio->isPlaying());
    StepSeconds(0.12f);
    EXPECT_FALSE(m->WaitingForStart());
    const Told engine = Of(m->engineAudio);
    EXPECT_EQ(engine.clip, ClipName(ESC::EAUDIO_VALTOMU));
    EXPECT_TRUE(engine.playing);
    EXPECT_TRUE(engine.loop);
    Step();
    EXPECT_FLOAT_EQ(m->engineAudio->pitch(), m->SpanScale());
    EXPECT_FLOAT_EQ(m->engineVolume, 0.64f);
}

TEST_F(EngineSound, RacingThatStartsBeforeTheRevStillHasEngineSound) {
    auto* m = Make();
    RememberNames(*m);
    m->status = RaceStatus::Ready;
    engine::Time::SetTimeScale(0.f);
    // Well short of the one and a half seconds, so the rev has not started when the race begins.
    // The first racing frame must end the wait and start the band's clip itself.
    StepSeconds(0.6f);
    engine::Time::SetTimeScale(1.f);
    m->status = RaceStatus::Racing;
    Drive(m, 0.05f);
    EXPECT_FALSE(m->WaitingForStart());
    const Told engine = Of(m->engineAudio);
    EXPECT_EQ(engine.clip, ClipName(ESC::EAUDIO_ONVERYLOW_3000));
    EXPECT_TRUE(engine.playing);
    EXPECT_FLOAT_EQ(engine.volume, 0.64f);
}

TEST_F(EngineSound, TheWaitForAReplayResetsAndSilencesTheEngine) {
    auto* m = Make(200.f, false);
    Drive(m, 0.3f);
    StepSeconds(0.2f);
    // The model had reached a band by now, so gear 0 shows a real reset. The expected volume is
    // 0.64 times the replay's fifth, or 0.128.
    m->status = RaceStatus::WaitPB;
    Step();
    EXPECT_EQ(m->CurrentGear(), 0);
    EXPECT_FALSE(m->WaitingForStart()) << "the replay runs the bands at once";
    EXPECT_FALSE(m->engineAudio->isPlaying());
    EXPECT_FLOAT_EQ(m->engineAudio->volume(), 0.64f * 0.2f);
}

TEST_F(EngineSound, TheSoundSwitchSilencesTheEngineAtOnceAndItComesBack) {
    auto* m = Make();
    Drive(m, 0.3f);
    StepSeconds(0.2f);
    ASSERT_TRUE(m->engineAudio->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::OFF);
    Drive(m, 0.3f);
    for (auto* s : {m->engineAudio, m->turboAudio, m->exhaustAudio}) EXPECT_FALSE(s->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
    Drive(m, 0.3f);
    // Leaves time for the band's clip, which may start only after a shift pause.
    StepSeconds(0.2f);
    for (auto* s : {m->engineAudio, m->turboAudio, m->exhaustAudio}) EXPECT_TRUE(s->isPlaying());
}

TEST_F(EngineSound, PauseHoldsTheSourcesAndPlayGoesOnWithoutAClick) {
    auto* m = Make();
    Drive(m, 0.3f);
    StepSeconds(0.2f);
    const int click = m->gearShiftAudio->mainVoice();
    // Pause and Play are checked with no frame between them, so they must act on the sources
    // directly. An unchanged click voice shows that Play resumes without entering the gear again.
    m->Pause();
    for (auto* s : {m->engineAudio, m->turboAudio, m->exhaustAudio}) EXPECT_FALSE(s->isPlaying());
    m->Play();
    for (auto* s : {m->engineAudio, m->turboAudio, m->exhaustAudio}) EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(m->gearShiftAudio->mainVoice(), click);
    // Stop goes further than Pause: the model is back to waiting for a start.
    m->Stop();
    EXPECT_TRUE(m->WaitingForStart());
    EXPECT_FALSE(m->engineAudio->isPlaying());
}

}  // namespace
