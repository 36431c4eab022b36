// A prize match cannot be paused and is never left standing still: every way of asking for a pause (the button, P,
// the back key, the app going to the background) suspends it behind an alert whose only way on is the prize-race
// list, and the exit button asks first. A career race pauses as before. Headless races on level 3.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "profile/services/UIServices.h"
#include "profile/text/i18n.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/race/control/RaceTestSupport.h"
#include "ui/UiRegistration.h"
#include "ui/base/AbstractController.h"
#include "ui/base/AbstractView.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using engine::KeyCode;

// Races level 3 without a display, asks for a pause or an exit through Do, and checks what the
// HUD, the race status and the loaded scene make of it. SetUp registers the real UI and HUD parts
// plus an empty common scene that only counts its loads, so leaving a race shows up as a number.
// Race starts a match of either kind and brings it to Racing; Do then acts on it and lets frames
// pass before anything is checked. The kind of match, the driving switch and the scene
// registrations are static state, which TearDown puts back for the tests that follow.
class PrizeMatchExit : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        ui::RegisterUi();
        DrivenCars::Install();
        RacePresentation parts;
        hud::FillParts(parts);
        RacePresentation::Register(std::move(parts));
        // A static switch shared with the other tests of the program, hence the matching true in
        // TearDown.
        RaceUI_Screen::playerDrives = false;
        // The scene's loader builds nothing and captures this fixture, so it must not be run after
        // the fixture is gone; TearDown resets the scene manager for that reason as well.
        engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [this] { ++commonScenes; });
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        RaceFixture::TearDown();
        SceneConstant::ResetForTests();
        AbstractController::ResetForTests();
        AbstractView::ResetForTests();
        engine::Resources::ResetForTests();
        engine::SceneManager::ResetForTests();
        services::Registered<services::UIServices>::ResetForTests();
    }

    // Null when there is no race or when its UI is of another type. Race asserts that it is not
    // null, which is why Do and the tests use the result directly.
    RaceUI_Screen* Hud() const { return mgr ? dynamic_cast<RaceUI_Screen*>(mgr->raceUI) : nullptr; }

    // A race on level 3 that has started racing, as a prize match or a career race.
    void Race(bool prize) {
        // Set before StartRace, so that the race is built as the right kind. Being static, it
        // would otherwise keep the value of the previous case.
        SceneConstant::isAwardRank = prize;
        RaceSession::Options o;
        o.levelId = 3;
        o.circles = 1;
        o.opponents = 1;
        o.countDownSeconds = 0.3f;
        ASSERT_NE(StartRace(o), nullptr);
        // The 60 seconds are a limit for a start that hangs, not a wait: the countdown itself is
        // cut to 0.3 seconds. ASSERT macros return from the function they stand in, so this helper
        // has to return void.
        ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
        StepSeconds(0.5f);
        ASSERT_NE(Hud(), nullptr);
    }

    // The player asks for a pause (or to leave) one of the ways the game offers, and the frames it takes pass.
    enum class Ask { PauseButton, PKey, BackKey, Background, ExitButton };
    // The button cases call the HUD directly, while the key cases go through the input state and
    // so need a frame between press and release for the press to be seen.
    void Do(Ask ask) {
        switch (ask) {
            case Ask::PauseButton:
                Hud()->PauseRace();
                break;
            case Ask::PKey:
                KeyDown(KeyCode::P);
                Step();
                KeyUp(KeyCode::P);
                break;
            case Ask::BackKey:
                KeyDown(KeyCode::Escape);
                Step();
                KeyUp(KeyCode::Escape);
                break;
            // The app comes back before the checks are made, so they also show that returning to
            // the foreground does not by itself resume the race.
            case Ask::Background:
                Hud()->OnApplicationPause(true);
                Step();
                Hud()->OnApplicationPause(false);
                break;
            case Ask::ExitButton:
                Hud()->ExitRace();
                break;
        }
        // Common to every way of asking: three more frames for dialogs and windows to settle
        // before the caller looks at them.
        Step(3);
    }

    static std::string Text(int id) { return i18n::GetString(id); }
    // Null for a null controller as well as for one that is not a common dialog, so the caller has
    // one check to make.
    static DialogCommonView* ViewOf(AbstractController* c) {
        auto* d = dynamic_cast<DialogCommonController*>(c);
        return d ? d->View() : nullptr;
    }
    // Not a plain query: it runs two frames first, to let a requested scene load take place. The
    // count must be exactly 1, so a second load of the common scene fails too, and sceneIndex
    // tells the prize-race list from the other places that scene can open on.
    bool LeftForThePrizeList() {
        Step(2);
        return commonScenes == 1 && engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_COMMON &&
               SceneConstant::sceneIndex == SceneConstant::Award;
    }

    // Loads of the common scene since the fixture was made. A test that leaves several races in
    // turn has to set it back to 0 itself.
    int commonScenes = 0;
};

