// The ways between the common scene's screens that the player takes by a button: the lock panel's three lines, the
// result screen's Continue by race kind, and the free-video offers of the map, the exam list and the car screen
// with a stand-in video service (the desktop has no videos, so there the offers stay hidden).
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/ChapterInfo.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/CommonSceneAdsHandler.h"
#include "frontend/common/ExamList.h"
#include "frontend/common/LevelMap.h"
#include "platform/MadEventHandler.h"
#include "platform/PlatformEditor.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "racepresentation/results/ResultScreen.h"
#include "tests/frontend/common/CommonSceneFixture.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/widgets/LabelButtonWidget.h"

namespace {

using frontend::CarController;
using frontend::CommonSceneAdsHandler;
using frontend::ExamController;
using frontend::LevelController;
using frontend::LevelView;

class Routes : public CommonSceneTest {
protected:
    // The chapters' locks live in the content tables: each test starts from the fresh profile's and leaves none.
    void SetUp() override {
        content::ResetForTests();
        CommonSceneTest::SetUp();
    }
    void TearDown() override {
        PlatformUtil::ResetForTests();
        CommonSceneTest::TearDown();
        content::ResetForTests();
    }
    LevelController* Map(int page) {
        GameSettings::SetIndexLevelPage(page);
        Open(SceneConstant::Level);
        LevelController* map = LevelController::instance.Get();
        EXPECT_TRUE(ui::IsAlive(map));
        return map;
    }
    static LevelView* MapView() { return LevelController::instance.Get()->levelView.Get(); }
    static void Press(const engine::Ref<LabelButtonWidget>& button) {
        ASSERT_NE(button.Get(), nullptr);
        ASSERT_TRUE(button.Get()->gameObject()->activeInHierarchy());
        const ClickDelegate& click = button.Get()->DelClick();
        ASSERT_TRUE(click);
        click(button.Get()->gameObject());
    }
    static void WinChapter(int id, int levelsWon) {
        ChapterInfo* chapter = LevelInfoManager::GetChapterInfoById(id);
        chapter->UnlockChapterImmidietly(std::nullopt);
        for (int i = 0; i < levelsWon; ++i) chapter->UnlockNextLevel();
    }
};

TEST_F(Routes, TheLockPanelOffersCoinsTheOpeningExamAndTheChapterStillToWin) {
    // Chapter 3 is locked; the panel names the rank whose exam opens it and carries all three buttons.
    LevelController* map = Map(3);
    ASSERT_NE(map, nullptr);
    frontend::ItemChapterWidget& page = *MapView()->GetItemChapterWidget(3);
    ASSERT_TRUE(page.panLock.Get()->activeInHierarchy());
    EXPECT_NE(page.labelExamHint.Get()->text.find(" Exam"), std::string::npos) << page.labelExamHint.Get()->text;
    EXPECT_EQ(page.labelBackHint.Get()->text, i18n::GetString(86));
    EXPECT_FALSE(page.imgExamBargeBackground.Get()->spriteName.empty());

    // The skill line: chapters 0 and 1 all won, chapter 2 open with two won, so the page turns to chapter 2.
    WinChapter(0, 6);
    WinChapter(1, 6);
    WinChapter(2, 2);
    EXPECT_EQ(LevelController::FirstUnfinishedChapter(), 2);
    Press(page.btnBackToUnlockedChapter);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 2);
    EXPECT_TRUE(MapView()->GetItemChapterWidget(2)->gameObject()->activeSelf());

    // With every open chapter won the page stays where it is.
    WinChapter(2, 6);
    GameSettings::SetIndexLevelPage(5);
    MapView()->ShowPage();
    EXPECT_EQ(LevelController::FirstUnfinishedChapter(), -1);
    Press(MapView()->GetItemChapterWidget(5)->btnBackToUnlockedChapter);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 5);

    // The coins line opens the chapter and its first level.
    GameSettings::SetCountCoin(10000000);
    Press(MapView()->GetItemChapterWidget(5)->btnBuyChapter);
    Step(2);
    EXPECT_FALSE(LevelInfoManager::GetChapterInfoById(5)->IsLocked());
    EXPECT_FALSE(MapView()->GetItemChapterWidget(5)->panLock.Get()->activeSelf());

    // The exam line reloads the scene on the exam list, on the exam of the rank numbered as the chapter.
    GameSettings::SetIndexLevelPage(3);
    MapView()->ShowPage();
    Press(MapView()->GetItemChapterWidget(3)->btnLockChapter);
    Step(3);
    EXPECT_EQ(GameSettings::IndexExamPage(), 2);
    ASSERT_TRUE(ui::IsAlive(ExamController::instance.Get()));
    EXPECT_FALSE(ui::IsAlive(LevelController::instance.Get())) << "the scene was loaded anew";
}

