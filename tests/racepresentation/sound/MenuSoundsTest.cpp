/*
 * Checks that menu scenes share one music object and one click object, and that the music and
 * sound switches govern them separately. Two small scenes both ask for the menu audio; the first
 * load creates the objects and the second must find them by tag. The music fades in over time, so
 * its full volume is checked only after the fade has passed.
 */
#include "racepresentation/sound/MenuSounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ringroad::racepresentation;

class MenuSounds : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioSystem::ResetForTests();
        Engine().SetAudio(std::make_unique<engine::AudioStage>());
        RegisterMenuSounds();
        // Both scenes run the same set-up code, so a second music or effect object after the
        // second load would mean that the existing one was not found.
        for (const char* name : {"MenuA", "MenuB"})
            engine::SceneManager::Register(name, [] { AddMenuAudio(*engine::GameObject::Create("Audio")); });
    }
    // The scene list is cleared only after the engine has been torn down.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::SceneManager::ResetForTests();
    }
    // Steps two frames after the request, so the callers look at a scene whose objects have been
    // made.
    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        Step(2);
    }
    // Looks the object up by tag each time and gives null when there is none, so a test can
    // compare the result across scene loads.
    engine::AudioSource* Music() const {
        engine::GameObject* go = engine::GameObject::FindWithTag(Constant::TAG_SOUND_BACKGROUND);
        return go ? go->GetComponent<engine::AudioSource>() : nullptr;
    }
};

TEST_F(MenuSounds, TheFirstMenuMakesBothObjectsAndLaterMenusFindThem) {
    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
    Load("MenuA");
    engine::AudioSource* music = Music();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT), nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_LT(music->volume(), 0.1f) << "fading in from silence";
    StepSeconds(MENU_MUSIC_FADE + 0.1f);
    EXPECT_FLOAT_EQ(music->volume(), MENU_MUSIC_VOLUME);

    Load("MenuB");
    EXPECT_EQ(Music(), music) << "the same music object, still playing";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag(Constant::TAG_SOUND_BACKGROUND).size(), 1u);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag(Constant::TAG_SOUND_EFFECT).size(), 1u);
}

// With music off the object is still made but does not play, which lets it start later without
// another scene load. Clicks consult the sound switch at each call: the first is dropped and the
// second, after switching on, is heard.
TEST_F(MenuSounds, WithTheMusicSwitchOffTheMusicIsMadeSilentAndClicksFollowTheSoundSwitch) {
    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::OFF);
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::OFF);
    Load("MenuA");
    ASSERT_NE(Music(), nullptr);
    EXPECT_FALSE(Music()->isPlaying());
    auto* click = engine::GameObject::FindWithTag(Constant::TAG_SOUND_EFFECT)->GetComponent<engine::AudioSource>();
    AudioUtil::PlaySoundEffect(assets::GameSounds::Get().Find(assets::SOUND_CLICK));
    EXPECT_FALSE(click->isPlaying());
    GameSettings::SetSoundSwitch(GameSettings::SwitchEnum::ON);
    AudioUtil::PlaySoundEffect(assets::GameSounds::Get().Find(assets::SOUND_CLICK));
    EXPECT_TRUE(click->isPlaying());

    GameSettings::SetMusicSwitch(GameSettings::SwitchEnum::ON);
    // The music is asked for again after the switch goes on; it then starts from silence and needs
    // the whole fade to reach its volume.
    AudioUtil::PlayBackgroundMusic();
    EXPECT_TRUE(Music()->isPlaying());
    StepSeconds(MENU_MUSIC_FADE + 0.1f);
    EXPECT_FLOAT_EQ(Music()->volume(), MENU_MUSIC_VOLUME) << "started silent, so it fades in";
}

}  // namespace