// Runs every way of asking against both kinds of match. The two exit rows differ on purpose: a
// prize match keeps Racing and puts up a question, a career race keeps Racing and shows nothing.
TEST_F(PrizeMatchExit, EveryWayOfAskingForAPauseEndsWhereThePartSaysAndNeverOnAStillPicture) {
    struct Case {
        const char* name;
        bool prize;
        Ask ask;
        RaceStatus status;  // after the request
        bool alert;         // the suspended match's alert (text 214)
        bool question;      // the exit question (text 213)
        bool pauseScreen;
    };
    const Case cases[] = {
        {"prize, pause button", true, Ask::PauseButton, RaceStatus::ARPaused, true, false, false},
        {"prize, P", true, Ask::PKey, RaceStatus::ARPaused, true, false, false},
        {"prize, back key", true, Ask::BackKey, RaceStatus::ARPaused, true, false, false},
        {"prize, app to the background", true, Ask::Background, RaceStatus::ARPaused, true, false, false},
        {"prize, exit button", true, Ask::ExitButton, RaceStatus::Racing, false, true, false},
        {"career, pause button", false, Ask::PauseButton, RaceStatus::Paused, false, false, true},
        {"career, P", false, Ask::PKey, RaceStatus::Paused, false, false, true},
        {"career, back key", false, Ask::BackKey, RaceStatus::Paused, false, false, true},
        {"career, app to the background", false, Ask::Background, RaceStatus::Paused, false, false, true},
        {"career, exit button", false, Ask::ExitButton, RaceStatus::Racing, false, false, false},
    };
    // All ten races run in one fixture, with no SetUp between them, so each also starts from
    // whatever the case before left behind, a suspended match included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race(c.prize);
        RaceUI_Screen* hud = Hud();
        // A prize match offers the exit button where a career race has the pause button.
        EXPECT_EQ(hud->btnPause->activeSelf(), !c.prize);
        EXPECT_EQ(hud->btnExit->activeSelf(), c.prize);
        Do(c.ask);
        EXPECT_EQ(mgr->Status(), c.status);
        EXPECT_EQ(hud->pauseWindowShown, c.pauseScreen);
        // The alert and the question are looked up in every case, so a dialog that appears where
        // it should not fails just as a missing one does.
        AbstractController* alert = hud->MatchSuspendAlert();
        EXPECT_EQ(alert != nullptr, c.alert);
        if (alert) {
            DialogCommonView* v = ViewOf(alert);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->title->text, Text(RaceUIBase::TEXT_MATCH_TITLE));
            EXPECT_EQ(v->content->text, Text(RaceUIBase::TEXT_MATCH_SUSPENDED));
            EXPECT_TRUE(v->btnConfirm->gameObject()->activeInHierarchy());
            EXPECT_FALSE(v->btnCancel->gameObject()->activeInHierarchy()) << "one way on only";
            // The racing window is down: what shows is the alert over the stopped race.
            EXPECT_FALSE(hud->racingWindow->activeSelf());
            // Exactly 0, which is what stops the race under the alert; the frames stepped by the
            // test still run, so the dialog can be answered.
            EXPECT_EQ(engine::Time::timeScale(), 0.f);
        }
        DialogCommonController* question = hud->ExitMatchDialog();
        EXPECT_EQ(question != nullptr, c.question);
        if (question) {
            EXPECT_EQ(question->View()->title->text, Text(RaceUIBase::TEXT_MATCH_TITLE));
            EXPECT_EQ(question->View()->content->text, Text(RaceUIBase::TEXT_EXIT_MATCH));
            // The race goes on under the question.
            const float lap = mgr->racer->PassDistance();
            // Half a second of racing has to add distance. A race frozen under the question would
            // give the same figure twice and fail the strict comparison.
            StepSeconds(0.5f);
            EXPECT_GT(mgr->racer->PassDistance(), lap);
        }
        // Asking alone leaves no race. The counter is not reset between cases, so one load in any
        // of them would also fail those after it.
        EXPECT_EQ(commonScenes, 0);
    }
}

