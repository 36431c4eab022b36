// The HUD in headless races on the real cars: the player's car driven by held keys alone through the corners and
// over the line, a drift from brake and turn at speed, and the HUD's figures against the race's own registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "catalogue/LevelInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConst.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/RaceResource.h"
#include "race/presentation/RacePresentation.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionTurn.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using engine::KeyCode;

class HudRace : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        hud::FillParts(parts);
        RacePresentation::Register(std::move(parts));
        RaceUI_Screen::playerDrives = true;
    }
    void TearDown() override {
        for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Space}) KeyUp(k);
        RaceFixture::TearDown();
    }

    RaceUI_Screen* Hud() const { return mgr ? dynamic_cast<RaceUI_Screen*>(mgr->raceUI) : nullptr; }
    ZorCar* Hero() const { return Hud() ? Hud()->WatchedZorCar() : nullptr; }

    void Hold(KeyCode key, bool down) {
        if (down == (held.count(key) > 0)) return;
        if (down) {
            KeyDown(key);
            held.insert(key);
        } else {
            KeyUp(key);
            held.erase(key);
        }
    }

    // What a player looking down the road does: the point 18 m ahead on the road's middle to the left or right of
    // the car's nose decides the turn key held; nothing held while it lies straight ahead.
    void SteerByKeys() {
        ZorCar* car = Hero();
        ZorRaceWayAwareness* way = car->WayAwareness();
        ZorSectionPositionInfo ahead;
        const float road = mgr->raceway->RoadLength();
        if (!mgr->raceway->FindSection(std::fmod(way->lapDistance + 18.f, road), ahead)) return;
        const engine::Transform& t = car->gameObject()->transform();
        const engine::Vector3 to = ahead.position - t.position();
        const engine::Vector3 right = t.rotation() * engine::Vector3(1.f, 0.f, 0.f);
        const engine::Vector3 forward = t.rotation() * engine::Vector3(0.f, 0.f, 1.f);
        const float side = std::atan2(engine::Vector3::Dot(to, right), engine::Vector3::Dot(to, forward));
        Hold(KeyCode::RightArrow, side > 0.04f);
        Hold(KeyCode::LeftArrow, side < -0.04f);
    }

    std::set<KeyCode> held;
};

RaceSession::Options Level3(int opponents, int circles = 1) {
    RaceSession::Options o;
    o.levelId = 3;
    o.circles = circles;
    o.opponents = opponents;
    o.countDownSeconds = 0.5f;
    return o;
}

