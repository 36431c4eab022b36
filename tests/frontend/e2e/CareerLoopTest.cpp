// The whole offline game, driven only by fed touches and keys from a fresh data folder: the menus, the level map,
// the car screen, the loading briefing, a race, its replay and results, an upgrade and back to the main menu. The
// player's car is driven by the auto-pilot; the only help is a hook that slows the other side's cars down (the
// opponents to win, the player's own car to lose). What the race pays and opens is left to the game.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueStartup.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/LevelMap.h"
#include "frontend/loading/LoadingScene.h"
#include "platform/PlatformUtil.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatics.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultHud.h"
#include "racepresentation/results/ResultScreen.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using frontend::CarController;
using frontend::LevelController;

class CareerLoop : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        RaceStatics::ResetForTests();
        SceneConstant::ResetForTests();
        // What the executable connects before the game starts, short of the online client.
        PlatformUtil::RegisterWithProfile();
        CatalogueStartup::Register();
        ringroad::racepresentation::RegisterAll();
        frontend::InstallFrontend();
        RaceUI_Screen::playerDrives = false;  // the auto-pilot drives the player's car
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        FrontendFixture::TearDown();
        RaceStatics::ResetForTests();
        SceneConstant::ResetForTests();
    }

    // From launch to the main menu, with the first day's sign-in closed by the back key.
    void Launch(bool restart) {
        frontend::MainController* menu = restart ? RestartGame() : StartGame();
        ASSERT_NE(menu, nullptr);
        frontend::InstallFrontend();
        if (engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN)) {
            ReleaseBack();
            StepSeconds(0.5f);
        }
        ASSERT_EQ(engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN), nullptr);
    }
    // The career button, then the map.
    LevelController* OpenMap() {
        Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnOffline"));
        EXPECT_TRUE(StepUntil([] { return ui::IsAlive(LevelController::instance.Get()); }, 200));
        Step(3);
        return LevelController::instance.Get();
    }
    void TapLevel(LevelController* map, int place) {
        ASSERT_NE(map, nullptr);
        StepSeconds(0.5f);  // the map's main panel has slid into place
        auto* tile = map->gameObject()->transform().Find("PanMain/ViewScroll/ItemGrid/ItemChapter0/NewItemLevel" +
                                                         std::to_string(place));
        ASSERT_NE(tile, nullptr);
        Tap(tile->gameObject());
        Step(3);
        // The car screen's columns slide in as it opens.
        StepSeconds(0.4f);
    }
    static engine::GameObject* CarButton(const char* name) {
        CarController* car = CarController::instance.Get();
        if (!ui::IsAlive(car)) return nullptr;
        auto* t = car->gameObject()->transform().Find(std::string("PanContent/") + name);
        return t ? t->gameObject() : nullptr;
    }
    static ringroad::results::ResultHud* Hud() {
        return RaceManager::instance ? dynamic_cast<ringroad::results::ResultHud*>(RaceManager::instance->raceUI)
                                     : nullptr;
    }

    int finishStanding = -1;
    // Presses start and runs the race, its replay (skipped by a tap) and the results' reveal. `hold` slows the
    // opponents (true) or the player's car (false) down every frame.
    void Race(bool holdOpponents) {
        Tap(CarButton("PanSwitch/BtnMain"));
        bool sawLoading = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                sawLoading |= engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_LOADING;
                return RaceManager::instance != nullptr;
            },
            600));
        EXPECT_TRUE(sawLoading) << "every race goes through the loading scene";
        auto hold = [holdOpponents] {
            if (RaceManager* m = RaceManager::instance)
                for (IRaceCar* c : m->cars)
                    if (c && c->IsHero() != holdOpponents) c->SetVelocityRatio(holdOpponents ? 0.45f : 0.8f);
        };
        ASSERT_TRUE(StepUntil(
            [] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; }, 3000));
        // The race runs to the finish; then the replay of it plays, which a tap skips to the results.
        ASSERT_TRUE(StepUntil(
            [&] {
                hold();
                if (RaceGhostManager::Flow().AfterGame) return true;
                // The standing as the race ends (0 is the winner); the replay that follows has cars of its own.
                if (IRaceCar* me = RaceManager::instance ? RaceManager::instance->GetWatchCar() : nullptr)
                    finishStanding = me->Standing();
                return false;
            },
            200000));
        Step(30);
        TouchDown(0, {640, 360});
        Step();
        TouchUp(0, {640, 360});
        ASSERT_TRUE(StepUntil([] { return Hud() && Hud()->Result() != nullptr; }, 20000));
        ringroad::results::ResultScreen* screen = Hud()->Result();
        ASSERT_TRUE(StepUntil([&] { return screen->Revealed(ringroad::results::RevealStep::Buttons); }, 1200));
        Step(5);
    }
    void Continue() {
        ringroad::results::ResultScreen* screen = Hud() ? Hud()->Result() : nullptr;
        ASSERT_NE(screen, nullptr);
        // A win leads on through its reward panel, whose last step brings the buttons.
        auto* prize = screen->gameObject()->transform().Find("PanelSuccessButtons/BtnShowBenefit");
        if (prize && prize->gameObject()->activeInHierarchy()) {
            Tap(prize->gameObject());
            ASSERT_TRUE(
                StepUntil([&] { return screen->Revealed(ringroad::results::RevealStep::BenefitButtons); }, 1200));
            Step(5);
        }
        auto* button = screen->gameObject()->transform().Find("PanelButtons/BtnContinue");
        ASSERT_NE(button, nullptr);
        Tap(button->gameObject());
        StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_COMMON; }, 200);
        Step(5);
    }
};

