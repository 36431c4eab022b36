/*
 * Checks menu music and click sounds on the two tagged objects that AudioControl makes from its
 * templates when a scene opens. The fixture registers the templates with generated clips and a
 * MenuScene that uses them; tests then call AudioUtil and look at the sources found by tag.
 * Playback depends on the music and sound switches in GameSettings, so the profile is loaded
 * before any scene opens. The sound objects outlive a scene load, which lets a test open the menu
 * twice and compare.
 */
#include "profile/AudioUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "profile/AudioControl.h"
#include "profile/TweenVolume.h"

namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, int samples) {
    return engine::AudioClip::FromFloats(name, std::vector<float>(static_cast<std::size_t>(samples), 0.1f), 8000);
}

class AudioUtilTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine::AudioSystem::ResetForTests();
        music = Clip("menu", 80000);  // 10 s, looping
        // The two sound templates as the scenes give them to AudioControl.
        musicTemplate = engine::Resources::Register("Sound/Music", [this](engine::GameObject& root) {
            root.tag = Constant::TAG_SOUND_BACKGROUND;
            auto* source = root.AddComponent<engine::AudioSource>();
            source->clip = music;
            source->loop = true;
            root.AddComponent<TweenVolume>();
            root.AddComponent<AlwayAudio>();
        });
        // Kept as a member so that tests can compare it with the clip a source holds.
        templateClick = Clip("click", 400);
        clickTemplate = engine::Resources::Register("Sound/Click", [this](engine::GameObject& root) {
            root.tag = Constant::TAG_SOUND_EFFECT;
            root.AddComponent<engine::AudioSource>()->clip = templateClick;
            root.AddComponent<AlwayAudio>();
        });
        engine::SceneManager::Register("MenuScene", [this] {
            // Runs at every load of the scene, so a second OpenMenu brings a new AudioControl that
            // must find the existing sound objects.
            auto* control = engine::GameObject::Create("AudioControl")->AddComponent<AudioControl>();
            control->soundBackgroundPrefab = musicTemplate;
            control->soundEffectPrefab = clickTemplate;
        });
        // Without the load both switches read 0 and the music would not start in any test.
        GameSettings::LoadData();
    }
    void TearDown() override {
        // The reverse of SetUp: the audio system is reset last, after the engine side has been
        // taken down.
        HeadlessEngineTest::TearDown();
        engine::AudioSystem::ResetForTests();
    }
    // Opens a scene with an AudioControl and lets it settle.
    void OpenMenu() {
        engine::SceneManager::LoadScene("MenuScene");
        Step(2);
    }
    // Null when no object carries the tag, which the test that opens no scene relies on.
    engine::AudioSource* Source(const char* tag) {
        auto* object = engine::GameObject::FindWithTag(tag);
        return object ? object->GetComponent<engine::AudioSource>() : nullptr;
    }
    // Has no null check, unlike Source(), so it may be called only after OpenMenu().
    TweenVolume* Fade() {
        return engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND)->GetComponent<TweenVolume>();
    }

    std::shared_ptr<engine::AudioClip> music;
    std::shared_ptr<engine::AudioClip> templateClick;
    const engine::Template* musicTemplate = nullptr;
    const engine::Template* clickTemplate = nullptr;
};

TEST_F(AudioUtilTest, TheFirstControlMakesTheSoundObjectsAndLaterScenesFindThem) {
    OpenMenu();
    ASSERT_NE(Source(Constant::TAG_SOUND_BACKGROUND), nullptr);
    ASSERT_NE(Source(Constant::TAG_SOUND_EFFECT), nullptr);
    EXPECT_TRUE(Source(Constant::TAG_SOUND_BACKGROUND)->isPlaying());
    // The id belongs to one playback. If it is unchanged later, the music was never stopped and
    // started again.
    const int voice = Source(Constant::TAG_SOUND_BACKGROUND)->mainVoice();

    OpenMenu();  // a second scene with its own AudioControl
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag(Constant::TAG_SOUND_BACKGROUND).size(), 1u);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag(Constant::TAG_SOUND_EFFECT).size(), 1u);
    EXPECT_EQ(Source(Constant::TAG_SOUND_BACKGROUND)->mainVoice(), voice);  // the music plays on, not restarted
}

TEST_F(AudioUtilTest, ANewMusicObjectStaysSilentWithMusicOff) {
    // Set before the scene opens, because the music would otherwise start as soon as the control
    // makes its object.
    GameSettings::SetMusicSwitch(0);
    OpenMenu();
    EXPECT_FALSE(Source(Constant::TAG_SOUND_BACKGROUND)->isPlaying());
    EXPECT_FALSE(Fade()->enabled());
}

