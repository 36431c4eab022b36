/*
 * Exercises the race's sound service with a car, a music clip and one looping ambience that the
 * fixture makes. Calls to the service are checked through its public sources and play counts.
 * Short effects overlap on one shared tool source, while the count-down, nitro and music sounds
 * have sources of their own that can be held, resumed or dropped. The sound and music switches,
 * the car's finished flag and the time scale are shared state that decides what may play, so tests
 * put them back or leave that to the fixture.
 */
#include "racepresentation/sound/SoundController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/GameSettings.h"
#include "race/car/ZorCar.h"
#include "race/control/RaceResource.h"
#include "racepresentation/sound/EngineSoundController.h"
#include "tests/support/EngineFixture.h"

namespace {

using Sound = ringroad::racepresentation::SoundController;

class RaceSound : public EngineFixture {
protected:
    // The music and the ambience must be in the resource before Setup receives it. Both clips hold
    // 22050 samples at 22050 per second, so each lasts one second, and the ambience loops to stay
    // audible for longer.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioSystem::ResetForTests();
        Engine().SetAudio(std::make_unique<engine::AudioStage>());
        GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
        GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
        car = engine::GameObject::Create("Car")->AddComponent<ZorCar>();
        auto* resObject = engine::GameObject::Create("RaceResource");
        res = resObject->AddComponent<RaceResource>();
        res->music = engine::AudioClip::FromFloats("track music", std::vector<float>(22050, 0.1f), 22050);
        auto* ambience = engine::GameObject::Create("Ambience")->AddComponent<engine::AudioSource>();
        ambience->clip = engine::AudioClip::FromFloats("wind", std::vector<float>(22050, 0.1f), 22050);
        ambience->loop = true;
        res->envSounds.emplace_back(ambience);
        sound = engine::GameObject::Create("RaceSound")->AddComponent<Sound>();
        sound->Setup(res, car);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        EngineFixture::TearDown();
    }
    engine::AudioSource* Ambience() const { return res->envSounds.front().Get(); }
    // Waits are built from the clip's own length, so the tests hold if the crash sound is changed.
    float CrashLength() const { return sound->GetSound(Sound::AUDIO_CRASHCAR)->length(); }

    ZorCar* car = nullptr;
    RaceResource* res = nullptr;
    Sound* sound = nullptr;
};

// The fourth crash of a kind is dropped, not queued. The limit is kept for each kind, so a light
// road crash still plays and brings the shared source to four one-shots.
TEST_F(RaceSound, AtMostThreeCrashesOfAKindPlayAtOnceUntilOneHasRunItsLength) {
    for (int i = 0; i < 4; ++i) sound->PlayCrash(Sound::AUDIO_CRASHCAR, 1.f);
    EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 3);
    EXPECT_EQ(sound->PlayCount(Sound::AUDIO_CRASHCAR), 3);
    // Another kind is not held back by them.
    sound->PlayCrash(Sound::AUDIO_CRASHROAD_Light, 1.f);
    EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 4);

    // A paused game holds the counts up.
    engine::Time::SetTimeScale(0.f);
    // Longer than the clip, yet the count stays at 3 because game time stands still. The same wait
    // with time running brings it to 0.
    StepSeconds(CrashLength() + 0.5f);
    EXPECT_EQ(sound->PlayCount(Sound::AUDIO_CRASHCAR), 3);
    engine::Time::SetTimeScale(1.f);
    StepSeconds(CrashLength() + 0.1f);
    EXPECT_EQ(sound->PlayCount(Sound::AUDIO_CRASHCAR), 0);
    sound->PlayCrash(Sound::AUDIO_CRASHCAR, 1.f);
    EXPECT_EQ(sound->PlayCount(Sound::AUDIO_CRASHCAR), 1);
}

