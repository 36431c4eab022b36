// The car screen: the performance steps, the paint swatches and their layout, the garage's class buttons, where
// the way back leads, and the start of an exam with its ticket.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::CarController;
using frontend::CarView;
using frontend::SegmentState;
using BackTarget = CarController::BackTarget;

class CarScreen : public CommonSceneTest {
protected:
    CarController* OpenFor(int levelId, int entry) {
        LevelInfoManager::SetSelectedLevelInfo(levelId);
        CarController::entry = entry;
        CarView::entry = CarView::normal;
        Open(SceneConstant::Car);
        CarController* c = CarController::instance.Get();
        EXPECT_TRUE(ui::IsAlive(c));
        return c;
    }
    static CarView* View() { return CarController::instance.Get()->carView.Get(); }
};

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
    ASSERT_EQ(car->CurrentMaxSpeedLevel(), 0);
    const int gain = CarInfoManager::GetCarMaxSpeed(car->Id(), 1) - car->CurrentMaxSpeed();
    EXPECT_EQ(View()->rowSpeed.gain.Get()->text, "+" + std::to_string(gain));
}

TEST_F(CarScreen, TheSwatchesAfterTheChosenOneMakeRoomForItsName) {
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
    for (int selected = 0; selected < 7; ++selected)
        for (int i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(CarView::SwatchX(i, selected), places[selected][i]) << selected << " " << i;

    ASSERT_NE(OpenFor(0, CarController::level), nullptr);
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    ASSERT_GE(car->PaintArray().size(), 3u);
    CarController::instance.Get()->ChangePaint(2);
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 2);
    for (int i = 0; i < 7 && i < static_cast<int>(View()->swatches.size()); ++i)
        EXPECT_FLOAT_EQ(View()->swatches[static_cast<std::size_t>(i)].root.Get()->transform().localPosition().x,
                        expected[i]);
    EXPECT_EQ(View()->labelPaintName.Get()->text, car->PaintArray()[2].PaintName());
    // A place outside the car's paints changes nothing.
    CarController::instance.Get()->ChangePaint(40);
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 2);
}

TEST_F(CarScreen, TheGarageShowsTheClassButtonsAndAClassButtonShowsItsFirstCar) {
    CarController::entry = CarController::main;
    CarView::entry = CarView::garage;
    Open(SceneConstant::Car);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_TRUE(View()->panClasses.Get()->activeSelf());
    EXPECT_FALSE(View()->panLevel.Get()->activeSelf());
    // The selector runs C B A S; the list of class B is the second.
    CarController::instance.Get()->ChangeCarClassType(1);
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    EXPECT_EQ(car->Id(), CarInfoManager::GetCarList()[1].front()->Id());
    EXPECT_EQ(car->ClassTypeId(), 2) << "class B";
    for (int i = 0; i < CarView::CLASS_COUNT; ++i)
        EXPECT_EQ(View()->classMarks[static_cast<std::size_t>(i)].Get()->gameObject()->activeSelf(), i == 1) << i;
}

TEST_F(CarScreen, TheWayBackFollowsWhereTheScreenWasOpenedFrom) {
    const LevelInfo* career = LevelInfoManager::GetLevelInfoByLevelId(3);
    const LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(LevelInfo::FIRST_EXAM_ID);
    ASSERT_NE(career, nullptr);
    ASSERT_NE(exam, nullptr);
    struct Case {
        int entry, sceneLast;
        const LevelInfo* level;
        bool award;
        BackTarget to;
    };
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
    StepSeconds(0.3f);
    EXPECT_TRUE(ui::IsAlive(frontend::ExamController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get()));
}

TEST_F(CarScreen, ADoubleTapOnAnExamStartBuysTheTicketOnceAndKeepsIt) {
    const int id = LevelInfo::FIRST_EXAM_ID;
    LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(id);
    ASSERT_NE(exam, nullptr);
    CarController::ChangeToLimitCar(*exam);
    ASSERT_NE(OpenFor(id, CarController::exam), nullptr);
    ASSERT_FALSE(CarInfoManager::GetCurrentCarInfo()->IsLocked());
    ASSERT_TRUE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo()));
    const int price = exam->TicketInfo().PharseCurrency();
    GameSettings::SetCountCoin(price * 3);
    CarController* car = CarController::instance.Get();
    car->MainButton(nullptr);
    car->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), price * 2);
    EXPECT_TRUE(LevelInfoManager::IsExamBuyed(id)) << "a paid ticket is held until the race uses it";
    EXPECT_TRUE(car->IsInvoking("StartGameInvoke"));
}