TEST_F(AudioUtilTest, MenuMusicFollowsTheMusicSwitch) {
    OpenMenu();
    auto* source = Source(Constant::TAG_SOUND_BACKGROUND);
    const int voice = source->mainVoice();
    AudioUtil::PlayBackgroundMusic();  // already playing: left alone
    EXPECT_EQ(source->mainVoice(), voice);

    GameSettings::SetMusicSwitch(0);
    AudioUtil::PlayBackgroundMusic();
    EXPECT_FALSE(source->isPlaying());

    // The music is already stopped here, so this shows that a value other than 0 and 1 does not
    // start it.
    GameSettings::SetMusicSwitch(7);  // not a switch value: nothing
    AudioUtil::PlayBackgroundMusic();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioUtilTest, MusicFadesInOnlyFromSilence) {
    OpenMenu();
    auto* source = Source(Constant::TAG_SOUND_BACKGROUND);
    Step(20);  // the first fade is over and has switched itself off
    ASSERT_FALSE(Fade()->enabled());
    EXPECT_EQ(source->volume(), 1.f);

    AudioUtil::StopBackgroundMusic();
    EXPECT_FALSE(source->isPlaying());
    AudioUtil::PlayBackgroundMusic();  // volume above 0: straight back, no fade
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(Fade()->enabled());

    AudioUtil::StopBackgroundMusic();
    // Stopping leaves the volume where it was, at 1, so it has to be lowered by hand for the next
    // start to fade.
    source->SetVolume(0.f);
    AudioUtil::PlayBackgroundMusic();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Fade()->enabled());
    // Five frames into a fade that was over within twenty above, so the volume must lie strictly
    // between its two ends.
    Step(5);
    EXPECT_GT(source->volume(), 0.f);
    EXPECT_LT(source->volume(), 1.f);
}

TEST_F(AudioUtilTest, ClicksFollowTheSoundSwitchWithOneVoice) {
    OpenMenu();
    auto* click = Source(Constant::TAG_SOUND_EFFECT);
    auto first = Clip("tap", 4000);
    auto second = Clip("swoosh", 4000);

    GameSettings::SetSoundSwitch(0);
    AudioUtil::PlaySoundEffect(first);
    EXPECT_FALSE(click->isPlaying());
    // With the switch off the call must not even swap the clip, so the template's click is still
    // in place.
    EXPECT_EQ(click->clip, templateClick);

    GameSettings::SetSoundSwitch(1);
    AudioUtil::PlaySoundEffect(first);
    EXPECT_TRUE(click->isPlaying());
    // Kept so that the device can be asked about the first sound after the second has taken over
    // the source.
    const int voice = click->mainVoice();
    AudioUtil::PlaySoundEffect(second);  // cuts the first one off
    EXPECT_EQ(click->clip, second);
    EXPECT_NE(click->mainVoice(), voice);
    EXPECT_EQ(engine::AudioSystem::device().State(voice), engine::VoiceState::Stopped);

    AudioUtil::StopSoundEffect();
    EXPECT_FALSE(click->isPlaying());
    // Stopping also clears the clip, so a later call with null cannot simply replay what the
    // source holds; the template's click has to be remembered elsewhere.
    EXPECT_EQ(click->clip, nullptr);
}

TEST_F(AudioUtilTest, ACallWithoutAClipPlaysTheTemplatesClick) {
    // Screens that set no sound of their own still click, even after another screen played its own sound.
    OpenMenu();
    auto* click = Source(Constant::TAG_SOUND_EFFECT);
    AudioUtil::PlaySoundEffect(nullptr);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(click->clip, templateClick);

    const auto chime = Clip("chime", 4000);
    AudioUtil::PlaySoundEffect(chime);
    EXPECT_EQ(click->clip, chime);
    AudioUtil::PlaySoundEffect(nullptr);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(click->clip, templateClick);

    // The click object found by a later scene keeps its click.
    OpenMenu();
    // Empties the source first, so the click heard next can only be the remembered one.
    AudioUtil::StopSoundEffect();
    AudioUtil::PlaySoundEffect(nullptr);
    EXPECT_EQ(Source(Constant::TAG_SOUND_EFFECT)->clip, templateClick);
    EXPECT_TRUE(Source(Constant::TAG_SOUND_EFFECT)->isPlaying());

    GameSettings::SetSoundSwitch(0);
    AudioUtil::StopSoundEffect();
    // The fallback click obeys the sound switch like any other clip.
    AudioUtil::PlaySoundEffect(nullptr);
    EXPECT_FALSE(Source(Constant::TAG_SOUND_EFFECT)->isPlaying());
}

TEST_F(AudioUtilTest, BeforeTheProfileLoadsNothingSounds) {
    OpenMenu();
    GameSettings::ResetForTests();  // both switches read 0 until the load
    // The music started in OpenMenu and has to be silenced first; the check below is then about
    // PlayBackgroundMusic not starting it again.
    AudioUtil::StopBackgroundMusic();
    AudioUtil::PlayBackgroundMusic();
    AudioUtil::PlaySoundEffect(Clip("tap", 4000));
    EXPECT_FALSE(Source(Constant::TAG_SOUND_BACKGROUND)->isPlaying());
    EXPECT_FALSE(Source(Constant::TAG_SOUND_EFFECT)->isPlaying());
}

TEST_F(AudioUtilTest, WithoutTheSoundObjectsNothingHappens) {
    // No scene was opened, so there are no tagged objects and each of the four calls has to return
    // without doing anything.
    AudioUtil::PlayBackgroundMusic();
    AudioUtil::StopBackgroundMusic();
    AudioUtil::PlaySoundEffect(Clip("tap", 4000));
    AudioUtil::StopSoundEffect();
    EXPECT_EQ(Source(Constant::TAG_SOUND_BACKGROUND), nullptr);
}

}  // namespace