TEST_F(Routes, TheExamPageOfAChapterIsTheRankBeforeItsNumberKeptInsideTheList) {
    const struct { int chapter, page; } cases[] = {{1, 0}, {3, 2}, {8, 7}, {9, 7}, {12, 7}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(LevelController::ExamPageForChapter(c.chapter), c.page) << c.chapter;
}

TEST_F(Routes, ContinueLeadsToTheListTheRaceWasChosenFrom) {
    struct Case {
        int levelId;
        int scene;
    };
    const Case cases[] = {
        {0, SceneConstant::Level},
        {17, SceneConstant::Level},
        {53, SceneConstant::Level},                       // the career's last level
        {LevelInfo::FIRST_EXAM_ID, SceneConstant::Exam},  // chapter 9
        {LevelInfo::LAST_EXAM_ID, SceneConstant::Exam},
        {-1, SceneConstant::Level},  // no such level: the level list
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::ContinueScene(c.levelId), c.scene) << c.levelId;

    // What the result screen's Continue runs: the scene opens on that list, never on the car screen.
    ASSERT_TRUE(ringroad::results::ResultScreen::onContinue);
    for (const Case& c : {cases[0], cases[3]}) {
        ringroad::results::ResultScreen::onContinue(c.levelId);
        Step(3);
        EXPECT_EQ(ui::IsAlive(LevelController::instance.Get()), c.scene == SceneConstant::Level) << c.levelId;
        EXPECT_EQ(ui::IsAlive(ExamController::instance.Get()), c.scene == SceneConstant::Exam) << c.levelId;
        EXPECT_FALSE(ui::IsAlive(CarController::instance.Get())) << c.levelId;
    }
}

// A video service with one video: it answers on a later frame, as a phone's does, when the test delivers.
class OneVideo : public PlatformEditor {
public:
    bool Nox_HasVideo() override { return ready; }
    void Nox_ShowVideo(MadEventHandler* l) override {
        ++shown;
        listener = l;
        alive = l ? l->Liveness() : std::weak_ptr<const void>();
    }
    void Reward() {
        if (listener && !alive.expired()) listener->OnAdRewarded("video");
    }
    bool ready = true;
    int shown = 0;
    MadEventHandler* listener = nullptr;
    std::weak_ptr<const void> alive;
};

TEST_F(Routes, EachScreensVideoOfferPaysOnceThroughTheScenesHandlerAndRefreshesItsCounters) {
    auto owned = std::make_unique<OneVideo>();
    OneVideo& video = *owned;
    PlatformUtil::SetInstanceForTests(std::move(owned));
    struct Case {
        const char* name;
        int scene;
    };
    for (const Case c : {Case{"map", SceneConstant::Level}, Case{"exams", SceneConstant::Exam},
                         Case{"car screen", SceneConstant::Car}}) {
        SCOPED_TRACE(c.name);
        LevelInfoManager::SetSelectedLevelInfo(0);
        CarController::entry = CarController::level;
        Open(c.scene);
        StepSeconds(1.2f);
        engine::Ref<LabelButtonWidget> button;
        switch (c.scene) {
            case SceneConstant::Level:
                button = LevelController::instance.Get()->levelView.Get()->btnFreeCoins;
                break;
            case SceneConstant::Exam:
                button = ExamController::instance.Get()->examView.Get()->btnFreeCoins;
                break;
            default:
                button = CarController::instance.Get()->carView.Get()->btnFreeCoins;
                ASSERT_FALSE(
                    CarController::instance.Get()->carView.Get()->btnFreeN2O.Get()->gameObject()->activeSelf());
                break;
        }
        const int coins = GameSettings::CountCoin();
        const int shown = video.shown;
        Press(button);
        Step(2);
        ASSERT_NE(CommonSceneAdsHandler::instance.Get(), nullptr);
        auto* dialog = engine::GameObject::FindObjectOfType<DialogCommonController>();
        ASSERT_NE(dialog, nullptr) << "the offer asks first";
        dialog->Confirm(nullptr);
        Step(2);
        EXPECT_EQ(video.shown, shown + 1);
        EXPECT_EQ(GameSettings::CountCoin(), coins) << "nothing is paid before the video's answer";
        Step();
        video.Reward();
        EXPECT_EQ(GameSettings::CountCoin(), coins + CommonSceneAdsHandler::VIDEO_COINS);
        video.Reward();
        EXPECT_EQ(GameSettings::CountCoin(), coins + CommonSceneAdsHandler::VIDEO_COINS) << "one video pays once";
    }

    // The car screen's N2O offer (its button stays hidden) pays 3 N2O the same way.
    const int n2o = GameSettings::CountN2O();
    DialogCommonController* dialog = CommonSceneAdsHandler::OfferN2O(CarController::instance.Get(), nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->Confirm(nullptr);
    Step(2);
    video.Reward();
    EXPECT_EQ(GameSettings::CountN2O(), n2o + CommonSceneAdsHandler::VIDEO_N2O);

    // No video ready: the buttons go at the next refresh, and a confirm shows nothing and pays nothing.
    video.ready = false;
    StepSeconds(1.2f);
    EXPECT_FALSE(CarController::instance.Get()->carView.Get()->btnFreeCoins.Get()->gameObject()->activeSelf());
    const int shown = video.shown;
    CommonSceneAdsHandler::instance.Get()->OnVideoConfirm(nullptr);
    EXPECT_EQ(video.shown, shown);
    EXPECT_EQ(CommonSceneAdsHandler::instance.Get()->awardType, CommonSceneAdsHandler::AWARD_COINS);
}

TEST_F(Routes, TheDesktopHasNoVideoSoNoScreenOffersOne) {
    for (int scene : {SceneConstant::Level, SceneConstant::Exam, SceneConstant::Car}) {
        LevelInfoManager::SetSelectedLevelInfo(0);
        Open(scene);
        StepSeconds(1.2f);
        const LabelButtonWidget* b =
            scene == SceneConstant::Level  ? LevelController::instance.Get()->levelView.Get()->btnFreeCoins.Get()
            : scene == SceneConstant::Exam ? ExamController::instance.Get()->examView.Get()->btnFreeCoins.Get()
                                           : CarController::instance.Get()->carView.Get()->btnFreeCoins.Get();
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->gameObject()->activeSelf()) << scene;
    }
}

}  // namespace