// A count that only went down when a crash finished would stay at 3 after an interruption and
// block that kind for good. Each case fills the limit, interrupts it in a different way and
// expects the count to be 0 a frame later.
TEST_F(RaceSound, CrashesThatWereCutShortNeverHoldTheirKindBack) {
    struct Case {
        const char* how;
        void (*cut)(Sound&, RaceResource&, ZorCar&);
    };
    const Case cases[] = {
        {"stop everything (a restart)", [](Sound& s, RaceResource&, ZorCar&) { s.StopAll(); }},
        {"a new set-up (a replay)", [](Sound& s, RaceResource& r, ZorCar& c) { s.Setup(&r, &c); }},
        {"the routines stopped", [](Sound& s, RaceResource&, ZorCar&) { s.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (int i = 0; i < 3; ++i) sound->PlayCrash(Sound::AUDIO_CRASHROAD_Heavy, 1.f);
        ASSERT_EQ(sound->PlayCount(Sound::AUDIO_CRASHROAD_Heavy), 3);
        c.cut(*sound, *res, *car);
        Step();
        EXPECT_EQ(sound->PlayCount(Sound::AUDIO_CRASHROAD_Heavy), 0);
        // Clears one-shots that the interruption may have left sounding, so the single one counted
        // below is the new crash.
        sound->StopToolSound();
        sound->PlayCrash(Sound::AUDIO_CRASHROAD_Heavy, 1.f);
        EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 1);
        // Lets the new crash run out, so the next case starts from a count of zero.
        StepSeconds(3.f);
    }
}

// Tool sounds and crashes share one source, so a single stop has to end all three.
TEST_F(RaceSound, StopToolSoundSilencesEveryOverlappingOneShot) {
    sound->PlayToolSound(Sound::AUDIO_EATN2O);
    sound->PlayToolSound(Sound::AUDIO_PERFECT);
    sound->PlayCrash(Sound::AUDIO_CRASHCAR, 0.5f);
    EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 3);
    sound->StopToolSound();
    EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 0);
}

// Either condition alone must block the effects: calls that return a source give null, crashes add
// no one-shot, and no nitro source is kept. Both conditions are undone at the end of each case, so
// the skid checks after the loop start from normal play.
TEST_F(RaceSound, NoEffectPlaysWithSoundOffOrOnceTheCarHasFinished) {
    struct Case {
        const char* what;
        int soundSwitch;
        bool finished;
    };
    for (const Case& c : {Case{"sound off", GameSettings::SwitchEnum::OFF, false}, Case{"finished", 1, true}}) {
        SCOPED_TRACE(c.what);
        GameSettings::SetSoundSwitch(c.soundSwitch);
        car->isRaceFinished = c.finished;
        EXPECT_EQ(sound->PlaySoundLoop(Sound::AUDIO_COUNTDOWN, 1.f, true), nullptr);
        EXPECT_EQ(sound->PlayOneShotSource(Sound::AUDIO_EATN2O, 1.f, 0), nullptr);
        sound->PlayCrash(Sound::AUDIO_CRASHCAR, 1.f);
        sound->PlayNitroBuy();
        EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 0);
        EXPECT_EQ(sound->audioNitroBuy, nullptr);
        sound->PlaySkid(true, 0.6f);
        if (c.finished) {
            EXPECT_FLOAT_EQ(sound->skidAudio->volume(), 0.f);
        }
        GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
        car->isRaceFinished = false;
    }
    // The skid's strength is raised on its way to a volume: 0.6 gives 0.9, and 0.9 gives full
    // volume, 1. Ending a skid sets the volume to 0 without stopping the loop.
    sound->PlaySkid(true, 0.6f);
    EXPECT_FLOAT_EQ(sound->skidAudio->volume(), 0.9f);
    sound->PlaySkid(true, 0.9f);
    EXPECT_FLOAT_EQ(sound->skidAudio->volume(), 1.f);
    sound->PlaySkid(false, 0.9f);
    EXPECT_FLOAT_EQ(sound->skidAudio->volume(), 0.f);
    EXPECT_TRUE(sound->skidAudio->isPlaying()) << "the skid loop runs on silently between skids";
}

TEST_F(RaceSound, WithSoundOffResumingTheGameStopsEverything) {
    sound->Play10SCountDown();
    ASSERT_NE(sound->audio10Sec, nullptr);
    // Pausing keeps the source and only holds it, which is why the pointer can still be used on
    // the next line. Resuming with sound off drops it to null.
    sound->OnPauseGame();
    EXPECT_FALSE(sound->audio10Sec->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::OFF);
    sound->OnResumeGame();
    EXPECT_EQ(sound->audio10Sec, nullptr);
    EXPECT_FALSE(sound->skidAudio->isPlaying());
    EXPECT_TRUE(sound->engineSound->WaitingForStart());
}

