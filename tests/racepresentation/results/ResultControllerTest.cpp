// The result screen as the race's end makes it, from the race's registers: each racer's row with its car's class
// badge, the video button's amount, the first-run step of a first result (a prize race's too), and a way out
// when the race left nothing to show.
#include "racepresentation/results/NewResultController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LevelInfoMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UISprite.h"
#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/RaceServices.h"
#include "race/common/RaceConfig.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/RaceManager.h"
#include "racepresentation/results/NewResultView.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/platform/FakePlatform.h"
#include "ui/UiRegistration.h"

namespace {

using namespace ringroad::results;

class VideoPlatform : public FakePlatform {
public:
    bool Nox_HasVideo() override { return true; }
};

class ResultControllerTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        ui::RegisterUi();
        NewResultView::RegisterTemplate();
        SceneConstant::isAwardRank = false;
        UMengConstant::ResetForTests();
        auto owned = std::make_unique<VideoPlatform>();
        platform = owned.get();
        PlatformUtil::SetInstanceForTests(std::move(owned));
        mgr = engine::GameObject::Create("Race")->AddComponent<RaceManager>();
    }
    void TearDown() override {
        SceneConstant::isAwardRank = false;
        services::RaceGhostManager::currentLevelInfo.reset();
        RaceManager::levelConfig.reset();
        PlatformUtil::ResetForTests();
        UMengConstant::ResetForTests();
        CatalogueFixture::TearDown();
    }
    // The race on `level`: one lap, the racers in standing order.
    void Race(LevelInfo* level) {
        auto config = std::make_shared<RaceConfig>();
        config->info = level;
        config->circles = 1;
        RaceManager::levelConfig = config;
    }
    // A racer finished in `standing` in the car of `carId` (-1: a car the tables do not know).
    void Racer(bool hero, int carId, int standing, float time) {
        CarInfo* car = carId >= 0 ? CarInfoManager::GetCarInfoById(carId) : nullptr;
        auto v = std::make_shared<VehicleInfo>(hero, hero ? "Player" : "Rival" + std::to_string(standing), "", car);
        auto reg = std::make_shared<RaceRegister>(v);
        reg->standing = standing;
        reg->totalTime = time;
        reg->isFinishedLaps = true;
        reg->laps[0].time = time;
        mgr->registers.push_back(reg);
    }
    int StepEvents(const std::string& event) const {
        return static_cast<int>(std::count(platform->events.begin(), platform->events.end(), event));
    }

    RaceManager* mgr = nullptr;
    FakePlatform* platform = nullptr;
};

TEST_F(ResultControllerTest, EachRacersRowShowsTheBadgeOfItsCarsClass) {
    struct Case {
        int carId;
        const char* sprite;  // "" : no badge shown
    } cases[] = {{15, "IconS"}, {7, "IconA"}, {4, "IconB"}, {0, "IconC"}, {-1, ""}, {11, "IconS"}};
    Race(LevelInfoManager::GetLevelInfoByLevelId(0));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Racer(i == 1, cases[i].carId, i, 60.f + static_cast<float>(i));
    NewResultController* controller = NewResultController::Create(*mgr);
    ASSERT_NE(controller, nullptr);
    NewResultView* screen = controller->resultView;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        const engine::UISprite* icon = screen->CarClassIcon(i);
        ASSERT_NE(icon, nullptr);
        const bool shown = *cases[i].sprite != '\0';
        EXPECT_EQ(icon->gameObject()->activeSelf(), shown);
        if (shown) {
            EXPECT_EQ(icon->spriteName, cases[i].sprite);
        }
        EXPECT_EQ(screen->Texts().racers[i].classIcon, cases[i].sprite);
    }
    // The rows past the racers stay hidden, their badges with them.
    EXPECT_FALSE(screen->CarClassIcon(7)->gameObject()->activeInHierarchy());
}

TEST_F(ResultControllerTest, TheVideoButtonShowsTheAmountItPays) {
    struct Case {
        int standing;  // a rank race: first to third wins
        std::string amount;
    } cases[] = {{0, "200"}, {5, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standing);
        mgr->registers.clear();
        Race(LevelInfoManager::GetLevelInfoByLevelId(1));
        for (int i = 0; i <= c.standing; ++i) Racer(i == c.standing, 0, i, 70.f + static_cast<float>(i));
        NewResultView* screen = NewResultController::Create(*mgr)->resultView;
        EXPECT_EQ(screen->VideoRewardShown(), c.amount);
        engine::Destroy(screen->gameObject());
        Step();
    }
}

TEST_F(ResultControllerTest, TheFirstResultOfAnInstallationSendsItsStepOnceAPrizeRacesToo) {
    struct Case {
        bool prize;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prize);
        Fresh();
        SceneConstant::isAwardRank = c.prize;
        std::shared_ptr<LevelInfoMatch> match;
        if (c.prize) {
            // The match level is built by the prize race's start; the career tables do not hold it.
            match = std::make_shared<LevelInfoMatch>(63, 20001, 5, 0, 2, 1, 1, -1.f);
            services::RaceGhostManager::currentLevelInfo = match;
            ASSERT_EQ(LevelInfoManager::GetLevelInfoByLevelId(match->Id()), nullptr);
            Race(match.get());
        } else {
            Race(LevelInfoManager::GetLevelInfoByLevelId(0));
        }
        Racer(true, 0, 0, 80.f);
        ASSERT_EQ(engine::Prefs::GetInt(Constant::KEY_IS_FIRST_END_RACE, 0), 0);
        NewResultView* first = NewResultController::Create(*mgr)->resultView;
        Step();
        EXPECT_EQ(StepEvents("Step|64-Run_End"), 1);
        EXPECT_EQ(engine::Prefs::GetInt(Constant::KEY_IS_FIRST_END_RACE, 0), -1);
        // The next result is not a first one.
        engine::Destroy(first->gameObject());
        NewResultController::Create(*mgr);
        Step();
        EXPECT_EQ(StepEvents("Step|64-Run_End"), 1);
        SceneConstant::isAwardRank = false;
        services::RaceGhostManager::currentLevelInfo.reset();
    }
}

TEST_F(ResultControllerTest, ARaceWithoutALevelOrAPlayersResultStillOffersAWayOut) {
    struct Case {
        const char* what;
        bool level;
        bool hero;
        int scene;  // where "Continue" leads
    } cases[] = {
        {"no player's register", true, false, SceneConstant::Level},
        {"no level", false, true, SceneConstant::Award},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Without a level the selected one stands in; a prize race without its match level has none.
        SceneConstant::isAwardRank = !c.level;
        if (c.level) Race(LevelInfoManager::GetLevelInfoByLevelId(2));
        Racer(c.hero, 0, 0, 75.f);
        Racer(false, 3, 1, 76.f);
        const int coins = GameSettings::CountCoin();
        NewResultView* screen = NewResultController::Create(*mgr)->resultView;
        Step();
        EXPECT_FALSE(screen->Rules().Applied()) << "nothing is decided or paid";
        EXPECT_EQ(GameSettings::CountCoin(), coins);
        EXPECT_TRUE(screen->WayOutShown());
        int opened = -1;
        engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [&] { opened = SceneConstant::sceneIndex; });
        screen->Continue();
        Step(2);
        EXPECT_EQ(opened, c.scene);
        SceneConstant::isAwardRank = false;
    }
}

}  // namespace
