// The level map's and exam list's strip of pages under a finger: it follows a drag, settles on the page the swipe
// chose with the neighbours on either side, and the map's tiles show their track, their stars only once raced.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/TrackInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "profile/GameSettings.h"
#include "tests/frontend/common/CommonSceneFixture.h"
#include "ui/base/AbstractController.h"
#include "ui/widgets/SwitchWidget.h"

namespace {

using frontend::ExamController;
using frontend::ExamView;
using frontend::LevelController;
using frontend::LevelView;

class Carousel : public CommonSceneTest {
protected:
    LevelView* OpenMap(int page) {
        GameSettings::SetIndexLevelPage(page);
        Open(SceneConstant::Level);
        StepSeconds(1.f);  // the main panel has slid in and the strip stands on its page
        LevelController* c = LevelController::instance.Get();
        return ui::IsAlive(c) ? c->levelView.Get() : nullptr;
    }
    static std::vector<int> Shown(const LevelView& v) {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(v.itemChapterList.size()); ++i)
            if (v.itemChapterList[static_cast<std::size_t>(i)].Get()->gameObject()->activeSelf()) shown.push_back(i);
        return shown;
    }
    static float PageX(const LevelView& v, int page) {
        return v.itemChapterList[static_cast<std::size_t>(page)].Get()->transform().localPosition().x;
    }
};

TEST_F(Carousel, TheStripFollowsADragAndSettlesOnTheNextPageWithItsNeighbours) {
    LevelView* v = OpenMap(0);
    ASSERT_NE(v, nullptr);
    const float w = static_cast<float>(v->itemWidth);
    // The finger goes down on a tile of the lower row and moves left; screen pixels are design units here.
    struct Row {
        const char* step;
        float fingerX;  // where the finger is, screen pixels
        float stripX;   // where the strip stands, in its units (page x itemWidth when settled)
        int page;       // the stored page
        std::vector<int> shown;
    };
    const Row rows[] = {
        {"at rest", -1, 0, 0, {0, 1, 8}},
        {"pressed", 1400, 0, 0, {0, 1, 8}},
        {"dragged 300 left", 1100, 300, 0, {0, 1, 8}},
        {"dragged 900 left: both pages in the window", 500, 900, 0, {0, 1, 8}},
        {"dragged back 100", 600, 800, 0, {0, 1, 8}},
        {"released, and settled", 600, w, 1, {0, 1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        const std::string step = r.step;
        if (step == "pressed") {
            TouchDown(0, {r.fingerX, 300});
            Step();
        } else if (step.rfind("dragged", 0) == 0) {
            TouchMove(0, {r.fingerX, 300});
            Step();
        } else if (step.rfind("released", 0) == 0) {
            TouchUp(0, {r.fingerX, 300});
            Step();
            StepSeconds(1.5f);
        }
        EXPECT_NEAR(v->StripX(), r.stripX, 1.f);
        EXPECT_EQ(GameSettings::IndexLevelPage(), r.page);
        EXPECT_EQ(Shown(*v), r.shown);
    }
    // Settled on page 1: page 0 on its left and page 2 on its right.
    EXPECT_NEAR(PageX(*v, 1) - PageX(*v, 0), w, 0.5f);
    EXPECT_NEAR(PageX(*v, 2) - PageX(*v, 1), w, 0.5f);
    EXPECT_EQ(LevelController::instance.Get()->gameObject()->activeSelf(), true);
}

TEST_F(Carousel, PageZeroHasTheLastPageOnItsLeftAndTheNextArrowOnTheLastPageWrapsToZero) {
    LevelView* v = OpenMap(0);
    ASSERT_NE(v, nullptr);
    const float w = static_cast<float>(v->itemWidth);
    EXPECT_NEAR(PageX(*v, 8) - PageX(*v, 0), -w, 0.5f) << "the wrap neighbour stands on the left";
    LevelController* map = LevelController::instance.Get();
    map->SelectPrevPage();
    StepSeconds(1.5f);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 8);
    EXPECT_NEAR(v->StripX(), PageX(*v, 8), 1.f);
    EXPECT_EQ(Shown(*v), (std::vector<int>{0, 7, 8}));
    EXPECT_NEAR(PageX(*v, 7) - PageX(*v, 8), -w, 0.5f);
    EXPECT_NEAR(PageX(*v, 0) - PageX(*v, 8), w, 0.5f);
    map->SelectNextPage();
    StepSeconds(1.5f);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 0);
    EXPECT_NEAR(v->StripX(), PageX(*v, 0), 1.f);
}