// Takes each dialog to its end. Four ways must load the prize-race list once; cancelling must
// leave the race running and load nothing.
TEST_F(PrizeMatchExit, TheWaysOutOfAPrizeMatchLeadToThePrizeRaceListAndCancelGoesOnRacing) {
    enum class Way { AlertButton, BackKeyOnAlert, ConfirmQuestion, CancelQuestion, PauseUnderQuestion };
    struct Case {
        const char* name;
        Way way;
        bool leaves;
    };
    const Case cases[] = {
        {"the alert's button", Way::AlertButton, true},
        {"the back key on the alert", Way::BackKeyOnAlert, true},
        {"confirming the exit question", Way::ConfirmQuestion, true},
        {"cancelling the exit question", Way::CancelQuestion, false},
        {"a pause while the exit question shows", Way::PauseUnderQuestion, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LeftForThePrizeList wants exactly one load, and the case before may have counted one.
        commonScenes = 0;
        Race(true);
        // Looks the alert up afresh at each call, since it does not exist until the request has
        // been made.
        auto alert = [&] { return dynamic_cast<DialogCommonController*>(Hud()->MatchSuspendAlert()); };
        switch (c.way) {
            case Way::AlertButton:
                Do(Ask::PauseButton);
                ASSERT_NE(alert(), nullptr);
                alert()->Confirm(alert()->View()->btnConfirm->gameObject());
                break;
            case Way::BackKeyOnAlert:
                Do(Ask::BackKey);
                ASSERT_NE(alert(), nullptr);
                // A second, separate press: Do has already released the key that raised the alert,
                // so this one is answered by the alert and not by the race.
                KeyDown(KeyCode::Escape);
                Step();
                KeyUp(KeyCode::Escape);
                Step();
                break;
            case Way::ConfirmQuestion: {
                Do(Ask::ExitButton);
                DialogCommonController* q = Hud()->ExitMatchDialog();
                ASSERT_NE(q, nullptr);
                q->Confirm(q->View()->btnConfirm->gameObject());
                break;
            }
            case Way::CancelQuestion: {
                Do(Ask::ExitButton);
                DialogCommonController* q = Hud()->ExitMatchDialog();
                ASSERT_NE(q, nullptr);
                q->Cancel(q->View()->btnCancel->gameObject());
                // Time for the question to close and for a late pause or scene change to show
                // itself.
                StepSeconds(0.5f);
                EXPECT_EQ(Hud()->ExitMatchDialog(), nullptr);
                EXPECT_EQ(mgr->Status(), RaceStatus::Racing);
                break;
            }
            case Way::PauseUnderQuestion:
                Do(Ask::ExitButton);
                ASSERT_NE(Hud()->ExitMatchDialog(), nullptr);
                // The back key is pressed with the question still open. It must suspend the match
                // as usual and not just close the question.
                Do(Ask::BackKey);
                // The question has nothing left to ask: only the alert stays.
                EXPECT_EQ(Hud()->ExitMatchDialog(), nullptr);
                ASSERT_NE(alert(), nullptr);
                alert()->Confirm(alert()->View()->btnConfirm->gameObject());
                break;
        }
        if (c.leaves) {
            EXPECT_TRUE(LeftForThePrizeList()) << commonScenes << " " << SceneConstant::sceneIndex;
        } else {
            // The same two frames that LeftForThePrizeList waits, so that a load still pending
            // would be counted before the check for 0.
            Step(2);
            EXPECT_EQ(commonScenes, 0);
        }
    }
}

}  // namespace
