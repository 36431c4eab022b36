// The common scene from a fresh profile: which screen the switches build and keep, the showroom for each screen,
// the level map's endless paging and its stored page, the car screen's limit check and its start button.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ChapterInfo.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LimitInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/store/Settings.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/LevelMap.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatics.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::CarController;
using frontend::CarView;
using frontend::CommonController;
using frontend::LevelController;
using frontend::LevelView;

// A sceneIndex of 0 after Open's three frames shows that the scene has taken up the request, so
// the chosen screen does not stay pending for a later opening of the scene.
TEST_F(CommonSceneTest, OpeningTheSceneBuildsTheLevelMapWithTheShowroomOffAndConsumesTheIndex) {
    Open(SceneConstant::Level);
    ASSERT_NE(LevelController::instance.Get(), nullptr);
    EXPECT_TRUE(LevelController::instance.Get()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ShowroomOn());
    EXPECT_EQ(SceneConstant::sceneIndex, 0);
}

TEST_F(CommonSceneTest, TheShowroomIsBuiltOffSoTheSceneNeverShowsAnEmptyPlinth) {
    // Calls ShowCommonScene directly because Open would run three frames and pass over the one
    // this test is about, the frame in which the objects exist but no screen has been filled.
    SceneConstant::ShowCommonScene(SceneConstant::Level);
    // The frame that builds the scene: nothing of it has started yet, no screen is filled.
    Step();
    // ShowroomOn also returns false when the root or its widget is missing, so it could not tell
    // "built off" from "not built". The widget is therefore looked up in the scene, and its camera
    // and stand are checked separately.
    auto* show = engine::GameObject::FindObjectOfType<frontend::CarShowWidget>();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->camera.Get()->enabled());
    EXPECT_FALSE(show->stand.Get()->activeSelf());
    Step(3);
    EXPECT_FALSE(ShowroomOn()) << "the level map leaves it off";
}

TEST_F(CommonSceneTest, ChoosingALevelKeepsTheMapAndTheCarScreenBackReactivatesTheSameMap) {
    Open(SceneConstant::Level);
    // The pointer is kept for comparison after the round trip: the map is only deactivated while
    // the car screen is open, so the same object must come back.
    LevelController* map = LevelController::instance.Get();
    ASSERT_NE(map, nullptr);
    map->ShowCarSelect(0);
    Step(3);
    CarController* car = CarController::instance.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(map->gameObject()->activeSelf());
    EXPECT_TRUE(ShowroomOn());
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 0);
    EXPECT_EQ(CarController::entry, CarController::level);

    car->Back(nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(LevelController::instance.Get(), map) << "the map is re-used, not rebuilt";
    EXPECT_TRUE(map->gameObject()->activeSelf());
    // From here on the local car pointer must not be used, as Back has led to the destruction of
    // its screen.
    EXPECT_EQ(CarController::instance.Get(), nullptr) << "the car screen is destroyed on the way back";
    EXPECT_FALSE(ShowroomOn());
}

TEST_F(CommonSceneTest, ALockedLevelOpensNothing) {
    Open(SceneConstant::Level);
    LevelController* map = LevelController::instance.Get();
    ASSERT_NE(map, nullptr);
    // Checks the precondition first: were level 5 open on a fresh profile, the expectations below
    // would say nothing about the lock.
    ASSERT_TRUE(LevelInfoManager::IsLevelLocked(0, 5));
    map->ShowCarSelect(5);
    Step(3);
    EXPECT_EQ(CarController::instance.Get(), nullptr);
    EXPECT_TRUE(map->gameObject()->activeSelf());
}