TEST_F(Carousel, ATileShowsItsTrackAndItsStarsAndTimeOnlyOnceTheLevelHasABestTime) {
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(0);
    ASSERT_NE(level, nullptr);
    struct Case {
        float best;
        int stars;
        bool panels;
    };
    // Never raced (no best time yet), then won in 83.5 s with two stars.
    for (const Case c : {Case{-1.f, 0, false}, Case{83.5f, 2, true}}) {
        SCOPED_TRACE(c.best);
        if (c.best > 0.f) level->SetRecordTime(c.best);
        ASSERT_EQ(level->RecordTime(), c.best);
        level->SetUnlockStars(c.stars);
        LevelView* v = OpenMap(0);
        ASSERT_NE(v, nullptr);
        frontend::NewItemLevelWidget* tile = v->GetItemLevelWidget(0, 0);
        ASSERT_NE(tile, nullptr);
        tile->UpdateInfo();
        EXPECT_EQ(tile->panelStars.Get()->activeSelf(), c.panels);
        EXPECT_EQ(tile->panelTime.Get()->activeSelf(), c.panels);
        EXPECT_EQ(tile->stars[1].Get()->spriteName == tile->stars[2].Get()->spriteName, c.stars != 2);
        EXPECT_EQ(tile->imgForeground.Get()->spriteName, level->TrackInfo().TrackPic());
        EXPECT_NE(tile->imgForeground.Get()->atlas, nullptr);
    }
}

TEST_F(Carousel, HidingTheLevelViewSlidesTheMainPanelOutAndStopsTheSwipes) {
    LevelView* v = OpenMap(2);
    ASSERT_NE(v, nullptr);
    AbstractController::HideLevelView();
    StepSeconds(0.5f);
    EXPECT_FALSE(v->IsMoveable());
    EXPECT_NEAR(v->panMain.Get()->transform().localPosition().x, -1000.f, 0.5f);
    TouchDown(0, {900, 300});
    Step();
    TouchUp(0, {400, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 2) << "no swipe while hidden";
    AbstractController::ShowLevelView();
    StepSeconds(0.5f);
    EXPECT_TRUE(v->IsMoveable());
    EXPECT_NEAR(v->panMain.Get()->transform().localPosition().x, 0.f, 0.5f);
}

TEST_F(Carousel, TheExamPageShowsItsTrackItsBadgeInTwoLayersAndTheRankIcon) {
    GameSettings::SetIndexExamPage(3);
    Open(SceneConstant::Exam);
    StepSeconds(1.f);
    ExamController* list = ExamController::instance.Get();
    ASSERT_TRUE(ui::IsAlive(list));
    ExamView* v = list->examView.Get();
    frontend::ItemExamWidget* page = v->GetItemExamWidget(3);
    ASSERT_NE(page, nullptr);
    const ArchiveInfo* rank = ArchiveInfoData::GetById(4);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(page->imgBargeBackground.Get()->spriteName, rank->IconLarge());
    EXPECT_EQ(page->imgBargeForeground.Get()->spriteName, rank->IconForeground());
    EXPECT_EQ(page->imgArchive.Get()->spriteName, rank->Icon());
    LevelInfo* exam = LevelInfoManager::GetLevelInfoByLevelId(ExamView::ExamLevelId(3));
    ASSERT_NE(exam, nullptr);
    EXPECT_EQ(page->imgLevel.Get()->spriteName, exam->TrackInfo().TrackPic());
    EXPECT_NEAR(v->StripX(), page->transform().localPosition().x, 1.f);
}

TEST_F(Carousel, TheExamListLogsItsWrapAndLongSwipesAndLeavesTheFirstCarChoiceEventToTheMap) {
    GameSettings::SetIndexExamPage(0);
    engine::LogCapture opening;
    Open(SceneConstant::Exam);
    StepSeconds(1.f);
    ExamController* list = ExamController::instance.Get();
    ASSERT_TRUE(ui::IsAlive(list));
    // On page 0 the far half of the strip moved to its left, each page with its line.
    for (int moved : {4, 5, 6, 7, 8}) EXPECT_TRUE(opening.Contains("Update tranform moved : " + std::to_string(moved)));

    // A long mouse swipe to the right (the previous page) writes how far it went.
    engine::LogCapture swipe;
    engine::Input::FeedMousePosition({500, 300});
    engine::Input::FeedMouseButton(0, true);
    Step();
    engine::Input::FeedMousePosition({800, 300});
    Step();
    engine::Input::FeedMouseButton(0, false);
    Step(2);
    EXPECT_EQ(GameSettings::IndexExamPage(), 8);
    EXPECT_TRUE(swipe.Contains("absDistance : 300"));

    // With the ticket held the exam opens the car screen straight away, and the first car choice is not counted.
    LevelInfoManager::BuyExam(ExamView::ExamLevelId(8));
    engine::LogCapture exam;
    list->BuyTicket(8);
    Step(3);
    ASSERT_TRUE(ui::IsAlive(frontend::CarController::instance.Get()));
    EXPECT_FALSE(exam.Contains("41-Car_Start"));

    // The map's level choice counts it.
    Open(SceneConstant::Level);
    engine::LogCapture map;
    LevelController::instance.Get()->ShowCarSelect(0);
    Step(3);
    EXPECT_TRUE(map.Contains("41-Car_Start"));
}

}  // namespace
