// The car screen: the performance steps, the paint swatches and their layout, the garage's class buttons, where
// the way back leads, and the start of an exam with its ticket.
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueStartup.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ModeInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/store/Prefs.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/Format.h"
#include "profile/services/OnlineServices.h"
#include "profile/text/i18n.h"
#include "tests/frontend/common/CommonSceneFixture.h"
#include "tests/platform/FakePlatform.h"
#include "tests/support/UiTap.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"
#include "ui/widgets/SwitchButtonWidget.h"
#include "ui/widgets/SwitcherAnimationWidget.h"
#include "ui/widgets/ToastWidget.h"

namespace {

using frontend::CarController;
using frontend::CarView;
using frontend::LevelController;
using frontend::SegmentState;
using BackTarget = CarController::BackTarget;

// Opens the car screen the way its different callers do. The selected level and the two entry
// codes are statics, so they must be set before the scene opens. The tests then act through
// CarController and read the outcome from the widgets of CarView, from the catalogue or from the
// coin count.
class CarScreen : public CommonSceneTest {
protected:
    // Opens the screen for a level as a normal entry, not as the garage. A dead controller is
    // recorded as a failure but does not stop the test, so callers wrap the result in ASSERT_NE
    // before they use it.
    CarController* OpenFor(int levelId, int entry) {
        LevelInfoManager::SetSelectedLevelInfo(levelId);
        CarController::entry = entry;
        CarView::entry = CarView::normal;
        Open(SceneConstant::Car);
        CarController* c = CarController::instance.Get();
        EXPECT_TRUE(ui::IsAlive(c));
        return c;
    }
    // Looked up at each call, because another opening may bring a new controller and view. It
    // needs a living controller.
    static CarView* View() { return CarController::instance.Get()->carView.Get(); }
};

// Segment is checked first without a screen: steps below the level are filled, the step at the
// level is the next one and later steps are empty. At level 5 there is no next step, since steps 0
// to 4 all lie below it. Then the open screen must show the gain of the next step.
TEST_F(CarScreen, PerformanceStepsFillUpToTheLevelAndTheNextOneShowsItsGain) {
    using S = SegmentState;
    struct Case {
        int level;
        std::array<S, 5> steps;
    };
    for (const Case& c : {Case{0, {S::Next, S::Empty, S::Empty, S::Empty, S::Empty}},
                          Case{2, {S::Filled, S::Filled, S::Next, S::Empty, S::Empty}},
                          Case{5, {S::Filled, S::Filled, S::Filled, S::Filled, S::Filled}}})
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(CarView::Segment(i, c.level), c.steps[static_cast<std::size_t>(i)]) << c.level << " " << i;

    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    // The gain is worked out for the step to level 1, so the car must still stand at level 0.
    ASSERT_EQ(car->CurrentMaxSpeedLevel(), 0);
    // Both speeds come from the catalogue, so a change in the car's figures does not break the
    // test.
    const int gain = CarInfoManager::GetCarMaxSpeed(car->Id(), 1) - car->CurrentMaxSpeed();
    EXPECT_EQ(View()->rowSpeed.gain.Get()->text, "+" + std::to_string(gain));
}

TEST_F(CarScreen, TheSwatchesAfterTheChosenOneMakeRoomForItsName) {
    // With swatch 2 chosen, swatches 0 to 2 stand at -430, -320 and -210. Swatch 3 follows 310
    // further on at 100, and the rest go on in steps of 110 up to 430.
    const float expected[7] = {-430, -320, -210, 100, 210, 320, 430};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(CarView::SwatchX(i, 2), expected[i]) << i;
    // Every choice: the swatches up to the chosen one keep 110 apart from the left edge, the gap for the name
    // (310 in place of 110) opens after it, and the rest stay where they were from the right edge.
    const float places[7][7] = {
        {-430, -120, -10, 100, 210, 320, 430},  {-430, -320, -10, 100, 210, 320, 430},
        {-430, -320, -210, 100, 210, 320, 430}, {-430, -320, -210, -100, 210, 320, 430},
        {-430, -320, -210, -100, 10, 320, 430}, {-430, -320, -210, -100, 10, 120, 430},
        {-430, -320, -210, -100, 10, 120, 230},
    };
    // With swatch 0 chosen the gap opens at once: -430 + 310 = -120. With swatch 6 chosen none
    // follows it, so the row ends at -430 + 6 * 110 = 230.
    for (int selected = 0; selected < 7; ++selected)
        for (int i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(CarView::SwatchX(i, selected), places[selected][i]) << selected << " " << i;

    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    // Paint 2 must exist, or the choice below would be ignored as a place outside the paints.
    ASSERT_GE(car->PaintArray().size(), 3u);
    CarController::instance.Get()->ChangePaint(2);
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 2);
    // Bounded by the swatches the view really holds as well as by the seven expected places.
    for (int i = 0; i < 7 && i < static_cast<int>(View()->swatches.size()); ++i)
        EXPECT_FLOAT_EQ(View()->swatches[static_cast<std::size_t>(i)].root.Get()->transform().localPosition().x,
                        expected[i]);
    EXPECT_EQ(View()->labelPaintName.Get()->text, car->PaintArray()[2].PaintName());
    // A place outside the car's paints changes nothing.
    CarController::instance.Get()->ChangePaint(40);
    // The index stays at 2; it is not clamped to the last paint.
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 2);
}

