// The tutorial of the first races: the step rules on their own, the drift judge, and whole headless races on
// levels 0 and 2 where the steps show at their distances, hold the race on real time and are not shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConst.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RacePresentation.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"
#include "racepresentation/results/ResultHud.h"
#include "racepresentation/tutorial/RaceTutorial.h"
#include "racepresentation/tutorial/TurnLeft_Button.h"
#include "racepresentation/tutorial/TutorialSteps.h"
#include "tests/race/control/RaceTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using ringroad::results::ResultHud;
using namespace ringroad::tutorial;

// A drift's distances run on from the start of the race, while the turn's place is given within
// one lap, so both have to be brought to the same lap. On a road of 1000, a drift from 1280 to
// 1320 is 280 to 320 of the second lap and takes in the turn's start at 300. From 310 to 350 it
// touches neither 300 nor 360 and fails, although the car drifted in the turn throughout.
TEST(DriftJudge, ADriftPassesWhenTheTurnsStartOrEndLiesWithinIt) {
    constexpr float road = 1000.f;
    struct Case {
        const char* what;
        float begin, end;
        bool passes;
    };
    // The turn runs from 300 to 360 metres into the lap.
    const Case cases[] = {
        {"from before the turn into it", 280.f, 320.f, true},
        {"from inside the turn beyond its end", 330.f, 380.f, true},
        {"over the whole turn", 290.f, 370.f, true},
        {"wholly inside the turn", 310.f, 350.f, false},
        {"wholly before the turn", 200.f, 290.f, false},
        {"wholly after the turn", 365.f, 400.f, false},
        {"into the turn on the second lap", 1280.f, 1320.f, true},
        {"inside the turn on the third lap", 2310.f, 2350.f, false},
        {"across the line into a turn at the lap's start", 990.f, 1010.f, true},
    };
    for (const Case& c : cases) {
        // The case's own text picks its turn: the one that mentions the lap's start gets a turn
        // from 5 to 65, which the drift from 990 to 1010 meets at 1005. Rewording that case would
        // move its turn to 300.
        const bool startTurn = std::string(c.what).find("lap's start") != std::string::npos;
        EXPECT_EQ(DriftCoversTurn(c.begin, c.end, startTurn ? 5.f : 300.f, 60.f, road), c.passes) << c.what;
    }
}

// An engine without a race: the steps are made directly, and the wall test further down installs
// the physics for itself.
class TutorialStepRules : public EngineFixture {};

TEST_F(TutorialStepRules, EachStepCountsItsShowsAndTheLessonsEndByTheirOwnRules) {
    // The bottle lesson shows twice at most; past that it ends the first tutorial.
    ViewPickNitro pick("GuidePickNitro");
    EXPECT_TRUE(pick.NeedShow());
    pick.SetShowCount(2);
    // Setting the count finishes nothing by itself. It is the refused NeedShow that marks the
    // tutorial as finished, so asking has an effect and the order of these checks matters.
    EXPECT_FALSE(RaceConst::GuideFinished_LEVEL_11());
    EXPECT_FALSE(pick.NeedShow());
    EXPECT_TRUE(RaceConst::GuideFinished_LEVEL_11());

    // The drift lesson shows three times at most, and not at all once a drift went through its turn.
    ViewTouchDrift drift("GuideTouchDrift");
    drift.SetShowCount(2);
    EXPECT_TRUE(drift.NeedShow());
    // Recording the pass finishes the lesson at once, before NeedShow is asked again. With two
    // shows counted, the step would otherwise have had one more to come.
    ViewTouchDrift::SetPassDrift(1);
    EXPECT_EQ(engine::Prefs::GetInt(ViewTouchDrift::KEY_PASSDRIFT), 1);
    EXPECT_TRUE(RaceConst::GuideFinished_LEVEL_13());
    EXPECT_FALSE(drift.NeedShow());

    // Any other step shows once; one object listed twice shares its count.
    ViewButtons buttons("GuideButtons");
    EXPECT_TRUE(buttons.NeedShow());
    // The count goes by the step's name, not by the object, so a second step made under the same
    // name stops the first.
    ViewButtons same("GuideButtons");
    same.SetShowCount(1);
    EXPECT_FALSE(buttons.NeedShow());
}

