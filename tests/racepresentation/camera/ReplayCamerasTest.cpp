// The trackside cameras in a real after-race replay: the replay sets them up for the replayed player's car, the
// picture cuts from camera to camera in lap order, each cut at the black moment of the HUD's flash, and a restart
// gives the picture back to the chase camera. A driven race sets none up.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "race/common/RaceConfig.h"
#include "race/common/VehicleInfo.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceParts.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "racepresentation/camera/TracksideCameraManager.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using ringroad::racepresentation::camera::EnvCamera;
using ringroad::racepresentation::camera::TracksideCameraManager;

const char* KindName(EnvCameraType t) {
    static const char* const names[] = {"look at",    "static",      "trail hover", "front hover",
                                        "side hover", "round hover", "driver view"};
    const int i = static_cast<int>(t);
    return i >= 0 && i < 7 ? names[i] : "?";
}

class ReplayCameras : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        ringroad::racepresentation::camera::FillParts(parts);
        RacePresentation::Register(std::move(parts));
    }
    // Starts the level with the recording controller and steps until the controller exists.
    RaceManager* StartRecordedRace(RaceSession::Options o) {
        RaceGhostManager::SetNeedPlayBack(true);
        RaceParts::Current().controller = [](engine::GameObject& go) -> RaceManager* {
            return go.AddComponent<RaceGhostManager>();
        };
        EXPECT_TRUE(RaceSession::Start(o));
        StepUntil([] { return RaceManager::instance != nullptr; }, 5);
        mgr = RaceManager::instance;
        return mgr;
    }
    RaceSession::Options OneLap() const {
        RaceSession::Options o;
        o.levelId = LevelOf(0, 0);
        o.circles = 1;
        o.opponents = 1;
        o.countDownSeconds = 0.2f;
        o.adjust = [](RaceConfig&, VehicleInfo& hero) { hero.engineData = ZorCar_EngineData(420.f, 2.5f); };
        return o;
    }
    static TracksideCameraManager* Trackside() {
        return dynamic_cast<TracksideCameraManager*>(EnvCameraManager::Active());
    }
    // The trackside camera whose lens is on, -1 for none.
    static int ShownCamera(const TracksideCameraManager& m) {
        for (const auto& ref : m.Cameras())
            if (EnvCamera* cam = ref.Get(); cam && cam->mainCamera && cam->mainCamera->enabled()) return cam->id;
        return -1;
    }
};

TEST_F(ReplayCameras, TheReplayCutsFromCameraToCameraInLapOrderBehindTheFlash) {
    ASSERT_NE(StartRecordedRace(OneLap()), nullptr);
    TracksideCameraManager* m = Trackside();
    ASSERT_NE(m, nullptr);
    // The driven race: no camera set up, the chase camera is the one shown.
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    EXPECT_EQ(m->GetCameraNums(), 0);
    EXPECT_EQ(m->GetCurrentCamera(), mgr->carCamera);

    ASSERT_TRUE(StepUntil([] { return RaceGhostManager::Flow().AfterGame; }, 200000));
    ASSERT_TRUE(RunUntil(RaceStatus::Racing));
    const int n = m->GetCameraNums();
    ASSERT_GT(n, 3);
    engine::GameObject* chase = mgr->carCamera->gameObject();
    std::printf("replay on %s, %d trackside cameras\n  lap distance (m)  shown          kind\n",
                mgr->raceway ? "track 0" : "?", n);
    int shown = -1;
    int lastTrackside = -1;
    int cutsSeen = 0;
    bool cutsInOrder = true, cutsAtBlack = true, chaseHiddenWhileTrackside = true;
    std::set<int> used;
    const bool ended = StepUntil(
        [&] {
            const int now = ShownCamera(*m);
            if (now != shown) {
                ++cutsSeen;
                // A cut shows only at the flash's black moment: the overlay covers the screen in that frame.
                if (mgr->raceUI && mgr->raceUI->flashAlpha < 0.99f) cutsAtBlack = false;
                const float d = mgr->racer ? mgr->racer->LapDistance() : 0.f;
                if (now >= 0) {
                    EnvCamera* cam = m->Cameras()[static_cast<size_t>(now)].Get();
                    std::printf("  %16.0f  camera %-6d %s\n", d, now, KindName(cam->currentType));
                    if (lastTrackside >= 0 && now != (lastTrackside + 1) % n) cutsInOrder = false;
                    lastTrackside = now;
                    used.insert(now);
                } else {
                    std::printf("  %16.0f  chase\n", d);
                }
                shown = now;
            }
            if (now >= 0 && chase->activeSelf()) chaseHiddenWhileTrackside = false;
            return mgr->Status() != RaceStatus::Racing;
        },
        200000);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(cutsAtBlack);
    EXPECT_TRUE(cutsInOrder);
    EXPECT_TRUE(chaseHiddenWhileTrackside);
    // Nearly every camera of the lap shows once (the one behind the grid may not see the start).
    EXPECT_GE(static_cast<int>(used.size()), n - 2);
    // Every cut shown was asked for with a flash (one asked for just before the end may never show).
    EXPECT_LE(cutsSeen, m->Cuts());

    // A retry drives the race again from the chase camera.
    mgr->RestartGame();
    EXPECT_EQ(ShownCamera(*m), -1);
    EXPECT_TRUE(chase->activeSelf());
    EXPECT_EQ(m->GetCurrentCamera(), mgr->carCamera);
}

}  // namespace