TEST_F(CarScreen, TheGarageShowsTheClassButtonsAndAClassButtonShowsItsFirstCar) {
    // The codes are set by hand because OpenFor would make the view a normal entry.
    CarController::entry = CarController::main;
    CarView::entry = CarView::garage;
    Open(SceneConstant::Car);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_TRUE(View()->panClasses.Get()->activeSelf());
    EXPECT_FALSE(View()->panLevel.Get()->activeSelf());
    // The selector runs C B A S; the list of class B is the second.
    CarController::instance.Get()->ChangeCarClassType(1);
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    // The place of a class button is also the index into GetCarList, so button 1 must bring the
    // front of list 1.
    EXPECT_EQ(car->Id(), CarInfoManager::GetCarList()[1].front()->Id());
    // Class ids run against the order of the buttons: S is 0 and C is 3, so button 1 gives 3 - 1 =
    // 2.
    EXPECT_EQ(car->ClassTypeId(), 2) << "class B";
    // Only the mark of the chosen class may be lit, so the other marks are checked to be off as
    // well.
    for (int i = 0; i < CarView::CLASS_COUNT; ++i)
        EXPECT_EQ(View()->classMarks[static_cast<std::size_t>(i)].Get()->gameObject()->activeSelf(), i == 1) << i;
}

// The way back is decided from the entry code, the scene before, the level and the prize flag.
// After a result the kind of level decides, unless the prize flag is set: the same exam then leads
// to the map and not to the exam list. The table checks the decision alone, and the key press
// after it checks that the screen follows.
TEST_F(CarScreen, TheWayBackFollowsWhereTheScreenWasOpenedFrom) {
    const LevelInfo* career = LevelInfoManager::GetLevelInfoByLevelId(3);
    const LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(LevelInfo::FIRST_EXAM_ID);
    ASSERT_NE(career, nullptr);
    ASSERT_NE(exam, nullptr);
    struct Case {
        // Only the two rows that go back to the last scene name one; the others pass -1 because
        // their answer does not come from it.
        int entry, sceneLast;
        const LevelInfo* level;
        bool award;
        BackTarget to;
    };
    // The last row has no level at all, which must count as a career race and lead to the map.
    const Case cases[] = {
        {CarController::main, -1, career, false, BackTarget::MainScene},  // the garage from the menu
        {CarController::level, SceneConstant::Level, career, false, BackTarget::Last},
        {CarController::exam, SceneConstant::Exam, exam, false, BackTarget::Last},
        {CarController::result, -1, career, false, BackTarget::Level},  // after a career race
        {CarController::result, -1, exam, false, BackTarget::Exam},     // after an exam
        {CarController::result, -1, exam, true, BackTarget::Level},     // a prize race is never an exam
        {CarController::result, -1, nullptr, false, BackTarget::Level},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarController::BackDestination(c.entry, c.sceneLast, c.level, c.award), c.to)
            << c.entry << " " << c.sceneLast;

    // After an exam's result the back key builds a new exam list.
    ASSERT_NE(OpenFor(LevelInfo::FIRST_EXAM_ID, CarController::result), nullptr);
    CarController::instance.Get()->Back(nullptr);
    // The change of scene is not finished when Back returns, so time must pass before the old
    // screen is gone and the new one stands.
    StepSeconds(0.3f);
    EXPECT_TRUE(ui::IsAlive(frontend::ExamController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get()));
}

// The coins tell how often a ticket was paid. They start at three prices, stand at two after the
// double press, and at one after the press in the second opening.
TEST_F(CarScreen, AnExamTicketPaysForOneStartAndTheNextStartBuysAnother) {
    const int id = LevelInfo::FIRST_EXAM_ID;
    LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(id);
    ASSERT_NE(exam, nullptr);
    // Brings up a car that fits the exam before the screen opens. The two assertions after the
    // opening confirm that it is owned and allowed, since otherwise the press would not lead to a
    // start.
    CarController::ChangeToLimitCar(*exam);
    ASSERT_NE(OpenFor(id, CarController::exam), nullptr);
    ASSERT_FALSE(CarInfoManager::GetCurrentCarInfo()->IsLocked());
    ASSERT_TRUE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo()));
    const int price = exam->TicketInfo().PharseCurrency();
    GameSettings::SetCountCoin(price * 3);
    CarController* car = CarController::instance.Get();
    car->MainButton(nullptr);
    // This press comes while the start of the first one is still pending, so it must not pay
    // again.
    car->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), price * 2) << "a double tap buys one ticket";
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(id)) << "the ticket grants no standing permission";
    // MainButton does not start the race itself but leaves a delayed call pending, which is found
    // here by its name. Renaming that call in the controller needs the same change in these tests.
    EXPECT_TRUE(car->IsInvoking("StartGameInvoke"));
    // The next start of the same exam asks for a ticket again.
    ASSERT_NE(OpenFor(id, CarController::exam), nullptr);
    // Fetched again, because the pointer from the first opening may belong to a controller that is
    // gone.
    car = CarController::instance.Get();
    car->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), price);
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(id));
    EXPECT_TRUE(car->IsInvoking("StartGameInvoke"));
}