TEST_F(CarScreen, AStartRefusedByTheCarLimitBuysNoTicket) {
    // An exam with a lowest class, and an owned car of a stronger class current.
    LevelInfo* exam = nullptr;
    for (int id = LevelInfo::FIRST_EXAM_ID; id <= LevelInfo::LAST_EXAM_ID && !exam; ++id) {
        LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id);
        if (l && l->LimitTypeId() == LimitInfoData::LMT_LVL && l->LimitId() > 0) exam = l;
    }
    if (!exam) GTEST_SKIP() << "no exam with a lowest class in this catalogue";
    const int strongerClass = exam->LimitId() - 1;  // class ids count down with strength
    const int strongCar = CarInfoManager::FirstCarOfClass(strongerClass);
    ASSERT_GE(strongCar, 0);
    GameSettings::SetCountCoin(10000000);
    CarInfoManager::ChangeCarById(strongCar);
    CarInfoManager::GetCurrentCarInfo()->UnlockCarImmediately(std::nullopt);
    ASSERT_NE(OpenFor(exam->Id(), CarController::exam), nullptr);
    CarInfoManager::ChangeCarById(strongCar);
    ASSERT_FALSE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo()));
    const int coins = GameSettings::CountCoin();
    CarController::instance.Get()->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), coins) << "no ticket is bought for a start that does not happen";
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(exam->Id()));
    EXPECT_FALSE(CarController::instance.Get()->IsStarting());
    EXPECT_TRUE(CarController::CheckLimit(*exam, *CarInfoManager::GetCurrentCarInfo())) << "a fitting car is shown";
    if (CarInfoManager::GetCurrentCarInfo()->IsLocked())
        CarInfoManager::GetCurrentCarInfo()->UnlockCarImmediately(std::nullopt);
    // The next press pays once and starts.
    CarController::instance.Get()->MainButton(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), coins - exam->TicketInfo().PharseCurrency());
    EXPECT_TRUE(CarController::instance.Get()->IsStarting());
}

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
        SceneConstant::isAwardRank = true;
        ASSERT_NE(OpenFor(0, c.entry), nullptr);
        EXPECT_EQ(SceneConstant::isAwardRank, c.prizeAfter) << c.entry;
    }
}

TEST_F(CarScreen, TheResultsSuggestionOpensOnTheSuggestedCarOrLightsTheUpgradeOnce) {
    auto& frontend = services::Registered<services::FrontendServices>::Get();
    const int suggested = CarInfoManager::GetCarList()[1].front()->Id();
    frontend.SuggestFromResult(suggested);
    LevelInfoManager::SetSelectedLevelInfo(0);
    Open(SceneConstant::Car);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_EQ(CarController::entry, CarController::result);
    EXPECT_EQ(CarInfoManager::GetCurrentCarInfo()->Id(), suggested);
    EXPECT_TRUE(View()->imgBuyCar.Get()->activeSelf());
    EXPECT_FALSE(View()->upgradeHighLight.Get()->activeSelf());
    // Browsing on puts the mark out.
    CarController::instance.Get()->SelectNext();
    EXPECT_FALSE(View()->imgBuyCar.Get()->activeSelf());

    frontend.SuggestFromResult(-1);
    Open(SceneConstant::Car);
    EXPECT_TRUE(View()->upgradeHighLight.Get()->activeSelf());
    // The suggestion is used up: the next opening shows no mark.
    Open(SceneConstant::Car);
    EXPECT_FALSE(View()->upgradeHighLight.Get()->activeSelf());
    EXPECT_FALSE(View()->imgBuyCar.Get()->activeSelf());
}

}  // namespace
