// The whole game from launch to the result screen of the first career level, as a player gets there (the map, the
// car screen, the loading briefing, a race paused once and resumed, its replay skipped by a tap), and what the race
// end reported on the way, read from the game's log as a maintainer reads it: the platform's pause, the race's
// frame-rate, nitro, crash, control and camera events, the first pass's funnel and the advert page, in order.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CatalogueStartup.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "frontend/common/LevelMap.h"
#include "platform/PlatformUtil.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceStatics.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/RacePresentation.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/NewResultController.h"
#include "racepresentation/results/NewResultView.h"
#include "racepresentation/results/ResultHud.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using frontend::CarController;
using frontend::LevelController;

class CareerRaceEvents : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        RaceStatics::ResetForTests();
        SceneConstant::ResetForTests();
        PlatformUtil::ResetForTests();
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
        PlatformUtil::ResetForTests();
    }
    static ringroad::results::ResultHud* Hud() {
        return RaceManager::instance ? dynamic_cast<ringroad::results::ResultHud*>(RaceManager::instance->raceUI)
                                     : nullptr;
    }
    void PressKey(engine::KeyCode key) {
        KeyDown(key);
        Step();
        KeyUp(key);
        Step();
    }
};

TEST_F(CareerRaceEvents, TheFirstLevelsResultReportsTheRaceAndItsFirstPassInOrder) {
    ASSERT_NE(StartGame(), nullptr);
    frontend::InstallFrontend();
    if (engine::GameObject::FindWithTag(Constant::TAG_VIEW_SIGN_IN)) {
        ReleaseBack();
        StepSeconds(0.5f);
    }
    Tap(TaggedChild(Constant::TAG_PANEL_ROOT, "PanelMain/BtnOffline"));
    ASSERT_TRUE(StepUntil([] { return ui::IsAlive(LevelController::instance.Get()); }, 200));
    StepSeconds(0.5f);  // the map's main panel has slid into place
    auto* tile = LevelController::instance.Get()->gameObject()->transform().Find(
        "PanMain/ViewScroll/ItemGrid/ItemChapter0/NewItemLevel0");
    ASSERT_NE(tile, nullptr);
    Tap(tile->gameObject());
    Step(3);
    ASSERT_TRUE(ui::IsAlive(CarController::instance.Get()));
    StepSeconds(0.4f);  // the car screen's columns slide in as it opens
    auto* start = CarController::instance.Get()->gameObject()->transform().Find("PanContent/PanSwitch/BtnMain");
    ASSERT_NE(start, nullptr);

    engine::LogCapture log;
    Tap(start->gameObject());
    ASSERT_TRUE(
        StepUntil([] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; }, 3000));
    // One pause on the way, left by the back key.
    StepSeconds(1.f);
    PressKey(engine::KeyCode::P);
    ASSERT_TRUE(StepUntil([] { return Hud() && Hud()->Pause() != nullptr; }, 60));
    ReleaseBack();
    ASSERT_TRUE(
        StepUntil([] { return RaceManager::instance && RaceManager::instance->Status() == RaceStatus::Racing; }, 2000));

    // The opponents held back, so the first pass is a win in first place; the replay is skipped by a tap.
    ASSERT_TRUE(StepUntil(
        [] {
            if (RaceManager* m = RaceManager::instance)
                for (IRaceCar* c : m->cars)
                    if (c && !c->IsHero()) c->SetVelocityRatio(0.45f);
            return RaceGhostManager::Flow().AfterGame;
        },
        200000));
    Step(30);
    TouchDown(0, {640, 360});
    Step();
    TouchUp(0, {640, 360});
    ASSERT_TRUE(StepUntil([] { return Hud() && Hud()->Result() != nullptr; }, 20000));
    ringroad::results::NewResultView* screen = Hud()->Result();
    ASSERT_TRUE(StepUntil([&] { return screen->Revealed(ringroad::results::RevealStep::Buttons); }, 1200));
    const auto& report = screen->GetReport();
    ASSERT_TRUE(report.outcome.win);
    ASSERT_TRUE(report.outcome.firstPass);

    const std::string gid = std::to_string(LevelInfoManager::GetLevelInfoByLevelId(0)->GID());
    // The lines of the race's end: from the pause the platform heard to the advert page after the result.
    std::vector<std::string> lines;
    bool paused = false;
    for (const std::string& line : log.Lines()) {
        if (line == "Pay_OnGamePause") paused = true;
        const bool funnel = line == "Pay_OnGamePause" || line.rfind("onEvent - eventId : ", 0) == 0 ||
                            line.rfind("FinishLevel", 0) == 0 || line.rfind("setPlayerLevel", 0) == 0 ||
                            line.rfind("Nox_ShowInterstitial", 0) == 0;
        if (paused && funnel && line.find("eventId : Step") == std::string::npos &&
            line.find("eventId : Visit") == std::string::npos)
            lines.push_back(line);
    }
    EXPECT_TRUE(paused) << "the race's pause reaches the platform";
    auto event = [](const std::string& id, const std::string& label) {
        return "onEvent - eventId : " + id + "; label : " + label;
    };
    // The counts of this run are its own: read back from the player's register.
    const RaceRegister* hero = nullptr;
    for (const auto& reg : RaceManager::instance->registers)
        if (reg && reg->vehicle && reg->vehicle->isHero) hero = reg.get();
    ASSERT_NE(hero, nullptr);
    auto two = [](int n) { return n >= 11 ? std::string("10") : (n < 10 ? "0" : "") + std::to_string(n); };
    const int circles = RaceManager::instance->Circles();
    // The frame-rate figures depend on the machine: only their place and the level they name are pinned.
    // The pause first, with the advert page the pause screen opens over.
    std::vector<std::string> expected = {"Pay_OnGamePause", "Nox_ShowInterstitial:pause", event("FPSR", gid + "_FPS_"),
                                         event("FPSC", "FPS_"),
                                         event("Tool", gid + "_N2_" + two(hero->TotalN2OFireCount(circles)))};
    for (std::size_t i = 2; i < 4 && i < lines.size(); ++i)
        if (lines[i].rfind(expected[i], 0) == 0) expected[i] = lines[i];
    expected.push_back(event("Crash", gid + "_Crash_" + two(hero->TotalCrashRoadCount(circles))));
    expected.push_back(event("Drive", gid + "_TS"));
    expected.push_back(event("Drive", gid + "_Far"));
    expected.push_back(event("Pass", gid + "_PassCnt"));
    expected.push_back("FinishLevel - level : Level-0");
    expected.push_back(event("CarUse", gid + "_" + std::to_string(hero->vehicle->carInfo->GID())));
    expected.push_back(event("Pass", gid + "_Pass"));
    expected.push_back(event("Pass", gid + "_PASS_00"));
    expected.push_back(event("Pass", gid + "_Star" + std::to_string(report.outcome.stars)));
    if (report.gradeAfter != report.gradeBefore) {
        expected.push_back(event(
            "Rank", std::to_string(ArchiveInfoManager::GetArchivementById(report.gradeAfter)->GID()) + "_" + gid));
        expected.push_back("setPlayerLevel:" + std::to_string(report.gradeAfter));
    }
    expected.push_back("Nox_ShowInterstitial:success");
    EXPECT_EQ(lines, expected);
    // The result's sounds: the sting, the win, then a star at each star shown.
    auto* controller = screen->gameObject()->GetComponent<ringroad::results::NewResultController>();
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> sounds = {"result_show", "result_win"};
    for (int i = 0; i < report.outcome.stars; ++i) sounds.push_back("result_star");
    EXPECT_EQ(controller->PlayedClips(), sounds);
}

}  // namespace