// The current car is too strong for the exam. The first press therefore only changes to a fitting
// car and leaves the coins alone; the second press pays the ticket and starts.
TEST_F(CarScreen, AStartRefusedByTheCarLimitBuysNoTicket) {
    // An exam with a lowest class, and an owned car of a stronger class current.
    LevelInfo* exam = nullptr;
    // The exam is searched for by its kind of limit and not named by id, so the test still works
    // when the catalogue orders its exams differently.
    for (int id = LevelInfo::FIRST_EXAM_ID; id <= LevelInfo::LAST_EXAM_ID && !exam; ++id) {
        LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id);
        // A limit of 0 is the strongest class. No car could be too strong for it, and the class
        // worked out below would be -1.
        if (l && l->LimitTypeId() == LimitInfoData::LMT_LVL && l->LimitId() > 0) exam = l;
    }
    if (!exam) GTEST_SKIP() << "no exam with a lowest class in this catalogue";
    // For an exam limited to class 2, which is B, this gives 1, which is A.
    const int strongerClass = exam->LimitId() - 1;  // class ids count down with strength
    const int strongCar = CarInfoManager::FirstCarOfClass(strongerClass);
    ASSERT_GE(strongCar, 0);
    // Far more than a ticket should need, so that a lack of coins cannot be the reason for the
    // refusal.
    GameSettings::SetCountCoin(10000000);
    CarInfoManager::ChangeCarById(strongCar);
    // The car is made an owned one, so the exam's limit is the only thing left that can refuse the
    // start.
    CarInfoManager::GetCurrentCarInfo()->UnlockCarImmediately(std::nullopt);
    ASSERT_NE(OpenFor(exam->Id(), CarController::exam), nullptr);
    // Opening the screen may already have changed to a car that meets the limit, so the strong one
    // is put back before the press.
    CarInfoManager::ChangeCarById(strongCar);
    ASSERT_FALSE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo()));
    // Counted after the unlocking and the opening, so that only the presses below can change it.
    const int coins = GameSettings::CountCoin();
    CarController::instance.Get()->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), coins) << "no ticket is bought for a start that does not happen";
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(exam->Id()));
    EXPECT_FALSE(CarController::instance.Get()->IsStarting());
    EXPECT_TRUE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo())) << "a fitting car is shown";
    // The fitting car brought up by the press may not be owned yet. The unlock must take no coins,
    // since the sum checked below allows for the ticket alone.
    if (CarInfoManager::GetCurrentCarInfo()->IsLocked())
        CarInfoManager::GetCurrentCarInfo()->UnlockCarImmediately(std::nullopt);
    // The next press pays once and starts.
    CarController::instance.Get()->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), coins - exam->TicketInfo().PharseCurrency());
    EXPECT_TRUE(CarController::instance.Get()->IsStarting());
}

// Each round sets up the same state and changes only the entry code, so the value of the flag
// after the opening is the work of that code.
TEST_F(CarScreen, OpenedFromTheMenusItRacesTheCareerLevelNotAnEarlierPrizeRace) {
    struct Case {
        int entry;
        bool prizeAfter;
    };
    // A prize race left the flag on; the menus' openers (the garage, a level record) clear it, the others keep it.
    for (const Case c :
         {Case{CarController::main, false}, Case{CarController::result, true}, Case{CarController::awardrank, true}}) {
        SceneConstant::ShowCommonScene(SceneConstant::Level);
        Step(2);
        // Set after the level scene stands and just before the car screen opens, so that only this
        // opening is left to clear it.
        SceneConstant::isAwardRank = true;
        ASSERT_NE(OpenFor(0, c.entry), nullptr);
        EXPECT_EQ(SceneConstant::isAwardRank, c.prizeAfter) << c.entry;
    }
}

// A suggestion is stored first and taken by the next opening of the screen. A car id makes it open
// on that car with the buy mark lit, while -1 lights the upgrade mark instead. The last opening
// has no new suggestion before it, so both marks must be dark.
TEST_F(CarScreen, TheResultsSuggestionOpensOnTheSuggestedCarOrLightsTheUpgradeOnce) {
    auto& frontend = services::Registered<services::FrontendServices>::Get();
    const int suggested = CarInfoManager::GetCarList()[1].front()->Id();
    frontend.SuggestFromResult(suggested);
    LevelInfoManager::SetSelectedLevelInfo(0);
    Open(SceneConstant::Car);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    // The test sets no entry code itself; the suggestion is expected to bring the result code with
    // it.
    EXPECT_EQ(CarController::entry, CarController::result);
    EXPECT_EQ(CarInfoManager::GetCurrentCarInfo()->Id(), suggested);
    EXPECT_TRUE(View()->imgBuyCar.Get()->activeSelf());
    EXPECT_FALSE(View()->upgradeHighLight.Get()->activeSelf());
    // Browsing on puts the mark out.
    CarController::instance.Get()->SelectNext();
    EXPECT_FALSE(View()->imgBuyCar.Get()->activeSelf());

    // -1 names no car, so the advice is to upgrade.
    frontend.SuggestFromResult(-1);
    Open(SceneConstant::Car);
    EXPECT_TRUE(View()->upgradeHighLight.Get()->activeSelf());
    // The suggestion is used up: the next opening shows no mark.
    Open(SceneConstant::Car);
    EXPECT_FALSE(View()->upgradeHighLight.Get()->activeSelf());
    EXPECT_FALSE(View()->imgBuyCar.Get()->activeSelf());
}

