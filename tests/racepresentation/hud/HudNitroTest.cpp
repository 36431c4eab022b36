// The HUD's nitro display in headless races: the red tint of a fired nitro shows only where the camera draws no
// radial blur, in the replay after a race the drift gauge shows the recorded charge frame by frame, and a ghost
// race played from a recording shows the stock-nitro ring as recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UISprite.h"
#include "profile/GameSettings.h"
#include "race/car/RaceCarHost.h"
#include "race/car/ZorCar.h"
#include "race/common/RandomProp.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceParts.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// A race camera on a device that draws the nitro's radial blur.
class BlurringCamera : public CarCamera {
public:
    bool HasRadialBlur() const override { return true; }
};

class HudNitro : public RaceFixture {
protected:
    void Register(bool blur) {
        DrivenCars::Install();
        RacePresentation parts;
        hud::FillParts(parts);
        if (blur)
            parts.carCamera = [](engine::GameObject& go) -> CarCamera* { return go.AddComponent<BlurringCamera>(); };
        RacePresentation::Register(std::move(parts));
        RaceUI_Screen::playerDrives = false;
    }
    void TearDown() override {
        RaceUI_Screen::playerDrives = true;
        RaceGhostManager::ResetForTests();
        RaceFixture::TearDown();
    }
    RaceUI_Screen* Hud() const { return mgr ? dynamic_cast<RaceUI_Screen*>(mgr->raceUI) : nullptr; }
    static RaceSession::Options OneLap() {
        RaceSession::Options o;
        o.levelId = 3;
        o.circles = 1;
        o.opponents = 1;
        o.countDownSeconds = 0.2f;
        return o;
    }
};

TEST_F(HudNitro, AFiredNitroTintsTheScreenOnlyWhereThereIsNoRadialBlur) {
    using Event = StrategyManager::HeroEvent;
    for (bool blur : {false, true}) {
        SCOPED_TRACE(blur ? "with the blur" : "without the blur");
        Register(blur);
        ASSERT_NE(StartRace(OneLap()), nullptr);
        ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
        RaceUI_Screen* hud = Hud();
        engine::GameObject* tint = hud->scrNitro->gameObject();
        hud->ShowShitMessage(static_cast<int>(Event::FireNitro));
        EXPECT_EQ(tint->activeSelf(), !blur);
        // The drift nitro that follows turns a shown tint yellow, and its end takes it away.
        hud->ShowShitMessage(static_cast<int>(Event::DriftNitro));
        hud->ShowShitMessage(static_cast<int>(Event::DriftNitroEnd));
        EXPECT_FALSE(tint->activeSelf());
    }
}

TEST_F(HudNitro, TheReplayAfterARaceShowsTheRecordedDriftCharge) {
    Register(false);
    RaceGhostManager::SetNeedPlayBack(true);
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    ASSERT_TRUE(RaceSession::Start(OneLap()));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    mgr = RaceManager::instance;
    ASSERT_TRUE(StepUntil([&] { return !RaceManager::IsNormal(); }, 20000)) << "no replay";
    int compared = 0;
    float most = 0.f;
    StepUntil(
        [&] {
            RaceUI_Screen* hud = Hud();
            if (!hud || RaceManager::IsNormal() || mgr->Status() != RaceStatus::Racing) return compared > 0;
            const float recorded = std::clamp(RaceGhostManager::Flow().DriftNitroProgress, 0.f, 1.f);
            EXPECT_NEAR(hud->driftGaugeFill->fillAmount, recorded, 1e-5f);
            most = std::max(most, recorded);
            ++compared;
            return false;
        },
        20000);
    EXPECT_GT(compared, 100);
    EXPECT_GT(most, 0.f) << "the race charged the drift nitro";
}

// The recorded player fires a bought nitro; the ghost race made from the file replays that car, whose own nitro
// never fires, yet the ring drains and cools as it did in the race, frame by frame with the recording.
TEST_F(HudNitro, AGhostRaceFromARecordingShowsTheStockNitroRingAsRecorded) {
    Register(false);
    GameSettings::SetCountN2O(3);
    RaceGhostManager::SetNeedPlayBack(true);
    RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
        return go.AddComponent<RaceGhostManager>();
    };
    ASSERT_TRUE(RaceSession::Start(OneLap()));
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 5));
    mgr = RaceManager::instance;
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    ZorCar* hero = Hud()->WatchedZorCar();
    ASSERT_NE(hero, nullptr);
    // The bought nitro cools down from the start; it fires once it is ready.
    ASSERT_TRUE(StepUntil([&] { return hero->stockNitro->currentCoolTime <= 0.f; }, 2000));
    Hud()->NitroFire();
    ASSERT_GT(hero->stockNitro->currentProgress, 0.f) << "the bought nitro burns";
    ASSERT_TRUE(StepUntil([&] { return !RaceManager::IsNormal(); }, 20000)) << "no replay";
    ASSERT_TRUE(RunUntil(RaceStatus::Stoped));
    engine::SceneManager::Register("GhostGameMenu", [] {});
    engine::SceneManager::LoadScene("GhostGameMenu");
    Step();

    ASSERT_EQ(RaceGhostManager::StartGhostsGame(), GhostGameSetup::READY);
    ASSERT_TRUE(StepUntil([] { return RaceManager::instance != nullptr; }, 50));
    mgr = RaceManager::instance;
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    RaceUI_Screen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->itemNitro.buttonNitro->activeInHierarchy()) << "a ghost race shows the nitro button";
    const RandomProp* own = hud->WatchedZorCar() ? hud->WatchedZorCar()->stockNitro.get() : nullptr;
    int burning = 0, cooling = 0, frames = 0;
    StepUntil(
        [&] {
            if (mgr->Status() != RaceStatus::Racing) return true;
            const RaceGhostFlow& flow = RaceGhostManager::Flow();
            if (flow.StockNitroProgress > 0.f) {
                EXPECT_NEAR(hud->itemNitro.NitroValue(), flow.StockNitroProgress, 1e-5f);
                if (hud->itemNitro.NitroValue() < 0.99f) ++burning;
            } else if (flow.NitroCoolTime > 0.f) {
                EXPECT_NEAR(hud->itemNitro.spriteCool->fillAmount, std::min(1.f, flow.NitroCoolTime), 1e-5f);
                ++cooling;
            } else {
                EXPECT_FLOAT_EQ(hud->itemNitro.NitroValue(), 1.f);
                EXPECT_FLOAT_EQ(hud->itemNitro.spriteCool->fillAmount, 0.f);
            }
            if (own) {
                EXPECT_LE(own->currentProgress, 0.f) << "the replayed car's own nitro stays idle";
            }
            ++frames;
            return false;
        },
        20000);
    EXPECT_GT(frames, 100);
    EXPECT_GT(burning, 10) << "the recorded burn drains the ring";
    EXPECT_GT(cooling, 10) << "the recorded cool-down shows on the ring";
}

}  // namespace