TEST_F(CareerLoop, AWonFirstLevelPaysOpensTheNextAndIsKeptWithTheUpgradeForTheNextRun) {
    Launch(false);
    const int coins0 = GameSettings::CountCoin();
    TapLevel(OpenMap(), 0);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    ASSERT_TRUE(LevelInfoManager::IsLevelLocked(0, 1));
    Race(true);
    ASSERT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 0);
    EXPECT_EQ(finishStanding, 0) << "the player wins against the held-back field";

    // Continue leads back to the level list; the next level's car screen spends the winnings on an upgrade.
    Continue();
    ASSERT_TRUE(ui::IsAlive(LevelController::instance.Get()));
    TapLevel(LevelController::instance.Get(), 1);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    const int won = GameSettings::CountCoin() - coins0;
    EXPECT_GT(won, 0);
    CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    ASSERT_NE(car, nullptr);
    const int price = car->UpgradeCarCurrency();
    const int carId = car->Id();
    Tap(CarButton("PanMain/PanPerformance/PanUpgrade/BtnUpgrade"));
    EXPECT_EQ(car->CurrentMaxSpeedLevel(), 1);
    EXPECT_EQ(GameSettings::CountCoin(), coins0 + won - price);

    // The switch trades the performance for the paints: a swatch then paints the car; the switch turns back.
    Tap(CarButton("PanMain/BtnFunction"));
    StepSeconds(0.5f);
    frontend::CarView* view = CarController::instance.Get()->carView.Get();
    EXPECT_FALSE(view->panPerformance.Get()->activeSelf());
    ASSERT_TRUE(view->panChangePaint.Get()->activeSelf());
    Tap(CarButton("ContainerItemPaint/ItemPaint1"));
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 1);
    Tap(CarButton("PanMain/BtnFunction"));
    StepSeconds(0.5f);
    EXPECT_TRUE(view->panPerformance.Get()->activeSelf());
    EXPECT_FALSE(view->panChangePaint.Get()->activeSelf());
    EXPECT_EQ(car->GetCurrentSelectedPaintIndex(), 1) << "an owned paint stays on";

    // Back: the level map with the next level open; back again: the main menu.
    ReleaseBack();
    ASSERT_TRUE(StepUntil([] { return ui::IsAlive(LevelController::instance.Get()); }, 100));
    Step(3);
    EXPECT_FALSE(LevelInfoManager::IsLevelLocked(0, 1));
    ReleaseBack();
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_MAIN; }, 100));

    // A second run in the same data folder starts where this one left off.
    const int coins = GameSettings::CountCoin();
    Launch(true);
    const LevelInfo* first = LevelInfoManager::GetLevelInfoByLevelId(0);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->UnlockStars(), 0);
    EXPECT_GT(first->RecordTime(), 0.f);
    EXPECT_EQ(GameSettings::CountCoin(), coins);
    EXPECT_EQ(CarInfoManager::GetCarInfoById(carId)->CurrentMaxSpeedLevel(), 1);
    EXPECT_FALSE(LevelInfoManager::IsLevelLocked(0, 1));
    // The map offers the second level: a tap on it opens the car screen for it.
    TapLevel(OpenMap(), 1);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 1);
}

TEST_F(CareerLoop, ALostRaceOpensNothingAndCountsTheFail) {
    Launch(false);
    const int fails0 = LevelInfoManager::GetLevelInfoByLevelId(0)->FailTimes();
    TapLevel(OpenMap(), 0);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    Race(false);
    EXPECT_GT(finishStanding, 0) << "the held-back player does not win";
    Continue();
    ASSERT_TRUE(ui::IsAlive(LevelController::instance.Get())) << "Continue leads to the level list";
    ReleaseBack();
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_MAIN; }, 100));

    Launch(true);
    const LevelInfo* first = LevelInfoManager::GetLevelInfoByLevelId(0);
    EXPECT_EQ(first->UnlockStars(), 0);
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(0, 1));
    EXPECT_EQ(first->FailTimes(), fails0 + 1);
}