TEST_F(TutorialStepRules, TheBoxTakesColourTagsOnlyOffTextsThatHaveThem) {
    EXPECT_EQ(PlainText(580), "Left Arrow");
    EXPECT_EQ(PlainText(627), i18n::GetString(627));
}

// Whole races with a HUD that carries the tutorial. A test starts a race, answers the control
// choice if the level has one, and then steps from one shown lesson to the next. The HUD and the
// tutorial are looked up through the race manager at each use rather than kept, because the
// tutorial goes away while a race is still running once its lessons are done.
class TutorialRace : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        ringroad::results::FillParts(parts);
        RacePresentation::Register(std::move(parts));
        // The tutorial teaches a player who drives; the car speeds up by itself.
        RaceUI_Screen::playerDrives = true;
        // The setting is static and outlasts a test, so tilt starts switched off here; the test
        // that needs a sensor switches it on before its race starts.
        GameSettings::SetGravitySensorEnable(false);
    }
    void TearDown() override {
        GameSettings::SetGravitySensorEnable(false);
        RaceFixture::TearDown();
    }
    // Null when there is no race or when its screen is of another type. Tutorial() passes that
    // null on, so tests check it before they go further.
    ResultHud* Hud() const { return mgr ? dynamic_cast<ResultHud*>(mgr->raceUI) : nullptr; }
    RaceTutorial* Tutorial() const { return Hud() ? Hud()->Tutorial() : nullptr; }
    RaceManager* Start(int levelId) {
        RaceSession::Options o;
        o.levelId = levelId;
        o.circles = 1;
        o.opponents = 1;
        o.countDownSeconds = 0.2f;
        return StartRace(o);
    }
    // Steps frames for `seconds` of real time (the race's clock may stand still).
    void StepRealSeconds(float seconds) {
        const float t0 = engine::Time::realtimeSinceStartup();
        // The limit counts frames, so a clock that stands still ends the wait instead of hanging
        // the test.
        StepUntil([&] { return engine::Time::realtimeSinceStartup() - t0 >= seconds; }, 100000);
    }
    // Steps until the current step shows; answers it.
    AbstractTutorialView* UntilStepShows(int frames = 20000) {
        // When the frames run out, the current step is still answered even though it is hidden. A
        // result that is not null therefore does not prove that a step shows, and callers that
        // depend on it check isVisible too.
        StepUntil(
            [this] { return Tutorial() && Tutorial()->GetCurrentView() && Tutorial()->GetCurrentView()->isVisible; },
            frames);
        return Tutorial() ? Tutorial()->GetCurrentView() : nullptr;
    }
    // The control choice, answered with the keys; the count-down follows the flash.
    void ChooseKeys() {
        auto* choice = dynamic_cast<ViewControlSelect*>(Tutorial()->GetCurrentView());
        // A failed assertion leaves this helper and not the test that called it. The tutorial
        // itself has to exist already, since it is used here without a check.
        ASSERT_NE(choice, nullptr);
        choice->OnTouchSelected();
        ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    }
};

