// The exam list: its stored page, the endless paging by arrows, swipes and the mouse, the ticket that pays for one
// attempt, and what each page says about the rank it grants.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "assets/GameAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/core/Input.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "profile/Constant.h"
#include "profile/text/i18n.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::CarController;
using frontend::ExamController;
using frontend::ExamView;

class ExamList : public CommonSceneTest {
protected:
    ExamController* OpenList() {
        Open(SceneConstant::Exam);
        ExamController* c = ExamController::instance.Get();
        EXPECT_TRUE(ui::IsAlive(c));
        return c;
    }
    static const frontend::ItemExamWidget& Page(int k) {
        return *ExamController::instance.Get()->examView.Get()->GetItemExamWidget(k);
    }
    static std::string Ticket(int k) { return Page(k).labelLevelTicketCurrency.Get()->text; }
    void MouseSwipe(float fromX, float toX) {
        engine::Input::FeedMousePosition({fromX, 300});
        engine::Input::FeedMouseButton(0, true);
        Step();
        engine::Input::FeedMousePosition({toX, 300});
        Step();
        engine::Input::FeedMouseButton(0, false);
        Step(2);
    }
};

TEST_F(ExamList, AStoredPageOutsideTheListIsClampedAndTheArrowsWrapAround) {
    struct Case {
        int stored, shown;
    };
    for (const Case c : {Case{-1, 0}, Case{9, 8}, Case{12, 8}, Case{4, 4}}) {
        GameSettings::SetIndexExamPage(c.stored);
        EXPECT_EQ(ExamView::RestoredPage(), c.shown) << c.stored;
    }
    GameSettings::SetIndexExamPage(0);
    ExamController* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SelectPrev();
    EXPECT_EQ(GameSettings::IndexExamPage(), 8);
    // The page and its neighbours are shown, page 0 across the wrap; the pages farther off are not.
    EXPECT_TRUE(Page(8).gameObject()->activeSelf());
    EXPECT_TRUE(Page(7).gameObject()->activeSelf());
    EXPECT_TRUE(Page(0).gameObject()->activeSelf());
    EXPECT_FALSE(Page(4).gameObject()->activeSelf());
    list->SelectNext();
    EXPECT_EQ(GameSettings::IndexExamPage(), 0);
}

TEST_F(ExamList, OnlyALongSwipePagesTheListWhileAShortOnePagesTheMap) {
    GameSettings::SetIndexExamPage(3);
    ASSERT_NE(OpenList(), nullptr);
    const float r = Constant::ratioWidth;
    // A long mouse swipe to the left shows the next page, one to the right the previous.
    MouseSwipe(900, 900 - 200 * r);
    EXPECT_EQ(GameSettings::IndexExamPage(), 4);
    MouseSwipe(700, 700 + 200 * r);
    EXPECT_EQ(GameSettings::IndexExamPage(), 3);
    // A short one does nothing here.
    MouseSwipe(900, 900 - 50 * r);
    EXPECT_EQ(GameSettings::IndexExamPage(), 3);
    TouchDown(0, {900, 300});
    Step();
    TouchUp(0, {900 - 50 * r, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexExamPage(), 3);

    // The same short swipe pages the level map.
    Open(SceneConstant::Level);
    GameSettings::SetIndexLevelPage(2);
    TouchDown(0, {900, 300});
    Step();
    TouchUp(0, {900 - 50 * r, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 3);
}

TEST_F(ExamList, ATicketPaysForOneAttemptAndIsShownPaidUntilTheRaceUsesItUp) {
    GameSettings::SetIndexExamPage(0);
    ExamController* list = OpenList();
    ASSERT_NE(list, nullptr);
    const int id = ExamView::ExamLevelId(0);
    LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(id);
    ASSERT_NE(exam, nullptr);
    ASSERT_FALSE(LevelInfoManager::IsExamBuyed(id));
    const int price = exam->TicketInfo().PharseCurrency();
    ASSERT_GT(price, 0);
    EXPECT_EQ(Ticket(0), i18n::GetString(177) + std::to_string(price));
    GameSettings::SetCountCoin(price * 3);

    // The button buys the ticket and opens the car screen for the exam; a second tap meanwhile buys nothing.
    list->BuyTicket(0);
    list->BuyTicket(0);
    Step(3);
    EXPECT_EQ(GameSettings::CountCoin(), price * 2);
    EXPECT_TRUE(LevelInfoManager::IsExamBuyed(id));
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), id);
    EXPECT_EQ(CarController::entry, CarController::exam);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(ExamController::instance.Get())) << "the list is left for good";

    // Back without racing: a new list shows the ticket as paid, and its button opens the car screen for free.
    CarController::instance.Get()->Back(nullptr);
    StepSeconds(0.3f);
    ASSERT_TRUE(ui::IsAlive(ExamController::instance.Get()));
    EXPECT_EQ(Ticket(0), i18n::GetString(177) + i18n::GetString(184));
    ExamController::instance.Get()->BuyTicket(0);
    Step(3);
    EXPECT_EQ(GameSettings::CountCoin(), price * 2);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));

    // After the race has used the ticket the next attempt pays again.
    LevelInfoManager::UseExam(id);
    CarController::instance.Get()->Back(nullptr);
    StepSeconds(0.3f);
    ASSERT_TRUE(ui::IsAlive(ExamController::instance.Get()));
    ExamController::instance.Get()->BuyTicket(0);
    Step(3);
    EXPECT_EQ(GameSettings::CountCoin(), price);
}

