// The HUD's nitro display in headless races: the red tint of a fired nitro shows only where the camera draws no
// radial blur, and in the replay after a race the drift gauge shows the recorded charge frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "race/car/RaceCarHost.h"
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
    using Event = RaceCarHost::HeroEvent;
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

}  // namespace