TEST_F(TutorialRace, OnlyTheFirstLevelsWithTheirLessonUnfinishedGetATutorial) {
    struct Case {
        int level;
        const char* flag;
        bool tutorial;
    };
    // Level 1 has no tutorial even with both flags clear, and levels 0 and 2 lose theirs to their
    // own flag. Level 0 with its flag clear is left out because its control choice would hold the
    // count-down, and the wait for Racing below would fail.
    const Case cases[] = {{1, nullptr, false},
                          {0, RaceConst::KEY_LEVEL11, false},
                          {2, RaceConst::KEY_LEVEL13, false},
                          {2, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Both flags are cleared on each pass, since the case before may have set one, and this is
        // done before the race starts and decides on its tutorial.
        engine::Prefs::SetInt(RaceConst::KEY_LEVEL11, 0);
        engine::Prefs::SetInt(RaceConst::KEY_LEVEL13, 0);
        if (c.flag) engine::Prefs::SetInt(c.flag, 1);
        ASSERT_NE(Start(c.level), nullptr);
        // Nothing holds the count-down on any of these.
        ASSERT_TRUE(RunUntil(RaceStatus::Racing, 30.f));
        EXPECT_EQ(Tutorial() != nullptr, c.tutorial);
    }
}

TEST_F(TutorialRace, TheControlChoiceHoldsTheCountDownUntilAButtonAndItsFlash) {
    ASSERT_NE(Start(0), nullptr);
    Step(60);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(mgr->Status(), RaceStatus::Idle) << "the count-down waits for the choice";
    auto* choice = dynamic_cast<ViewControlSelect*>(Tutorial()->GetCurrentView());
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible);
    EXPECT_TRUE(Tutorial()->ScreenColliderShown());
    // No accelerometer was seen: tilt is not offered, and asking for it does nothing.
    EXPECT_FALSE(choice->buttonGravity->activeSelf());
    EXPECT_TRUE(choice->buttonTouch->activeSelf());
    choice->OnGravitySelected();
    // Frames pass after the refused choice, so that a count-down started late by it would be
    // noticed as well.
    Step(30);
    EXPECT_EQ(mgr->Status(), RaceStatus::Idle);

    choice->OnTouchSelected();
    choice->OnTouchSelected();  // a second tap during the flash changes nothing
    EXPECT_EQ(mgr->Status(), RaceStatus::Idle) << "the count-down starts at the flash's black moment";
    ASSERT_TRUE(StepUntil([this] { return mgr->Status() == RaceStatus::Ready; }, 200));
    EXPECT_EQ(Hud()->GetInputMode(), RaceKeys::InputMode::ScreenMode);
    // Two taps came in, yet the list has moved by one step and the stored count is 1: the flash
    // took them as a single choice.
    EXPECT_EQ(Tutorial()->ViewIndex(), 1);
    EXPECT_FALSE(Tutorial()->ScreenColliderShown());
    EXPECT_EQ(engine::Prefs::GetInt("GuideControlSelect"), 1);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
}

TEST_F(TutorialRace, TheTutorialsLayerShowsWithEachStepAndMarksTheControlItTeaches) {
    ASSERT_NE(Start(0), nullptr);
    Step(10);
    RaceTutorial* tc = Tutorial();
    ASSERT_NE(tc, nullptr);
    ASSERT_NE(tc->cameraObject, nullptr);
    auto* choice = dynamic_cast<ViewControlSelect*>(tc->GetCurrentView());
    ASSERT_NE(choice, nullptr);
    // The choice shows before the count-down, in the tutorial's layer, with the keys' card marked.
    EXPECT_TRUE(tc->cameraObject->activeSelf());
    EXPECT_TRUE(choice->object->activeInHierarchy());
    EXPECT_EQ(choice->object->transform().parent(), &tc->cameraObject->transform());
    ASSERT_NE(tc->effectButtonSelected, nullptr);
    // The glow is searched for under each child of the card, one level below the card itself, and
    // one find is enough.
    bool marked = false;
    for (int i = 0; i < choice->buttonTouch->transform().childCount(); ++i)
        marked |= choice->buttonTouch->transform().GetChild(i)->Find("Glow") != nullptr;
    EXPECT_TRUE(marked) << "the highlight stands on the keys' card";
    choice->OnTouchSelected();
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    EXPECT_FALSE(tc->cameraObject->activeSelf()) << "no step shows: the layer is down";
    // The left-turn hint knows its HUD.
    auto keys = tc->gameObject()->GetComponentsInChildren<TurnLeft_Button>(true);
    // The true passed to the search takes in inactive objects, which matters now that the layer is
    // down.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->gui, Hud());
    // The lists no level selects are held all the same.
    EXPECT_EQ(tc->ViewNitros().size(), 2u);
    EXPECT_EQ(tc->ViewTurnAdvance().size(), 2u);
    EXPECT_EQ(tc->ViewPickAdvance().size(), 1u);
    // Addresses are compared, not contents, so a level's list with equal steps would still count
    // as a different list.
    for (int level : {0, 1, 2, 3})
        for (const auto* list : {&tc->ViewNitros(), &tc->ViewTurnAdvance(), &tc->ViewPickAdvance()})
            EXPECT_NE(&tc->GetCurrentTurtorial(level), list) << level;
}