// Follows the garage from the map and back again: the entry code, the selected level and the title
// on the way in, then each class button, then the main button, which must bring the map back.
TEST_F(CarScreen, TheGarageIsTitledAsSuchNarrowsNothingAndItsMainButtonLeadsToTheMapNeverARace) {
    Open(SceneConstant::Level);
    // Any level but 0 would do; it has to differ from the 0 expected once the garage is open, or
    // the change could not be seen.
    LevelInfoManager::SetSelectedLevelInfo(17);
    CarController::entry = CarController::main;
    CarView::entry = CarView::garage;
    // The map is replaced by the garage, so finding it alive at the end shows that the main button
    // opened it again.
    SceneConstant::ReplaceScene(LevelController::instance.Get(), SceneConstant::Level, SceneConstant::Car);
    Step(3);
    CarController* c = CarController::instance.Get();
    ASSERT_TRUE(ui::IsAlive(c));
    // The view must answer from its own record, because the static code already reads normal again
    // at this point.
    EXPECT_TRUE(View()->IsGarageEntry());
    EXPECT_EQ(CarView::entry, CarView::normal) << "the opener's code is taken by the view and put back";
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 0) << "no career limit narrows the garage";
    NewTitleBarInfoWidget* bar = View()->titleBar.Get();
    ASSERT_NE(bar, nullptr);
    // The garage has a title only, so the one-line button shows. A race uses the two-line button,
    // for its name and its limit.
    EXPECT_TRUE(bar->btnSingleLine.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(bar->btnDoubleLine.Get()->gameObject()->activeSelf());
    EXPECT_EQ(bar->btnSingleLine.Get()->label.Get()->text, frontend::PlainText(i18n::GetString(66)));
    // Every class button shows its class's first car; none starts a race.
    for (int type = 0; type < CarView::CLASS_COUNT; ++type) {
        c->ChangeCarClassType(type);
        EXPECT_EQ(CarInfoManager::GetCurrentCarInfo()->Id(),
                  CarInfoManager::GetCarList()[static_cast<std::size_t>(type)].front()->Id());
    }
    // The loop ended on the last class. Going back to the first one gives an owned car, as the
    // assertion confirms, so a locked car cannot be the reason why no race starts.
    c->ChangeCarClassType(0);
    ASSERT_FALSE(CarInfoManager::GetCurrentCarInfo()->IsLocked());
    c->MainButton(nullptr);
    // Asked before the frame ends, while the screen still exists: it goes to the map, not to a race.
    EXPECT_FALSE(c->IsStarting());
    Step(3);
    EXPECT_TRUE(ui::IsAlive(LevelController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get()));
}

// The expected bottom line of a car limit: the text of the kind, filled with the car's name or the class letter.
std::string LimitLine(int kind, int limitId) {
    // Indexed by class id, where 0 is the strongest.
    static const char* letters[] = {"S", "A", "B", "C"};
    // The limit id is a car id for the car kinds and a class id for the class kinds. Both readings
    // are prepared here without regard to the kind, with an empty name or "?" where the id does
    // not fit, and the switch uses the one that belongs to the kind.
    const CarInfo* car = CarInfoManager::GetCarInfoById(limitId);
    const std::string name = car ? car->CarName() : "";
    const std::string letter = limitId >= 0 && limitId < 4 ? letters[limitId] : "?";
    switch (kind) {
        case LimitInfoData::LMT_FREE:
            return i18n::GetString(380);
        case LimitInfoData::LMT_RMD_CAR:
            return Format(i18n::GetString(101), name);
        case LimitInfoData::LMT_RMD_LVL:
            return Format(i18n::GetString(100), letter);
        case LimitInfoData::LMT_CAR:
            return Format(i18n::GetString(103), name);
        // Kinds without a case of their own, LMT_LVL among them, take the class letter.
        default:
            return Format(i18n::GetString(102), letter);
    }
}