TEST_F(CareerLoop, GarageFromTheMainMenuShowsTheClassesAndGoesBackToTheMenuWithoutARace) {
    Launch(false);
    Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnGarage"));
    ASSERT_TRUE(StepUntil([] { return ui::IsAlive(CarController::instance.Get()); }, 200));
    Step(3);
    StepSeconds(0.4f);
    frontend::CarView* view = CarController::instance.Get()->carView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsGarageEntry());
    EXPECT_TRUE(view->panClasses.Get()->activeInHierarchy()) << "the class buttons, not a race's label";
    EXPECT_FALSE(view->panLevel.Get()->activeInHierarchy());
    // Class B shows the first B car.
    Tap(CarButton("PanSwitch/PanClasses/BtnB"));
    EXPECT_EQ(CarInfoManager::GetCurrentCarInfo()->Id(), CarInfoManager::GetCarList()[1].front()->Id());
    EXPECT_EQ(RaceManager::instance, nullptr);
    // Back: the main menu, no race on the way.
    ReleaseBack();
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_MAIN; }, 100));
    EXPECT_EQ(RaceManager::instance, nullptr);
}

TEST_F(CareerLoop, AWonRaceContinuesToTheLevelListWithTheNextLevelOpen) {
    Launch(false);
    TapLevel(OpenMap(), 0);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    Race(true);
    EXPECT_EQ(finishStanding, 0);
    Continue();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_COMMON);
    LevelController* map = LevelController::instance.Get();
    ASSERT_TRUE(ui::IsAlive(map)) << "the level list, not the car screen";
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_EQ(GameSettings::IndexLevelPage(), 0);
    // The won level's chapter is shown with its next level open to a tap.
    TapLevel(map, 1);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 1);
}

TEST_F(CareerLoop, TheLevelMapDraggedByAFingerTurnsToTheNextChapter) {
    Launch(false);
    LevelController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    StepSeconds(0.5f);
    ASSERT_EQ(GameSettings::IndexLevelPage(), 0);
    frontend::LevelView* view = map->levelView.Get();
    auto* tile = map->gameObject()->transform().Find("PanMain/ViewScroll/ItemGrid/ItemChapter0/NewItemLevel4");
    ASSERT_NE(tile, nullptr);
    // A finger down on a tile, moved left by a third of the screen over ten frames, then lifted.
    const engine::Vector2 from = ScreenPointOf(*tile->gameObject());
    const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) / 1080.f;
    engine::Input::FeedTouchDown(0, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::FeedTouchMove(0, {from.x - 60.f * pixelsPerUnit * static_cast<float>(i), from.y});
        Step();
    }
    EXPECT_NEAR(view->StripX(), 600.f, 1.f) << "the strip follows the finger";
    EXPECT_TRUE(view->GetItemChapterWidget(1)->gameObject()->activeInHierarchy()) << "the next chapter slides in";
    engine::Input::FeedTouchUp(0, {from.x - 600.f * pixelsPerUnit, from.y});
    Step();
    StepSeconds(1.5f);
    EXPECT_EQ(GameSettings::IndexLevelPage(), 1);
    EXPECT_NEAR(view->StripX(), view->GetItemChapterWidget(1)->transform().localPosition().x, 1.f);
    EXPECT_TRUE(view->GetItemChapterWidget(1)->panLock.Get()->activeInHierarchy())
        << "a new player's chapter 2 is shut";
    EXPECT_FALSE(ui::IsAlive(CarController::instance.Get())) << "a drag is no tap on the tile it began on";
    // Back on the first chapter with the arrow, its first level still opens the car screen.
    map->SelectPrevPage();
    TapLevel(map, 0);
    EXPECT_TRUE(ui::IsAlive(CarController::instance.Get()));
}

TEST_F(CareerLoop, TheMenusRankButtonOpensTheSkillDialogAndItsRankPanelListsTheNineRanks) {
    Launch(false);
    Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/TopBar/BtnArchive"));
    StepSeconds(0.5f);
    auto* dialog = engine::GameObject::FindWithTag(Constant::TAG_DIALOG_ARCHIVE);
    ASSERT_NE(dialog, nullptr);
    Tap(TaggedChild(Constant::TAG_DIALOG_ARCHIVE, "PanMain/BtnArchivement"));
    Step();
    auto* panel = TaggedChild(Constant::TAG_DIALOG_ARCHIVE, "PanMain/ContainerArchivement");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    auto* items = TaggedChild(Constant::TAG_DIALOG_ARCHIVE, "PanMain/ContainerArchivement/Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->transform().childCount(), 9);
    // A new player has no points yet: the bar shows nothing filled.
    auto* bar = TaggedChild(Constant::TAG_DIALOG_ARCHIVE, "PanMain/ContainerArchivement/ProgressForeground");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf());
    // Its back goes to the dialog's details; the back key closes the dialog.
    Tap(TaggedChild(Constant::TAG_DIALOG_ARCHIVE, "PanMain/ContainerArchivement/BtnCloseArchivement"));
    EXPECT_FALSE(panel->activeSelf());
    ReleaseBack();
    Step(2);
    EXPECT_EQ(engine::GameObject::FindWithTag(Constant::TAG_DIALOG_ARCHIVE), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_MAIN);
}

}  // namespace