TEST_F(TutorialRace, WithASensorTheTiltChoiceSteersByTilt) {
    GameSettings::SetGravitySensorEnable(true);
    ASSERT_NE(Start(0), nullptr);
    Step(10);
    ASSERT_NE(Tutorial(), nullptr);
    auto* choice = dynamic_cast<ViewControlSelect*>(Tutorial()->GetCurrentView());
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->buttonGravity->activeSelf());
    choice->OnGravitySelected();
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    EXPECT_EQ(Hud()->GetInputMode(), RaceKeys::InputMode::SensorMode);
}

TEST_F(TutorialRace, AStepShowsAtItsDistanceAndItsGetButtonRunsOnRealTime) {
    ASSERT_NE(Start(0), nullptr);
    Step(5);
    ASSERT_NE(Tutorial(), nullptr);
    ChooseKeys();

    AbstractTutorialView* turn = UntilStepShows();
    ASSERT_NE(turn, nullptr);
    ASSERT_TRUE(turn->isVisible);
    EXPECT_EQ(turn->Name(), "GuideTouchTurn");
    // Kept for two checks: that the step came up at its mark, and, seconds of real time later,
    // that the car has not moved from this very spot.
    const float at = mgr->racer->PassDistance();
    EXPECT_GE(at, turn->showDistance);
    // The 5 metres allow for what the car covers in the frame that crosses the mark.
    EXPECT_LT(at, turn->showDistance + 5.f) << "it shows as the distance is reached";
    // The race stands still while the step is up.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Tutorial()->MsgBoxShown());
    EXPECT_EQ(Tutorial()->boxLine1, i18n::GetString(578)) << "the keys' lesson for a player on keys";
    EXPECT_EQ(Tutorial()->boxLine3, i18n::GetString(584) + "  " + i18n::GetString(585));

    // GET within the first second is ignored.
    StepRealSeconds(0.5f);
    Tutorial()->OnGet();
    EXPECT_TRUE(turn->isVisible);
    EXPECT_TRUE(Tutorial()->MsgBoxShown());
    // After five seconds without a press the button is highlighted.
    StepRealSeconds(2.f);
    EXPECT_FALSE(Tutorial()->GetButtonHiliShown());
    StepRealSeconds(3.f);
    EXPECT_TRUE(Tutorial()->GetButtonHiliShown());
    EXPECT_EQ(mgr->racer->PassDistance(), at) << "nothing moved on game time";

    // This press comes well after the first second, so it is taken: the step hides, its show is
    // counted, the list moves from 1 to 2 and the race's clock runs again.
    Tutorial()->OnGet();
    EXPECT_FALSE(turn->isVisible);
    EXPECT_FALSE(Tutorial()->MsgBoxShown());
    EXPECT_FALSE(Tutorial()->GetButtonHiliShown());
    EXPECT_EQ(Tutorial()->ViewIndex(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(turn->ShowCount(), 1);

    // The next lesson shows at its own distance.
    AbstractTutorialView* pick = UntilStepShows();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Name(), "GuidePickNitro");
    auto* bottles = dynamic_cast<ViewPickNitro*>(pick);
    ASSERT_NE(bottles, nullptr);
    ASSERT_EQ(bottles->stepDistances.size(), 2u);
    // By now showDistance already holds the second distance, so the arrival is checked against the
    // first entry of the list instead.
    EXPECT_GE(mgr->racer->PassDistance(), bottles->stepDistances[0]);
    // Shown at list position 2, it takes its second distance as its next show distance.
    EXPECT_EQ(pick->showDistance, bottles->stepDistances[1]);
}

TEST_F(TutorialRace, AFirstRaceShowsEachStepOnce) {
    ASSERT_NE(Start(0), nullptr);
    Step(5);
    ASSERT_NE(Tutorial(), nullptr);
    ChooseKeys();
    std::vector<std::string> shown;
    // Three things end the collecting: the tutorial going away, the race leaving Racing, and ten
    // steps, which stops a lesson that keeps coming back.
    while (Tutorial() && mgr->Status() == RaceStatus::Racing && shown.size() < 10) {
        AbstractTutorialView* step = UntilStepShows(60000);
        if (!step || !step->isVisible) break;
        shown.push_back(step->Name());
        // GET is ignored during a step's first second. A shorter wait would leave the step up, and
        // the next pass would record it again.
        StepRealSeconds(1.2f);
        Tutorial()->OnGet();
    }
    // The control choice is not in the list because ChooseKeys answered it before the collecting
    // began.
    EXPECT_EQ(shown, (std::vector<std::string>{"GuideTouchTurn", "GuidePickNitro", "GuideUseNitro", "GuideButtons"}));
}

// A wall between the car and the race camera keeps a step waiting; the open road does not.
TEST_F(TutorialStepRules, AStepWaitsWhileAWallStandsBetweenTheCameraAndTheCar) {
    engine::Physics::Install(Engine());
    auto* wall = engine::GameObject::Create("Wall");
    wall->layer = RaceConst::LAYER_ROADSIDE;
    wall->transform().SetPosition({0.f, 2.f, -5.f});
    // Centred on its position, the wall reaches from -5 to 5 across, from 0 to 4 in height and
    // from -5.25 to -4.75 in depth. The line from an eye at depth -8 to the car passes through it,
    // while an eye at -4 already stands on the car's side.
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.f, 4.f, 0.5f});
    const engine::Vector3 car{0.f, 0.f, 0.f};
    const struct {
        const char* what;
        engine::Vector3 eye;
        bool clear;
    } cases[] = {
        {"behind the car, beyond the wall", {0.f, 2.5f, -8.f}, false},
        {"inside the wall", {0.f, 2.f, -5.f}, false},
        {"behind the car, short of the wall", {0.f, 2.5f, -4.f}, true},
        {"in front of the car", {0.f, 2.5f, 8.f}, true},
    };
    // A frame runs between placing the wall and asking about it, so that the physics has the
    // collider where it belongs.
    Step();
    for (const auto& c : cases) EXPECT_EQ(RaceTutorial::ViewClear(c.eye, car), c.clear) << c.what;
}