// Pause holds every kept sound, but resume releases only some of them: the count-down and the
// nitro go on, and the resume count stays held.
TEST_F(RaceSound, PauseAndResumeHoldAndReleaseTheKeptSounds) {
    sound->Play10SCountDown();
    sound->PlayNitroTemp();
    sound->PlayResumeSound();
    sound->PlayToolSound(Sound::AUDIO_ADDTIME);
    sound->OnPauseGame();
    for (auto* s : {sound->audio10Sec, sound->audioNitroTemp, sound->audioSources[Sound::AUDIO_RESUME]})
        EXPECT_FALSE(s->isPlaying());
    // The position at the pause. Half a second passes before resuming, so an equal position
    // afterwards shows that the sound neither ran on nor began again.
    const float held = sound->audio10Sec->time();
    StepSeconds(0.5f);
    EXPECT_EQ(sound->toolAudio->oneShotsPlaying(), 1) << "the paused one-shot does not run out";
    sound->OnResumeGame();
    EXPECT_TRUE(sound->audio10Sec->isPlaying());
    EXPECT_FLOAT_EQ(sound->audio10Sec->time(), held);
    EXPECT_TRUE(sound->audioNitroTemp->isPlaying());
    EXPECT_FALSE(sound->audioSources[Sound::AUDIO_RESUME]->isPlaying()) << "the resume count stays paused";
    sound->Stop10SCountDown();
    EXPECT_EQ(sound->audio10Sec, nullptr);
    sound->StopNitroBuy();  // none playing: nothing happens
    EXPECT_EQ(sound->audioNitroBuy, nullptr);

    // A nitro sound that has played out is not started again by a pause and resume.
    sound->PlayNitroBuy();
    // Runs past the end of the clip, so the source still exists but is no longer playing. Resume
    // has to tell that apart from a source that the pause stopped.
    StepSeconds(sound->GetSound(Sound::AUDIO_USEN2O_Buy)->length() + 0.1f);
    ASSERT_NE(sound->audioNitroBuy, nullptr);
    EXPECT_FALSE(sound->audioNitroBuy->isPlaying());
    sound->OnPauseGame();
    sound->OnResumeGame();
    EXPECT_FALSE(sound->audioNitroBuy->isPlaying());
}

// With music off the race music call makes no source and starts no ambience. PlayEnvSounds does
// not ask the music switch, so the ambience can be heard on its own.
TEST_F(RaceSound, TheMusicSwitchDecidesRaceMusicButNotThePreviewsAmbience) {
    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::OFF);
    sound->PlayBackgroundMusic(true);
    EXPECT_EQ(sound->backgroundAudio, nullptr);
    EXPECT_FALSE(Ambience()->isPlaying());
    sound->PlayEnvSounds();
    EXPECT_TRUE(Ambience()->isPlaying());

    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
    sound->PlayBackgroundMusic(true);
    ASSERT_NE(sound->backgroundAudio, nullptr);
    EXPECT_TRUE(sound->backgroundAudio->isPlaying());
    EXPECT_TRUE(sound->backgroundAudio->loop);
    EXPECT_FLOAT_EQ(sound->backgroundAudio->volume(), 0.6f);
    sound->SetBackgroundMusicVol(0.8f);
    EXPECT_FLOAT_EQ(sound->backgroundAudio->volume(), 0.8f);

    // Switched off in the middle of the race: quiet from the next frame, and back when switched on.
    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::OFF);
    // The switch is noticed in a frame update and not at the moment it is set, so one step is
    // needed before checking.
    Step();
    EXPECT_FALSE(sound->backgroundAudio->isPlaying());
    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
    Step();
    EXPECT_TRUE(sound->backgroundAudio->isPlaying());

    // Stops the music and the ambience together, but keeps the music source, so the pointer stays
    // usable.
    sound->StopBackgroundMusic();
    EXPECT_FALSE(sound->backgroundAudio->isPlaying());
    EXPECT_FALSE(Ambience()->isPlaying());
}

TEST_F(RaceSound, TheReplayMusicPlaysAtFullVolumeAndResumesWhereItWas) {
    sound->PlayPlayBackMusic(true);
    ASSERT_NE(sound->playbackAudio, nullptr);
    EXPECT_FLOAT_EQ(sound->playbackAudio->volume(), 1.f);
    StepSeconds(0.3f);
    sound->PausePlayBackMusic();
    // Read while paused and compared after a further 0.3 s, so both a restart and silent running
    // on would show as a different time.
    const float at = sound->playbackAudio->time();
    StepSeconds(0.3f);
    sound->ResumePlayBackMusic();
    EXPECT_TRUE(sound->playbackAudio->isPlaying());
    EXPECT_FLOAT_EQ(sound->playbackAudio->time(), at);
    EXPECT_TRUE(Ambience()->isPlaying());
}

// When sound goes off, the nitro source is dropped to null, while the skid loop and the ambience
// are only silenced. Those two loops play again one frame after sound returns, with no new call to
// start them.
TEST_F(RaceSound, TheSoundSwitchStopsTheEffectsAtOnce) {
    sound->PlayNitroBuy();
    sound->PlayEnvSounds();
    ASSERT_TRUE(sound->audioNitroBuy->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::OFF);
    Step();
    EXPECT_EQ(sound->audioNitroBuy, nullptr);
    EXPECT_FALSE(sound->skidAudio->isPlaying());
    EXPECT_FALSE(Ambience()->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
    Step();
    EXPECT_TRUE(sound->skidAudio->isPlaying());
    EXPECT_TRUE(Ambience()->isPlaying());
}

}  // namespace
