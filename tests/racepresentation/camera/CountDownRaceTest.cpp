// The chase camera in headless races: the scripted count-down starts the race at the black moment of the "1"
// step's flash, and the camera then chases the player's car from behind.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/RacePresentation.h"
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