TEST_F(TutorialRace, PausingWhileAStepShowsKeepsThatStep) {
    ASSERT_NE(Start(0), nullptr);
    Step(5);
    ASSERT_NE(Tutorial(), nullptr);
    ChooseKeys();
    AbstractTutorialView* turn = UntilStepShows();
    ASSERT_NE(turn, nullptr);
    // The step already holds the clock at 0 when the pause comes. Continuing must therefore bring
    // back that 0 and not the 1 of a running race, or the car would drive on behind the open
    // lesson.
    Hud()->PauseRace();
    ASSERT_TRUE(StepUntil([this] { return mgr->Status() == RaceStatus::Paused; }, 60));
    EXPECT_TRUE(Tutorial()->Suspended());
    Hud()->ContinueRace();
    ASSERT_TRUE(StepUntil([this] { return mgr->Status() == RaceStatus::Racing; }, 2000));
    EXPECT_FALSE(Tutorial()->Suspended());
    EXPECT_EQ(Tutorial()->GetCurrentView(), turn);
    EXPECT_TRUE(turn->isVisible);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the step still holds the race";
}

TEST_F(TutorialRace, AStepShownInAnEarlierRaceIsSkippedAndTheCountDownRunsAtOnce) {
    ASSERT_NE(Start(0), nullptr);
    Step(5);
    ASSERT_NE(Tutorial(), nullptr);
    ChooseKeys();
    AbstractTutorialView* turn = UntilStepShows();
    ASSERT_NE(turn, nullptr);
    StepRealSeconds(1.2f);
    Tutorial()->OnGet();

    // The race again, from the start: the choice was made, the steering lesson was seen.
    Hud()->RestartRace();
    ASSERT_TRUE(StepUntil([this] { return mgr->Status() == RaceStatus::Ready; }, 200)) << "no choice to wait for";
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    ASSERT_NE(Tutorial(), nullptr);
    // Position 0, the control choice, was passed over at the start because its stored count is
    // already 1. The steering lesson at position 1 is still waiting for its distance.
    EXPECT_EQ(Tutorial()->ViewIndex(), 1);
    ASSERT_TRUE(StepUntil([this] { return Tutorial()->ViewIndex() == 2; }, 5000));
    // The lesson is skipped when its distance is reached, not beforehand: the index was still 1
    // when racing began and moves on no earlier than 40 metres.
    EXPECT_GE(mgr->racer->PassDistance(), 40.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "a skipped step does not hold the race";
    EXPECT_EQ(engine::Prefs::GetInt("GuideTouchTurn"), 1) << "a skipped step is not counted";
}

TEST_F(TutorialRace, TheDriftLessonPointsAtTheTurnAheadOfEachOfItsDistances) {
    ASSERT_NE(Start(2), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 30.f));
    ASSERT_NE(Tutorial(), nullptr);
    const auto& list = Tutorial()->SelectedViews();
    ASSERT_FALSE(list.empty());
    auto* lesson = dynamic_cast<ViewTouchDrift*>(list[0]);
    ASSERT_NE(lesson, nullptr);
    // One distance for each place in the list, so the lesson can move its mark on as the list
    // advances.
    ASSERT_EQ(lesson->stepDistances.size(), list.size());
    for (float d : lesson->stepDistances) {
        ZorSection* s = ZorRaceWay::instance->FindSection(d);
        ASSERT_NE(s, nullptr);
        // The lesson has to come up on a piece without a drift angle, directly before the turn it
        // talks about, to leave the player time to act.
        EXPECT_EQ(s->driftAngle, 0) << d;
        EXPECT_NE(s->Next()->driftAngle, 0) << "the section after the lesson's distance is a turn";
    }

    AbstractTutorialView* shown = UntilStepShows();
    ASSERT_EQ(shown, lesson);
    EXPECT_GE(mgr->racer->PassDistance(), lesson->stepDistances[0]);
    // The section the lesson keeps is the turn ahead, not the straight on which the car stands
    // when the step shows.
    ASSERT_NE(lesson->currentSection, nullptr);
    EXPECT_NE(lesson->currentSection->driftAngle, 0);
    // Text 580 is the left arrow's name, so a false entry points left and a true one takes 581.
    const int side = lesson->leftOrRight[0] ? 581 : 580;
    const std::string expected = [&] {
        std::string s = i18n::GetString(603);
        // The mark {0} is three characters long and gives way to the key's name without its colour
        // tags. The text must contain it, since replace throws when find comes back empty-handed.
        s.replace(s.find("{0}"), 3, PlainText(side));
        return s;
    }();
    EXPECT_EQ(Tutorial()->boxLine1, expected);
    // The next list position shows at the next distance.
    if (lesson->stepDistances.size() > 1) {
        EXPECT_EQ(lesson->showDistance, lesson->stepDistances[1]);
    }
}

TEST_F(TutorialRace, APassedDriftLessonSkipsEveryDriftStepAndEndsTheTutorial) {
    // Writing the key directly does not finish the lesson as SetPassDrift does. Level 2 therefore
    // still gets its tutorial, and it is the skipping of its steps that finishes it and takes it
    // away.
    engine::Prefs::SetInt(ViewTouchDrift::KEY_PASSDRIFT, 1);
    ASSERT_NE(Start(2), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 30.f));
    ASSERT_NE(Tutorial(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return Tutorial() == nullptr; }, 20000));
    EXPECT_TRUE(RaceConst::GuideFinished_LEVEL_13());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
