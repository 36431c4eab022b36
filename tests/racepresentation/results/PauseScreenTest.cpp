// The pause screen on its own: the back key resumes, the switches store their settings at once, and quitting
// goes to the exam list after an exam and to the level list otherwise.
#include "racepresentation/results/NewPauseController.h"
#include "racepresentation/results/NewPauseView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/LevelInfoManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UILabel.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "ui/widgets/ImageButtonWidget.h"

namespace {

using ringroad::results::NewPauseController;
using ringroad::results::NewPauseView;

// The tests open a pause screen, press its buttons through the controller or its view, and check
// the effect from outside: callbacks run, analytics heard, settings stored, scene opened, or music
// stopped. Open creates the screen and steps once, so tests start from a screen that has been
// active for a frame. Settings, the selected level and the analytics hooks are static state that
// outlives a screen, so each test sets the ones it depends on before it opens one.
class PauseScreenTest : public CatalogueFixture {
protected:
    NewPauseController* Open() {
        NewPauseController* p = NewPauseController::Create();
        Step();
        return p;
    }
};

TEST_F(PauseScreenTest, TheBackKeyResumesOnceLikeTheResumeButton) {
    NewPauseController* p = Open();
    int resumed = 0, restarted = 0;
    p->onResume = [&] { ++resumed; };
    p->onRestart = [&] { ++restarted; };
    // All three calls go to the same screen. Back raises resumed to 1 and uses the screen up, so
    // the Resume and Restart that follow must leave the counts at 1 and 0.
    p->Back(nullptr);
    p->Resume();
    p->Restart();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(restarted, 0);
}

TEST_F(PauseScreenTest, TheAnalyticsHearThePauseAsItOpensAndTheResumeAsItResumesOrRestarts) {
    struct Case {
        const char* button;
        std::function<void(NewPauseController*)> press;
        std::vector<std::string> heard;  // after the screen opened
    } cases[] = {
        {"resume", [](NewPauseController* p) { p->Resume(); }, {"pause", "resume"}},
        {"restart", [](NewPauseController* p) { p->Restart(); }, {"pause", "resume"}},
        {"back key", [](NewPauseController* p) { p->Back(nullptr); }, {"pause", "resume"}},
        {"quit", [](NewPauseController* p) { p->Quit(); }, {"pause"}},
    };
    std::vector<std::string> heard;
    // The hooks are static and the replacements capture the local list by reference, so the old
    // ones must be put back before the test ends. The checks in between are EXPECT, which carry on
    // after a failure; an ASSERT could return before the restore.
    const auto pause = NewPauseController::sendPause, resume = NewPauseController::sendResume;
    NewPauseController::sendPause = [&] { heard.push_back("pause"); };
    NewPauseController::sendResume = [&] { heard.push_back("resume"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        heard.clear();
        // Create is called directly instead of Open, to look at the list between creation and the
        // first step.
        NewPauseController* p = NewPauseController::Create();
        EXPECT_TRUE(heard.empty()) << "nothing before the screen is first active";
        Step();
        EXPECT_EQ(heard, std::vector<std::string>{"pause"});
        c.press(p);
        // The row's list stays the same after two presses: restart still gives one "pause" and one
        // "resume", and quit adds nothing to the "pause".
        c.press(p);  // a second tap
        EXPECT_EQ(heard, c.heard);
        engine::Destroy(p->gameObject());
        Step();
    }
    NewPauseController::sendPause = pause;
    NewPauseController::sendResume = resume;
}

TEST_F(PauseScreenTest, EachSwitchShowsExactlyOneOfItsTwoWidgetsAsStored) {
    struct Case {
        int music, sound;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        // The trace number encodes the row: music 1 with sound 0 prints 10, music 0 with sound 1
        // prints 1.
        SCOPED_TRACE(c.music * 10 + c.sound);
        // The settings go in before Open, because the view takes its first state from them.
        GameSettings::SetMusicSwitch(c.music);
        GameSettings::SetSoundSwitch(c.sound);
        NewPauseView* v = Open()->pauseView;
        auto shown = [](ImageButtonWidget* w) { return w->gameObject()->activeSelf(); };
        // Both widgets of a pair are checked, so a pair with both shown or both hidden fails. Row
        // {0, 1} must show music off and sound on.
        EXPECT_EQ(shown(v->widgetMusicOn), c.music == 1);
        EXPECT_EQ(shown(v->widgetMusicOff), c.music == 0);
        EXPECT_EQ(shown(v->widgetSoundOn), c.sound == 1);
        EXPECT_EQ(shown(v->widgetSoundOff), c.sound == 0);
        // The labels are checked in every row, so they must hold their text even while their
        // widget is hidden.
        EXPECT_EQ(v->labelBgMusicOnOn->text, "On");
        EXPECT_EQ(v->labelSoundOffOff->text, "Off");
        // A tap on the shown widget swaps the pair.
        v->MusicChange();
        EXPECT_EQ(shown(v->widgetMusicOn), c.music == 0);
        EXPECT_EQ(shown(v->widgetMusicOff), c.music == 1);
        engine::Destroy(v->gameObject());
        Step();
    }
}

TEST_F(PauseScreenTest, TheSwitchesStoreTheirSettingsAtOnce) {
    GameSettings::SetMusicSwitch(1);
    GameSettings::SetSoundSwitch(1);
    NewPauseController* p = Open();
    p->pauseView->MusicChange();
    // No step runs between the tap and the read, so a view that saved its settings later, on a
    // following frame or on closing, would fail here.
    EXPECT_EQ(GameSettings::MusicSwitch(), 0);
    p->pauseView->MusicChange();
    EXPECT_EQ(GameSettings::MusicSwitch(), 1);
    EXPECT_TRUE(p->pauseView->MusicOn());
    p->pauseView->SoundChange();
    EXPECT_EQ(GameSettings::SoundSwitch(), 0);
    EXPECT_FALSE(p->pauseView->SoundOn());
}

TEST_F(PauseScreenTest, QuitOpensTheExamListAfterAnExamElseTheLevelList) {
    struct Case {
        int level;
        int scene;
    } cases[] = {{54, SceneConstant::Exam}, {62, SceneConstant::Exam}, {3, SceneConstant::Level}};
    for (const auto& c : cases) {
        int opened = -1;
        // Both lists open through the same common scene, so only sceneIndex tells them apart. It
        // is read inside the loader, as the scene opens, and -1 is left if none opened.
        engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [&] { opened = SceneConstant::sceneIndex; });
        LevelInfoManager::SetSelectedLevelInfo(c.level);
        NewPauseController* p = Open();
        p->Quit();
        Step(2);
        EXPECT_EQ(opened, c.scene) << c.level;
    }
}

TEST_F(PauseScreenTest, MusicSwitchedOffStopsTheMusicAndOnAgainOnlyStoresTheChoice) {
    engine::AudioSystem::ResetForTests();
    Engine().SetAudio(std::make_unique<engine::AudioStage>());
    // The second pass has no music object at all: the switch must still store its setting when
    // there is nothing to stop.
    for (bool withMusic : {true, false}) {
        SCOPED_TRACE(withMusic);
        GameSettings::SetMusicSwitch(1);
        engine::AudioSource* music = nullptr;
        if (withMusic) {
            auto* o = engine::GameObject::Create("Music");
            // The view is never handed the source; the tag is the only link between the two.
            o->tag = NewPauseView::TAG_SOUND_BACKGROUND;
            music = o->AddComponent<engine::AudioSource>();
            // 4000 samples at a rate of 1000 last four seconds, and the clip loops, so it cannot
            // run out on its own and pass for a stop made by the switch.
            music->clip = engine::AudioClip::FromFloats("loop", std::vector<float>(4000, 0.1f), 1000);
            music->loop = true;
            music->Play();
            Step();
            // Without this, the later checks for silence would also pass on music that never
            // started.
            ASSERT_TRUE(music->isPlaying());
        }
        NewPauseController* p = Open();
        p->pauseView->MusicChange();
        EXPECT_EQ(GameSettings::MusicSwitch(), 0);
        if (music) {
            EXPECT_FALSE(music->isPlaying());
        }
        p->pauseView->MusicChange();
        Step();
        EXPECT_EQ(GameSettings::MusicSwitch(), 1);
        EXPECT_TRUE(p->pauseView->MusicOn());
        if (music) {
            EXPECT_FALSE(music->isPlaying()) << "the pause screen does not start the music again";
            engine::Destroy(music->gameObject());
        }
        engine::Destroy(p->gameObject());
        Step();
    }
    engine::AudioSystem::ResetForTests();
}

}  // namespace