TEST_F(CommonSceneTest, PagesWrapAroundAndAStoredPageOutsideTheMapIsClamped) {
    Open(SceneConstant::Level);
    LevelController* map = LevelController::instance.Get();
    ASSERT_NE(map, nullptr);
    // Paging starts from the stored page and writes the new one back. With pages 0 to 8, one step
    // back from 0 gives 8 and one step on from 8 gives 0.
    GameSettings::SetIndexLevelPage(0);
    map->SelectPrevPage();
    EXPECT_EQ(GameSettings::IndexLevelPage(), 8);
    map->SelectNextPage();
    EXPECT_EQ(GameSettings::IndexLevelPage(), 0);

    struct Case {
        int stored, shown;
    };
    // A stored page is clamped, not wrapped as paging does: 12 becomes 8 where wrapping over nine
    // pages would give 3, and -3 becomes 0 where it would give 6.
    for (const Case c : {Case{12, 8}, Case{-3, 0}, Case{4, 4}}) {
        GameSettings::SetIndexLevelPage(c.stored);
        EXPECT_EQ(LevelView::RestoredPage(), c.shown) << c.stored;
    }
}

TEST_F(CommonSceneTest, ASwipeRightShowsThePreviousPageAndATapDoesNotPage) {
    Open(SceneConstant::Level);
    GameSettings::SetIndexLevelPage(0);
    // The finger travels 600 to the right, which pages back from 0 to 8. The frame between press
    // and release lets the map see them as separate events.
    TouchDown(0, {300, 300});
    Step();
    TouchUp(0, {900, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 8);
    // A movement of only 3 counts as a tap. Had it paged, the stored page would have left 8 for 7
    // or 0.
    TouchDown(0, {500, 300});
    Step();
    TouchUp(0, {503, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 8);
}

TEST_F(CommonSceneTest, TheCareerLimitCheckFollowsTheLimitKind) {
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    ASSERT_NE(car, nullptr);
    LevelInfo* level = nullptr;
    // The scan covers the career ids 0 to 53 and stops at the first level limited by lowest class,
    // so the test depends on no particular id.
    for (int id = 0; id < 54 && !level; ++id) {
        LevelInfo* l = LevelInfoManager::GetLevelInfoByLevelId(id);
        if (l && l->LimitTypeId() == LimitInfoData::LMT_LVL) level = l;
    }
    ASSERT_NE(level, nullptr) << "the career holds levels with a lowest class";
    // The expected value is computed from the car and level at hand, so the check holds whether or
    // not the starting car meets the class.
    EXPECT_EQ(CarController::CheckLimit(*level, *car), car->ClassTypeId() >= level->LimitId());
    // A car of the limit's own class always fits.
    CarController::ChangeToLimitCar(*level);
    // The current car is fetched again because ChangeToLimitCar may have switched it, while the
    // local pointer still refers to the earlier one.
    EXPECT_TRUE(CarController::CheckLimit(*level, *CarInfoManager::GetCurrentCarInfo()));
}

TEST_F(CommonSceneTest, ADoubleTapOnStartStartsTheRaceOnce) {
    Open(SceneConstant::Level);
    LevelController::instance.Get()->ShowCarSelect(0);
    Step(3);
    CarController* car = CarController::instance.Get();
    ASSERT_NE(car, nullptr);
    // No frame runs between the two calls, so the second tap arrives while the first start is
    // still waiting in its delayed StartGameInvoke. Both checks must come before any stepping,
    // which would let that call run.
    car->MainButton(nullptr);
    car->MainButton(nullptr);
    EXPECT_TRUE(car->IsStarting());
    EXPECT_TRUE(car->IsInvoking("StartGameInvoke"));
    // The start goes through the loading scene, which hands over to the level's track.
    bool sawLoading = false;
    EXPECT_TRUE(StepUntil(
        [&] {
            // Latched with |= because the loading scene is no longer active when the wait ends.
            sawLoading |= engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_LOADING;
            // Without the test for an empty name, the comparison could be made before any scene to
            // load has been named.
            return !Constant::SceneName2Load().empty() &&
                   engine::SceneManager::GetActiveSceneName() == Constant::SceneName2Load();
        },
        200));
    EXPECT_TRUE(sawLoading);
}

TEST_F(CommonSceneTest, ARaceStartedFromTheCarScreenRacesTheChosenLevelToTheFinish) {
    RaceUI_Screen::playerDrives = false;  // the auto-pilot drives the player's car
    Open(SceneConstant::Level);
    LevelController::instance.Get()->ShowCarSelect(0);
    Step(3);
    ASSERT_NE(CarController::instance.Get(), nullptr);
    CarController::instance.Get()->MainButton(nullptr);
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 400));
    // The instance is tested again on every pass, since the race manager may go away between
    // frames. When the wait succeeds no further frame runs, so the reads below still find it.
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Stoped; },
                          40000));
    ASSERT_NE(RaceManager::instance->Level(), nullptr);
    EXPECT_EQ(RaceManager::instance->Level()->Id(), 0);
    EXPECT_EQ(RaceManager::instance->GetStartPlayerCount(), 8) << "seven opponents and the player in the last slot";
    // The flag is static, so a value left at false would carry over into later tests in the same
    // process.
    RaceUI_Screen::playerDrives = true;
}

}  // namespace

