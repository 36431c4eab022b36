// The chase camera in headless races: the scripted count-down starts the race at the black moment of the "1"
// step's flash, and the camera then chases the player's car from behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RadialBlur.h"
#include "race/common/RaceConst.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RacePresentation.h"
#include "race/track/TrackArt.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using ringroad::racepresentation::camera::ChaseCamera;

class CountDownRace : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        ringroad::racepresentation::camera::FillParts(parts);
        RacePresentation::Register(std::move(parts));
    }
    ChaseCamera* Camera() const { return mgr ? dynamic_cast<ChaseCamera*>(mgr->carCamera) : nullptr; }
};

TEST_F(CountDownRace, RacingStartsAtTheLastStepsBlackMomentWithTheOneGone) {
    RaceSession::Options o;
    o.levelId = 3;
    o.circles = 1;
    o.opponents = 0;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_TRUE(StepUntil([&] { return mgr->Status() == RaceStatus::Ready; }, 2000));
    ChaseCamera* cam = Camera();
    ASSERT_NE(cam, nullptr);
    const float start = engine::Time::realtimeSinceStartup();
    bool sawSlowMotion = false;
    bool sawFrozen = false;
    bool sawOne = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const float scale = engine::Time::timeScale();
            if (mgr->Status() == RaceStatus::Ready && cam->carObserver.CurrentStep() == 0) {
                const float real = engine::Time::realtimeSinceStartup() - start;
                if (real < 0.9f && scale == 0.1f) sawSlowMotion = true;
                if (real > 1.1f && scale == 0.f) sawFrozen = true;
            }
            if (auto* one = engine::GameObject::Find("step3")) sawOne = sawOne || one->activeSelf();
            return mgr->Status() == RaceStatus::Racing;
        },
        2000));
    EXPECT_TRUE(sawSlowMotion);
    EXPECT_TRUE(sawFrozen);
    EXPECT_TRUE(sawOne);
    // The status change that started the race stopped the script and took the "1" away with it.
    EXPECT_EQ(cam->Observing(), CarCamera::Observer::None);
    auto* one = engine::GameObject::Find("step3");
    EXPECT_TRUE(one == nullptr || !one->activeSelf());

    // Chasing: behind the car and above it, looking at it.
    StepSeconds(2.f);
    const engine::Transform& car = mgr->racer->CarObject()->transform();
    const engine::Vector3 toCar = car.position() - cam->transform().position();
    EXPECT_GT(engine::Vector3::Dot(toCar, car.forward()), 2.f);
    EXPECT_GT(cam->transform().position().y, car.position().y);
    EXPECT_GT(engine::Vector3::Dot(toCar.normalized(), cam->transform().forward()), 0.9f);
}

TEST_F(CountDownRace, TheCameraSwitchCyclesTheStoredViewDuringTheRace) {
    RaceSession::Options o;
    o.levelId = 3;
    o.circles = 1;
    o.opponents = 0;
    ASSERT_NE(StartRace(o), nullptr);
    ASSERT_TRUE(RunUntil(RaceStatus::Racing, 60.f));
    ChaseCamera* cam = Camera();
    ASSERT_NE(cam, nullptr);
    const bool first = cam->IsThirdView();
    ASSERT_TRUE(mgr->SwitchCameraView());
    EXPECT_NE(cam->IsThirdView(), first);
    // Within the one-second blend a second press is refused.
    EXPECT_FALSE(mgr->SwitchCameraView());
    StepSeconds(1.2f);
    ASSERT_TRUE(mgr->SwitchCameraView());
    EXPECT_EQ(cam->IsThirdView(), first);
}

}  // namespace

// The race camera takes the track's own far clips: the shorter one at the lowest quality level, where a street
// circuit also leaves its buildings, rocks and boards out beyond 200 m, and the nitro's blur goes undrawn.
TEST_F(CountDownRace, TheLowestQualitySeesLessFarByTheTracksOwnClips) {
    const auto kept = ChaseCamera::distances;
    bool street = false, open = false;
    for (int track = 0; track < 8 && !(street && open); ++track) {
        const int levelId = LevelOf(0, track);
        if (levelId < 0) continue;
        for (int level : {5, 0}) {
            SCOPED_TRACE("track " + std::to_string(track) + " at quality " + std::to_string(level));
            ChaseCamera::distances.fill(0.f);
            engine::QualitySettings::SetQualityLevel(level);
            RaceSession::Options o;
            o.levelId = levelId;
            ASSERT_NE(StartRace(o), nullptr);
            const TrackArt* art = engine::GameObject::FindObjectOfType<TrackArt>();
            ASSERT_NE(art, nullptr);
            const TrackDescription& d = art->description;
            ASSERT_EQ(d.cameraFarClippings.size(), 2u);
            EXPECT_LT(d.cameraFarClippings[0], d.cameraFarClippings[1]);
            ASSERT_NE(Camera(), nullptr);
            ASSERT_NE(Camera()->mainCamera, nullptr);
            EXPECT_FLOAT_EQ(Camera()->mainCamera->farClipPlane, d.cameraFarClippings[level == 0 ? 0 : 1]);
            const auto& culled = Camera()->mainCamera->layerCullDistances;
            for (int layer : {RaceConst::LAYER_BUILDING, RaceConst::LAYER_ROCK, RaceConst::LAYER_BILLBOARD})
                EXPECT_FLOAT_EQ(culled[static_cast<std::size_t>(layer)],
                                level == 0 && d.farClippingFastest ? 200.f : 0.f);
            // The nitro's blur switches on at every level, as the recording keeps it, but the lowest level
            // leaves the full-screen pass undrawn and the HUD tints the screen instead.
            Camera()->OnHeroNitroFired(true);
            const auto* blur = Camera()->gameObject()->GetComponent<engine::RadialBlur>();
            ASSERT_NE(blur, nullptr);
            EXPECT_TRUE(blur->enabled());
            EXPECT_EQ(Camera()->HasRadialBlur(), level != 0);
            Camera()->OnHeroNitroFired(false);
            (d.farClippingFastest ? street : open) = true;
        }
    }
    EXPECT_TRUE(street && open) << "a street circuit and an open road among the first tracks";
    ChaseCamera::distances = kept;
    engine::QualitySettings::SetQualityLevel(0);
}