TEST_F(CarScreen, TheTitleBarNamesTheRaceAndItsLimitAndItsClickShowsAFittingCar) {
    // One career level of each limit kind the career has.
    std::map<int, const LevelInfo*> byKind;
    // emplace keeps the entry already there, so each kind is represented by its lowest level id.
    // The loop stops before the first exam, so only career levels get in.
    for (int id = 0; id < LevelInfo::FIRST_EXAM_ID; ++id)
        if (const LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id)) byKind.emplace(l->LimitTypeId(), l);
    // With an empty map the loops below would pass without checking anything.
    ASSERT_GE(byKind.size(), 2u);
    for (const auto& [kind, level] : byKind) {
        SCOPED_TRACE(level->Id());
        const frontend::TitleLines t = CarView::CareerTitle(*level);
        // The chapter and the place in it are both shown counting from one, with six levels to a
        // chapter. Level 17 gives 17 % 6 + 1 = 6, the sixth of its chapter.
        EXPECT_EQ(t.top, Format(i18n::GetString(79), level->ChapterId() + 1, level->Id() % 6 + 1,
                                level->TrackInfo().TrackName() + " " + level->RaceType().ModeName()));
        EXPECT_EQ(t.bottom, LimitLine(kind, level->LimitId()));
    }
    const LevelInfo* third = LevelInfoManager::GetLevelInfoByLevelId(LevelInfo::FIRST_EXAM_ID + 2);
    ASSERT_NE(third, nullptr);
    // Exams are numbered from the first exam id, also counting from one: an offset of 2 gives L-3.
    EXPECT_EQ(CarView::CareerTitle(*third).top, "L-3 " + i18n::GetString(383));

    // On the screen: the two lines in the bar, and its click changes to the advised or required car.
    for (const auto& [kind, level] : byKind) {
        // A free level has no limit, so its click has no car to change to.
        if (kind == LimitInfoData::LMT_FREE) continue;
        SCOPED_TRACE(level->Id());
        // Set anew in each round, so that a car left over from the round before cannot meet this
        // limit by chance.
        CarInfoManager::ChangeCarById(CarInfoManager::GetCarList().back().back()->Id());  // the strongest car
        ASSERT_NE(OpenFor(level->Id(), CarController::level), nullptr);
        NewTitleBarInfoWidget* bar = View()->titleBar.Get();
        EXPECT_TRUE(bar->btnDoubleLine.Get()->gameObject()->activeSelf());
        EXPECT_EQ(bar->labelBtnTop.Get()->text, CarView::CareerTitle(*level).top);
        EXPECT_EQ(bar->labelBtnBottom.Get()->text, LimitLine(kind, level->LimitId()));
        // A hard limit is met as the screen opens; advice waits for the click.
        EXPECT_EQ(CarController::CheckLimit(*level, *CarInfoManager::GetCurrentCarInfo()), true);
        // An advised limit passes CheckLimit even while a car that does not follow the advice is
        // current, so only the click shows whether the advice leads to the right car.
        bar->btnDoubleLine.Get()->DelClick()(nullptr);
        const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
        if (kind == LimitInfoData::LMT_RMD_CAR || kind == LimitInfoData::LMT_CAR)
            EXPECT_EQ(car->Id(), level->LimitId());
        else
            EXPECT_EQ(car->ClassTypeId(), level->LimitId());
    }
}

// A prize match as the car screen reads it.
class Match : public services::EntityAwardRank {
public:
    std::string MatchName() const override { return "Winter Cup"; }
    bool MatchIsFree() const override { return free; }
    int MatchFee() const override { return 50; }
    bool free = false;
};

TEST_F(CarScreen, APrizeMatchNamesItselfWithItsLimitHintAndTellsItsFeeOnce) {
    CatalogueStartup::Register();
    const int car = CarInfoManager::AwardRankFitCarIndex();
    const std::string carName = CarInfoManager::GetCarInfoById(car)->CarName();
    // Text ids by limit kind, 0 to 6. Kinds 1 to 4 use the same texts as LimitLine, but a free
    // match has 381 where a free career level has 380.
    const int texts[] = {381, 101, 100, 103, 102, 106, 105};
    Match m;
    m.carLimitValue = 33003;  // class B
    for (int kind = 0; kind <= LimitInfoData::LMT_LVL_ONLY; ++kind) {
        // The match carries its kind as a code that counts up from 32001, so 32001 is kind 0 and
        // 32004 is kind 3.
        m.carLimitType = 32001 + kind;
        ASSERT_EQ(m.GetLimitTypeId(), kind);
        const frontend::TitleLines t = CarView::PrizeTitle(m);
        EXPECT_EQ(t.top, "Winter Cup");
        // The odd kinds name a car and the other limits a class. The limit value stays the same
        // throughout, so the car expected is the one from AwardRankFitCarIndex.
        const bool carKind = kind == 1 || kind == 3 || kind == 5;
        EXPECT_EQ(t.bottom, kind == 0 ? i18n::GetString(381)
                                      : Format(i18n::GetString(texts[kind]), carKind ? carName : std::string("B")))
            << kind;
    }

    // The fee toast, once an opening, only when entry was paid; a one-car match hides the arrows.
    for (bool free : {false, true}) {
        auto match = std::make_shared<Match>();
        match->free = free;
        match->carLimitType = 32001 + LimitInfoData::LMT_CAR_ONLY;
        services::AwardRankManager::CurrentEntity = match;
        SceneConstant::isAwardRank = true;
        CarController::entry = CarController::awardrank;
        CarView::entry = CarView::normal;
        Open(SceneConstant::Car);
        ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
        // True in both rounds, also for the free match: it does not tell whether a fee was taken.
        // The toast does that.
        EXPECT_TRUE(View()->hasDeductFee);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<ToastWidget>() != nullptr, !free) << free;
        EXPECT_FALSE(View()->btnPrev.Get()->gameObject()->activeSelf());
        EXPECT_EQ(View()->titleBar.Get()->labelBtnTop.Get()->text, "Winter Cup");
        // Lets the toast of the paid round run out, so that the search by type in the free round
        // does not find it.
        StepSeconds(4.f);
    }
    // The current match and the registered lookups are process-wide and would reach the tests that
    // run after this one.
    services::AwardRankManager::ResetForTests();
    services::Registered<services::EntityAwardRank::Lookups>::ResetForTests();
}