TEST_F(ExamList, TooFewCoinsLeaveTheTicketUnpaidAndTheListInPlace) {
    GameSettings::SetIndexExamPage(0);
    ExamController* list = OpenList();
    ASSERT_NE(list, nullptr);
    GameSettings::SetCountCoin(0);
    list->BuyTicket(0);
    Step(3);
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(ExamView::ExamLevelId(0)));
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    EXPECT_TRUE(ui::IsAlive(ExamController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get()));
}

TEST_F(ExamList, EachPageStampsTheRanksHeldAndTheLastNamesEveryChapter) {
    // Rank 1 won by its exam, rank 2 reached by skill points alone.
    ArchiveInfo* second = ArchiveInfoData::GetById(2);
    ASSERT_NE(second, nullptr);
    ArchiveInfoData::GetById(1)->ObtainByExam();
    ArchiveInfoManager::SetSkillPoint(second->SkillPoint());
    ASSERT_EQ(ArchiveInfoManager::GetCurrentArchivement().Id(), 2);
    ASSERT_NE(OpenList(), nullptr);

    EXPECT_TRUE(Page(0).imgPass.Get()->gameObject()->activeSelf());
    EXPECT_EQ(Page(0).imgPass.Get()->spriteName, "PASS");
    EXPECT_TRUE(Page(1).imgPass.Get()->gameObject()->activeSelf());
    // Reached by skill points: the stamp is the sprite text 636 names, and the game atlas has it.
    EXPECT_EQ(Page(1).imgPass.Get()->spriteName, i18n::GetString(636));
    const auto& sprites = assets::GameSpriteNames();
    for (const char* name : {"PASS", "PASSED", "PASSEDEn"})
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), name), sprites.end()) << name;
    EXPECT_TRUE(Page(1).panelObtained.Get()->activeSelf());
    for (int k = 2; k < ExamView::PAGE_COUNT; ++k) {
        EXPECT_FALSE(Page(k).imgPass.Get()->gameObject()->activeSelf()) << k;
        EXPECT_FALSE(Page(k).panelObtained.Get()->activeSelf()) << k;
    }
    EXPECT_NE(Page(8).labelHint2.Get()->text.find(i18n::GetString(373)), std::string::npos);
    EXPECT_EQ(Page(2).labelLevelTitle.Get()->text, "L-3 " + i18n::GetString(383));
}

}  // namespace