namespace {

TEST_F(CommonSceneTest, TheMapSwipesAgainAfterAChapterPurchaseFailsForLackOfCoins) {
    Open(SceneConstant::Level);
    LevelController* map = LevelController::instance.Get();
    ASSERT_NE(map, nullptr);
    GameSettings::SetCountCoin(0);
    GameSettings::SetIndexLevelPage(1);
    // The page was stored after the map had opened, so the view has to be told to show it.
    map->levelView.Get()->ShowPage();
    ASSERT_TRUE(LevelInfoManager::GetChapterInfoById(1)->IsLocked());
    map->BuyChapter(1);
    Step(3);
    // The not-enough-coins dialog stands over the map; closing it gives the map its swipes back.
    ReleaseBack();
    StepSeconds(0.5f);
    EXPECT_TRUE(LevelInfoManager::GetChapterInfoById(1)->IsLocked());
    EXPECT_TRUE(map->levelView.Get()->IsMoveable());
    // A swipe of 500 to the left asks for the next page, 1 to 2. It proves that input really
    // reaches the map again, beyond what IsMoveable reports.
    TouchDown(0, {900, 300});
    Step();
    TouchUp(0, {400, 300});
    Step(2);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 2);
}

}  // namespace

namespace {

TEST_F(CommonSceneTest, TheMapOpensOnTheNextChapterOnlyAfterWinningTheLastLevelOfTheStoredOne) {
    // Chapters 2 and 3 open; level 17 is the last of chapter 2, level 53 the last of chapter 8.
    LevelInfoManager::GetChapterInfoById(2)->UnlockChapterImmidietly(std::nullopt);
    // Chapter 3 is opened up front so that the first row stays on page 2 for want of a star, not
    // because the next chapter is locked.
    LevelInfoManager::GetChapterInfoById(3)->UnlockChapterImmidietly(std::nullopt);
    struct Case {
        int lastRaced, stars, storedPage, shown;
    };
    const Case cases[] = {
        {17, 0, 2, 2},                        // raced without a star: stays
        {17, 1, 2, 3},                        // won: on to the chapter it opened
        {17, 1, 1, 1},                        // another page was stored: stays there
        {53, 3, 8, 8},                        // the career's last level: no page after it
        {LevelInfo::FIRST_EXAM_ID, 3, 4, 4},  // an exam never moves the map
    };
    // Each row sets the stars, the last level passed and the stored page anew, so its result does
    // not rest on the page or level left by the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRaced);
        LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(c.lastRaced);
        ASSERT_NE(level, nullptr);
        level->SetUnlockStars(c.stars);
        // The profile records the level by its GID, whereas the lookup above takes the level id;
        // the two are not interchangeable here.
        GameSettings::SetMaxRaceLevelPassed(level->GID());
        GameSettings::SetIndexLevelPage(c.storedPage);
        EXPECT_EQ(LevelView::RestoredPage(), c.shown);
    }
}

}  // namespace