TEST_F(CarScreen, TheRingsTurnAgainstEachOtherAndTheRefreshPointsAnOwnedCarAtItsUpgrade) {
    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    engine::GameObject* inside = View()->circleInside.Get();
    engine::GameObject* middle = View()->circleMiddle.Get();
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(middle, nullptr);
    const float z0 = inside->transform().localEulerAngles().z, m0 = middle->transform().localEulerAngles().z;
    StepSeconds(0.5f);
    // The turn from one angle to the other, as 0 to 360. The 720 keeps the argument of fmod
    // positive when the angle has passed zero: from 350 to 10 gives 380, which leaves 20.
    auto turned = [](float from, float to) { return std::fmod(to - from + 720.f, 360.f); };
    // In half a second the inner ring gains 20 degrees, which is 40 a second. The middle ring
    // loses 18, which is 36 a second, and turned gives that as 342. The margin of 1.5 allows for
    // whole frames.
    EXPECT_NEAR(turned(z0, inside->transform().localEulerAngles().z), 20.f, 1.5f);
    EXPECT_NEAR(turned(m0, middle->transform().localEulerAngles().z), 360.f - 18.f, 1.5f);

    // Each of the screen's sounds is its own clip.
    const assets::GameSounds& sounds = assets::GameSounds::Get();
    EXPECT_EQ(View()->soundUpgrade, sounds.Find(assets::SOUND_MENU_UPGRADE));
    EXPECT_EQ(View()->soundContinue, sounds.Find(assets::SOUND_MENU_CONTINUE));
    // Two null clips would also compare equal above, so this makes sure that there is a sound at
    // all.
    EXPECT_NE(View()->soundContinue, nullptr);
    for (const frontend::ItemPaintWidget& w : View()->swatches)
        EXPECT_EQ(w.soundChangePaint, sounds.Find(assets::SOUND_CHANGE_PAINT));

    // The 3 s refresh of the screen: an owned car is pointed at its upgrade.
    auto* refresh = CarController::instance.Get()->gameObject()->AddComponent<frontend::RefreshCarAndPaint>();
    // The component works on the view and the controller in these fields, so both are set before
    // the next frame runs.
    refresh->carView = View();
    refresh->carController = CarController::instance.Get();
    ASSERT_FALSE(CarInfoManager::GetCurrentCarInfo()->IsLocked());
    // Two frames are enough because the first refresh comes at once and not after the first 3 s.
    Step(2);
    EXPECT_TRUE(View()->upgradeHighLight.Get()->activeSelf());
}

// A text of the table without the line breaks around it, as sprite names are read.
std::string Trimmed(int id) {
    // Line breaks and spaces come off the end only. The loop asks for empty first because back()
    // must not be called on an empty string, so a text of nothing but breaks ends up empty.
    std::string t = i18n::GetString(id);
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
}

TEST_F(CarScreen, TheSwitchTradesThePerformanceForThePaintsAndItsFirstUseIsReportedOnce) {
    auto owned = std::make_unique<FakePlatform>();
    // Taken before the ownership moves into PlatformUtil. It is good only while PlatformUtil keeps
    // the fake, so the events are read before the reset at the end.
    FakePlatform* platform = owned.get();
    PlatformUtil::SetInstanceForTests(std::move(owned));
    // Forgets what an earlier test may have reported, or the use below might not count as the
    // first.
    UMengConstant::ResetForTests();
    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    CarView* v = View();
    engine::GameObject* button = v->btnFunction.Get()->gameObject();
    // Asks all widgets of the switch about the same side, so that a screen left halfway between
    // the two fails.
    auto expectSide = [&](bool paints) {
        EXPECT_EQ(v->isUpgradeMode, !paints);
        EXPECT_EQ(v->panPerformance.Get()->activeSelf(), !paints);
        // activeInHierarchy also takes the parents into account, so the button may be hidden
        // through the panel it stands in.
        EXPECT_EQ(v->btnUpgrade.Get()->gameObject()->activeInHierarchy(), !paints);
        EXPECT_EQ(v->panChangePaint.Get()->activeSelf(), paints);
        EXPECT_EQ(v->panChangePaintController.Get()->activeSelf(), paints);
        // The knob stands on the side shown, whose icon is lit and whose label is the lit one.
        EXPECT_EQ(v->switchPaintAndUpgrade.Get()->enableState, paints);
        EXPECT_EQ(v->imgPaint.Get()->gameObject()->activeSelf(), paints);
        EXPECT_EQ(v->imgPaintDisable.Get()->gameObject()->activeSelf(), !paints);
        EXPECT_EQ(v->imgUpgrade.Get()->gameObject()->activeSelf(), !paints);
        EXPECT_EQ(v->imgUpgradeDisable.Get()->gameObject()->activeSelf(), paints);
        EXPECT_EQ(v->btnFunction.Get()->isOn, paints);
    };
    expectSide(false);
    StepSeconds(0.5f);  // the columns slide in as the screen opens
    EXPECT_EQ(v->imgPaint.Get()->spriteName, Trimmed(633));
    EXPECT_EQ(v->imgPaintDisable.Get()->spriteName, Trimmed(632));
    EXPECT_EQ(v->imgUpgrade.Get()->spriteName, Trimmed(635));
    EXPECT_EQ(v->imgUpgradeDisable.Get()->spriteName, Trimmed(634));
    // To the paints, back, and to the paints again. This ends on the paint side, which the check
    // of the chosen paint needs, and gives the event count more than one use to tell apart.
    for (bool paints : {true, false, true}) {
        SCOPED_TRACE(paints);
        Tap(button);
        // Tap goes by the button's place on the screen, so the movement must be over before the
        // next one.
        StepSeconds(0.5f);
        expectSide(paints);
    }
    // The paint chosen is the one the paint side shows.
    CarController::instance.Get()->ChangePaint(2);
    EXPECT_EQ(v->labelPaintChosen.Get()->text, CarInfoManager::GetCurrentCarInfo()->PaintArray()[2].PaintName());
    int switches = 0;
    // The comparison adds 1 for a match and 0 for the other events.
    for (const std::string& e : platform->events) switches += e == "Visit|Switch";
    EXPECT_EQ(switches, 1) << "three uses, one first use";
    PlatformUtil::ResetForTests();
    UMengConstant::ResetForTests();
}