TEST_F(HudRace, ThePlayerDrivesThroughTheCornersAndOverTheLineOnHeldKeysAlone) {
    ASSERT_NE(StartRace(Level3(0)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    ZorCar* car = Hero();
    ASSERT_NE(car, nullptr);
    // The HUD took the car from the auto-pilot: only the keys below steer it.
    EXPECT_FALSE(car->IsAutoDriver());
    std::set<ZorSection*> turns;
    float mostLeft = 0.f, mostRight = 0.f;
    const bool finished = StepUntil(
        [&] {
            SteerByKeys();
            if (auto* s = car->WayAwareness()->current; s && dynamic_cast<ZorSectionTurn*>(s)) turns.insert(s);
            mostLeft = std::min(mostLeft, Hud()->CarSteer());
            mostRight = std::max(mostRight, Hud()->CarSteer());
            return car->RaceFinished() || mgr->Status() == RaceStatus::Stoped;
        },
        static_cast<int>(240.f / FrameDelta()));
    EXPECT_TRUE(finished) << "lap distance " << car->WayAwareness()->lapDistance;
    EXPECT_GE(turns.size(), 2u);
    EXPECT_LT(mostLeft, -0.5f);
    EXPECT_GT(mostRight, 0.5f);
    // Driven, not dragged back onto the road.
    EXPECT_LE(car->repositionCount, 1);
    EXPECT_GT(car->PassDistance(), mgr->raceway->RoadLength() * 0.99f);
}

TEST_F(HudRace, BrakeAndTurnAboveSeventyFiveKilometresAnHourStartADrift) {
    ASSERT_NE(StartRace(Level3(0)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    ZorCar* car = Hero();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            SteerByKeys();
            return car->carSpeedKM > 90.f;
        },
        static_cast<int>(60.f / FrameDelta())));
    EXPECT_EQ(car->driftStartCount, 0);
    // The drift key and a turn key together.
    Hold(KeyCode::LeftArrow, false);
    Hold(KeyCode::RightArrow, false);
    Step();
    Hold(KeyCode::Space, true);
    Hold(KeyCode::RightArrow, true);
    bool braked = false, driftBrakeFree = true;
    const bool drifted = StepUntil(
        [&] {
            braked = braked || Hud()->BrakeKey();
            if (car->IsDrift() && Hud()->BrakeKey()) driftBrakeFree = false;
            return car->driftStartCount > 0;
        },
        static_cast<int>(3.f / FrameDelta()));
    EXPECT_TRUE(drifted) << "speed " << car->carSpeedKM;
    EXPECT_TRUE(braked);
    Step(10);
    if (car->IsDrift()) {
        EXPECT_FALSE(Hud()->BrakeKey()) << "the brake is the drift key while drifting";
    }
    EXPECT_TRUE(driftBrakeFree);
    // The drift charges the drift-nitro gauge the HUD shows.
    EXPECT_NEAR(Hud()->driftGaugeFill->fillAmount, std::clamp(car->driftNitro->GetProgress(), 0.f, 1.f), 1e-5f);
}

TEST_F(HudRace, TheHudShowsWhatTheRaceRegistersHold) {
    GameSettings::SetCountN2O(3);
    RaceUI_Screen::playerDrives = false;  // the auto-pilot drives, so the race runs on its own
    ASSERT_NE(StartRace(Level3(-1, 2)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    RaceUI_Screen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    ZorCar* car = Hero();
    ASSERT_NE(car, nullptr);
    IRaceCar* watched = mgr->GetWatchCar();
    int checks = 0;
    for (int second = 0; second < 40; ++second) {
        StepSeconds(1.f);
        if (mgr->Status() != RaceStatus::Racing) break;
        SCOPED_TRACE("second " + std::to_string(second));
        // Labels are written in the frame's HUD step; the race's figures of this frame are what they show.
        EXPECT_EQ(hud->labelPositionText->text,
                  std::to_string(watched->Standing() + 1) + "/" + std::to_string(mgr->PlayerCount()));
        EXPECT_EQ(hud->labelLapText->text, std::to_string(std::min(watched->CurrentLap(), mgr->Circles() - 1) + 1) +
                                               "/" + std::to_string(mgr->Circles()));
        EXPECT_EQ(hud->labelSpeed->text,
                  std::to_string(static_cast<int>(car->carSpeedKM * RaceConst::GLOBAL_SPEED_RATIO_DIV)));
        const int lap = std::clamp(watched->CurrentLap(), 0, 2);
        EXPECT_EQ(hud->labelTimes[static_cast<std::size_t>(lap)]->text,
                  FormatSeconds(static_cast<int>(car->timeRecords[static_cast<std::size_t>(lap)] * 100.f)));
        EXPECT_EQ(hud->itemNitro.labelCount->text, "x" + std::to_string(car->stockNitro->count));
        // Every car's marker sits where the car is, in the map picture's pixels.
        ASSERT_EQ(hud->mapMarkers.size(), mgr->cars.size());
        for (auto& [racer, marker] : hud->mapMarkers) {
            const engine::Vector3 p = racer->CarObject()->transform().position();
            const engine::Vector2 want = hud->map.MapPosition(p.x, p.z);
            EXPECT_NEAR(marker->transform().localPosition().x, want.x, 1e-3f);
            EXPECT_NEAR(marker->transform().localPosition().y, want.y, 1e-3f);
            EXPECT_GE(want.x, 0.f);
            EXPECT_LE(want.x, hud->mapTexture->width);
        }
        ++checks;
    }
    EXPECT_GT(checks, 20);
    // Nitro from the button: one bottle of the stock and one of the car's.
    const int stock = car->stockNitro->count;
    const int stored = GameSettings::CountN2O();
    if (mgr->Status() == RaceStatus::Racing && car->stockNitro->CouldFire()) {
        hud->NitroFire();
        EXPECT_EQ(car->stockNitro->count, stock - 1);
        EXPECT_TRUE(car->stockNitro->IsBurning());
        EXPECT_EQ(GameSettings::CountN2O(), stored - 1);
        Step();
        EXPECT_EQ(hud->itemNitro.labelCount->text, "x" + std::to_string(stock - 1));
        // Pressed again while it burns: nothing.
        hud->NitroFire();
        EXPECT_EQ(car->stockNitro->count, stock - 1);
        EXPECT_EQ(GameSettings::CountN2O(), stored - 1);
    }
}

TEST_F(HudRace, TheBackKeyPausesInTheNextFrameOnlyWhileRacing) {
    ASSERT_NE(StartRace(Level3(0)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Ready, 60.f));
    PressKey(KeyCode::Escape);
    Step(3);
    EXPECT_NE(mgr->Status(), RaceStatus::Paused);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    Step(5);
    KeyDown(KeyCode::Escape);
    Step();
    KeyUp(KeyCode::Escape);
    Step();
    EXPECT_EQ(mgr->Status(), RaceStatus::Racing) << "asked in the frame of the release";
    EXPECT_TRUE(Hud()->applicationPaused);
    Step();
    EXPECT_EQ(mgr->Status(), RaceStatus::Paused);
    // Without a pause screen over the race, P takes the player back.
    PressKey(KeyCode::P);
    Step(2);
    EXPECT_EQ(mgr->Status(), RaceStatus::Resume);
}

// A time race's position box shows the bank's whole seconds, at every moment of the race (level 6 is the first
// time race): the label on the HUD, not only the string the rule object keeps.
TEST_F(HudRace, ATimeRaceShowsTheSecondsLeftInThePositionBoxThroughTheRace) {
    RaceUI_Screen::playerDrives = false;
    RaceSession::Options o;
    o.levelId = 6;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_NE(mgr->Level(), nullptr);
    ASSERT_EQ(mgr->Level()->RaceTypeId(), 1) << "level 6 is a time race";
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    RaceUI_Screen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(mgr->cpm, nullptr);
    float at = 0.f;
    for (float moment : {6.f, 15.f, 31.f, 44.f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(moment)) + " s into the race");
        StepSeconds(moment - at);
        at = moment;
        ASSERT_EQ(mgr->Status(), RaceStatus::Racing);
        engine::UILabel* label = hud->labelPositionText;
        EXPECT_TRUE(label->gameObject()->activeInHierarchy()) << "the box is on the screen";
        ASSERT_FALSE(label->text.empty()) << "the box is blank";
        // Written in the frame's HUD step, before the bank ran for the rest of the frame.
        const float shown = std::stof(label->text);
        EXPECT_NEAR(shown, static_cast<float>(static_cast<int>(mgr->cpm->LeftTime() + 1.f)), 1.f);
        EXPECT_EQ(label->text.find('/'), std::string::npos) << "seconds, not a place";
    }
    EXPECT_EQ(hud->labelTipText->text, i18n::GetString(125)) << "the box's caption names what the figure is";
}

TEST_F(HudRace, TheAppInTheBackgroundPausesTheRaceAndComingBackRestoresTheFrameRateItSaved) {
    ASSERT_NE(StartRace(Level3(0)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    RaceUI_Screen* hud = Hud();
    engine::Application::SetTargetFrameRate(50);
    // Back without having gone: the rate stays.
    hud->OnApplicationPause(false);
    EXPECT_EQ(engine::Application::targetFrameRate(), 50);
    KeyDown(KeyCode::RightArrow);
    Step(5);
    EXPECT_GT(hud->CarSteer(), 0.f);
    hud->OnApplicationPause(true);
    EXPECT_EQ(engine::Application::targetFrameRate(), 0);
    // The engine takes 0 as its own low pace: the unfocused race is drawn no more often than a focused one.
    EXPECT_GT(engine::Engine::PacedFrameRate(), 0);
    EXPECT_LE(engine::Engine::PacedFrameRate(), 50);
    EXPECT_EQ(hud->CarSteer(), 0.f);
    EXPECT_FALSE(hud->keys.buttons[RaceKeys::TURN_RIGHT].Held());
    Step();
    EXPECT_EQ(mgr->Status(), RaceStatus::Paused);
    hud->OnApplicationPause(false);
    EXPECT_EQ(engine::Application::targetFrameRate(), 50);
    KeyUp(KeyCode::RightArrow);
}

TEST_F(HudRace, TheFinishShowsTheResultOnceAfterTheFlash) {
    ASSERT_NE(StartRace(Level3(0)), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    RaceUI_Screen* hud = Hud();
    hud->ShowFinishedWindow();
    hud->ShowFinishedWindow();
    EXPECT_FALSE(hud->finishedWindowShown) << "the result waits for the screen to be covered";
    StepSeconds(0.4f);
    EXPECT_TRUE(hud->finishedWindowShown);
    EXPECT_TRUE(hud->resultShown);
    EXPECT_FALSE(hud->racingWindow->activeSelf());
}

}  // namespace