TEST_F(CarScreen, APaintOnlyTriedOnGoesBackToTheFirstWhenTheSwatchesAreRebuiltOrThePaintsAreLeft) {
    // Rebuild calls UpdateCar while the paints are still shown; SwitchBack leaves them for the
    // performance side. Both must drop a paint that is not owned.
    enum class Way { Rebuild, SwitchBack };
    for (Way way : {Way::Rebuild, Way::SwitchBack}) {
        SCOPED_TRACE(static_cast<int>(way));
        ASSERT_NE(OpenFor(0, CarController::level), nullptr);
        // Take one paint of the current car back, so it can only be tried on.
        const int paintId = CarInfoManager::GetCurrentCarInfo()->PaintArray()[3].Id();
        // The lock is changed in Prefs behind the loaded catalogue, so the catalogue is reset
        // after it and has to read the value again. The assertion below confirms that the lock has
        // arrived.
        engine::Prefs::SetInt("PaintUnlocked" + std::to_string(paintId), 0);
        content::ResetForTests();
        // Fetched after the reset, because a pointer from before it may belong to the catalogue
        // that was dropped.
        CarInfo* car = CarInfoManager::GetCurrentCarInfo();
        ASSERT_TRUE(car->PaintArray()[3].IsLocked());
        CarView* v = View();
        // The screen opens on the performance side. This goes over to the paints, so that the
        // second call in the SwitchBack round leaves them.
        v->SwitchFunction(nullptr);
        CarController::instance.Get()->ChangePaint(3);
        ASSERT_EQ(car->GetCurrentSelectedPaintIndex(), 3);
        if (way == Way::Rebuild)
            v->UpdateCar();
        else
            v->SwitchFunction(nullptr);
        EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 0);
        EXPECT_EQ(v->labelPaintName.Get()->text, car->PaintArray()[0].PaintName());
        // An owned paint stays chosen through both.
        CarController::instance.Get()->ChangePaint(2);
        v->UpdateCar();
        EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 2);
        // The lock is stored in Prefs and would outlast the round, so it is undone there and the
        // catalogue is reset once more.
        engine::Prefs::SetInt("PaintUnlocked" + std::to_string(paintId), 1);
        content::ResetForTests();
        // Leaves the car screen, so that the next round opens a new one, which starts on the
        // performance side again.
        SceneConstant::ReplaceScene(CarController::instance.Get(), SceneConstant::Car, SceneConstant::Level);
        Step(3);
    }
}

TEST_F(CarScreen, TheMainButtonShowsItsWordInTheLanguageAndACarNotOwnedShowsItsLockAndPrice) {
    struct Case {
        int language;  // 0 Chinese, 1 English
        bool garage, locked;
        int sprite;  // the text naming the main button's picture
    };
    // A locked car decides the picture before the garage does: 643 in either place. An owned car
    // gives 644 in the garage and 642 before a race. The text ids are the same in both languages;
    // the names they give come from the language set.
    const Case cases[] = {{1, false, false, 642}, {1, true, false, 644}, {1, false, true, 643},
                          {0, false, false, 642}, {0, true, false, 644}, {0, true, true, 643}};
    // Which of the two is owned is checked in each round by the assertion on IsLocked.
    const int lockedCar = 1, ownedCar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.garage ? " garage" : " race") + (c.locked ? " locked" : ""));
        // Set before the screen opens, so that the screen and the expected texts are read in the
        // same language.
        i18n::SetCurrentLanguage(c.language);
        CarInfoManager::ChangeCarById(c.locked ? lockedCar : ownedCar);
        CarController::entry = c.garage ? CarController::main : CarController::level;
        CarView::entry = c.garage ? CarView::garage : CarView::normal;
        LevelInfoManager::SetSelectedLevelInfo(0);
        Open(SceneConstant::Car);
        ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
        CarView* v = View();
        const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
        ASSERT_EQ(car->IsLocked(), c.locked);
        EXPECT_EQ(v->btnMain.Get()->imgFG.Get()->spriteName, Trimmed(c.sprite));
        EXPECT_EQ(v->btnMain.Get()->label.Get(), nullptr) << "a picture, no caption";
        EXPECT_EQ(v->imgLock.Get()->activeSelf(), c.locked);
        EXPECT_EQ(v->btnUnlockCarCoin.Get()->gameObject()->activeSelf(), c.locked);
        EXPECT_EQ(v->labelUnlock.Get()->text, i18n::GetString(7));
        if (c.locked) {
            // BuyShopInfo cannot be called through the const pointer, hence the cast; the price is
            // only read.
            EXPECT_EQ(v->btnUnlockCarCoin.Get()->label.Get()->text,
                      std::to_string(const_cast<CarInfo*>(car)->BuyShopInfo()->PharseCurrency()));
        }
        // The class shows as its icon.
        EXPECT_EQ(v->imgClass.Get()->spriteName, std::string("Icon") + car->ClassType()->ClassTypeName());
        SceneConstant::ReplaceScene(CarController::instance.Get(), SceneConstant::Car, SceneConstant::Level);
        Step(3);
    }
    // The language is process-wide and the last rounds leave it at Chinese, so English is set
    // again for the tests that follow.
    i18n::SetCurrentLanguage(1);
}

TEST_F(CarScreen, TheRacePanelNamesTheCareerLevelTheExamOrThePrizeMatch) {
    const LevelInfo* first = LevelInfoManager::GetLevelInfoByLevelId(0);
    const LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(LevelInfo::FIRST_EXAM_ID);
    ASSERT_TRUE(first && exam);
    const std::string examTop = "L-1 " + i18n::GetString(383);
    EXPECT_EQ(CarView::RaceLine(*exam), examTop);
    // Level 0 is shown as chapter 1, level 1. This line has the mode alone, where CareerTitle puts
    // the track's name before it; the panel gives the track in its second line.
    EXPECT_EQ(CarView::RaceLine(*first), Format(i18n::GetString(79), 1, 1, first->RaceType().ModeName()));
    for (const LevelInfo* level : {first, exam}) {
        SCOPED_TRACE(level->Id());
        // The entry code has to match the kind of level, as when the screen is opened from the
        // exam list or from the map.
        ASSERT_NE(OpenFor(level->Id(), level->IsExam() ? CarController::exam : CarController::level), nullptr);
        EXPECT_EQ(View()->labelLevel.Get()->text,
                  CarView::RaceLine(*level) + "\n" +
                      Format(i18n::GetString(81), level->TrackInfo().TrackName(), level->RoundAmount()));
        EXPECT_TRUE(View()->labelLimit.Get()->gameObject()->activeSelf());
    }

    // A prize match: its name, track and laps, and its limit.
    class Cup : public services::EntityAwardRank {
    public:
        // Only what the panel's first two lines need is overridden; the limit is left as the base
        // class has it.
        std::string MatchName() const override { return "Winter Cup"; }
        std::string MatchTrackName() const override { return "London"; }
        int MatchLaps() const override { return 2; }
    };
    CatalogueStartup::Register();
    auto match = std::make_shared<Cup>();
    services::AwardRankManager::CurrentEntity = match;
    // The flag turns the screen to a prize match and CurrentEntity says which one, so both must be
    // set before it opens.
    SceneConstant::isAwardRank = true;
    CarController::entry = CarController::awardrank;
    CarView::entry = CarView::normal;
    Open(SceneConstant::Car);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_TRUE(View()->labelLevel.Get()->gameObject()->activeSelf());
    EXPECT_EQ(View()->labelLevel.Get()->text, "Winter Cup\n" + Format(i18n::GetString(81), "London", 2));
    // Taken from PrizeTitle and not written out, because this match sets no limit of its own. The
    // wording for each kind is checked in the test of the title.
    EXPECT_EQ(View()->labelLimit.Get()->text, CarView::PrizeTitle(*match).bottom);
    services::AwardRankManager::ResetForTests();
    services::Registered<services::EntityAwardRank::Lookups>::ResetForTests();
}

// Looks at the upgrade button, the MAX mark and the gains of one car twice: as the screen opens,
// and after the car has been upgraded until no step is left.
TEST_F(CarScreen, AtTheLastLevelTheUpgradeGivesWayToTheGlowingMax) {
    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    CarView* v = View();
    EXPECT_FALSE(v->textMax.Get()->activeSelf());
    EXPECT_TRUE(v->btnUpgrade.Get()->gameObject()->activeSelf());
    // The item light stands under the MAX mark from the first run on.
    EXPECT_FALSE(v->textMax.Get()->transform().Children().empty());
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    // Below the last level the button reads the next step's price, a plain number beside the coin.
    EXPECT_EQ(v->btnUpgrade.Get()->label.Get()->text, std::to_string(car->UpgradeCarCurrency()));
    while (car->UpgradeCarCurrency() >= 1) car->UpgradeImmediately(std::nullopt);
    // A price below 1 means that there is no further step, which ended the loop above. The
    // upgrades went straight to the car and not through the button, so the view has to be told to
    // show them.
    v->UpdateCar();
    EXPECT_TRUE(v->textMax.Get()->activeSelf());
    EXPECT_FALSE(v->btnUpgrade.Get()->gameObject()->activeSelf());
    // At the last level there is no next step, so neither row has a gain to show.
    for (const frontend::PerformanceRow* row : {&v->rowSpeed, &v->rowAccele})
        EXPECT_FALSE(row->gain.Get()->gameObject()->activeSelf());
}

}  // namespace
