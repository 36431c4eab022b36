// The menu's backdrop: a race track with the game's cars lapping it in their lanes, seen by a camera that rides
// ahead of them on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "frontend/mainmenu/MenuBackdrop.h"
#include "race/car/CarModels.h"
#include "race/track/TrackArt.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

// Metres from the road's middle line, on the ground.
float OffMiddle(const std::vector<TrackPose>& line, const Vector3& p) {
    // With no samples the loop is skipped and the largest float comes back, which fails the "less
    // than" checks instead of passing them by accident.
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The modulo joins the last sample to the first, so the track is measured as a closed loop
        // with no gap at the start line.
        Vector3 a = line[i].position, b = line[(i + 1) % line.size()].position;
        Vector3 q = p;
        // Height is dropped from all three points, so neither a slope nor the camera's height
        // above the road adds to the distance.
        a.y = b.y = q.y = 0.f;
        const Vector3 ab = b - a;
        // The point is projected on the segment and t is held to 0..1, so the nearest spot never
        // lies beyond either end. On a 2 m segment a point level with its middle gives 2 / 4 =
        // 0.5. The 1e-6 floor prevents a division by zero when two samples share a ground
        // position.
        const float t = std::clamp(Vector3::Dot(q - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f), 0.f, 1.f);
        best = std::min(best, (a + ab * t - q).magnitude());
    }
    return best;
}

class MenuBackdropTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CarModels::Register();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The unseen mode that one test switches on is application-wide state, so it is reset
        // after each test and does not carry into the next.
        engine::Application::ResetForTests();
    }
};

TEST_F(MenuBackdropTest, TheCarsLapTheTrackInTheirLanesWithoutTouchingAndTheCameraKeepsThemInView) {
    frontend::MenuBackdrop::Build();
    Step();
    TrackArt* art = engine::GameObject::FindObjectOfType<TrackArt>();
    ASSERT_NE(art, nullptr);
    ASSERT_TRUE(art->layout.has_value());
    EXPECT_EQ(art->description.sceneName, frontend::MenuBackdrop::TRACK);
    const std::vector<TrackPose> line = art->layout->Sample(2.f);
    // Distances are taken from the middle line, so half the width is the road's edge. The checks
    // below keep cars 2 m inside it and the camera 1 m.
    const float halfRoad = art->description.roadWidth / 2.f;

    const std::vector<frontend::MenuLapper*> cars = engine::GameObject::FindObjectsOfType<frontend::MenuLapper>();
    ASSERT_EQ(cars.size(), static_cast<std::size_t>(frontend::MenuBackdrop::CARS));
    engine::GameObject* eye = engine::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    auto* camera = eye->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);

    const Vector3 firstCar = cars[0]->transform().position();
    float travelled = 0.f;
    Vector3 last = firstCar;
    // Half a minute, looked at twice a second: long enough to take the pack through several corners.
    for (int look = 0; look < 60; ++look) {
        StepSeconds(0.5f);
        SCOPED_TRACE(look);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Vector3 p = cars[i]->transform().position();
            EXPECT_LT(OffMiddle(line, p), halfRoad - 2.f) << "car " << i << " off its lane";
            // Starting at i + 1 compares each pair once and never a car with itself.
            for (std::size_t j = i + 1; j < cars.size(); ++j)
                EXPECT_GT((cars[j]->transform().position() - p).magnitude(), 4.f) << "cars " << i << " and " << j;
        }
        const Vector3 at = eye->transform().position();
        EXPECT_LT(OffMiddle(line, at), halfRoad - 1.f) << "the camera left the road";
        EXPECT_GT(at.y, 1.2f);
        // The front row is inside a 16:9 picture, and the camera is never inside a car.
        const float tanHalf = std::tan(camera->fieldOfView * 0.5f / 57.2958f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Vector3 to = cars[i]->transform().position() - at;
            EXPECT_GT(to.magnitude(), 4.f) << "the camera ran into car " << i;
            // Only the first two cars found must be in the picture; the others just have to keep
            // their distance from the camera.
            if (i >= 2) continue;
            // Depth is measured along the view direction, and the sideways and upward offsets are
            // divided by it, so it must be positive first. With a 60 degree field of view tanHalf
            // is about 0.577: a car 20 m ahead may be about 20.5 m to the side or 11.5 m up.
            const float depth = Vector3::Dot(to, eye->transform().forward());
            ASSERT_GT(depth, 0.f) << "car " << i << " behind the camera";
            EXPECT_LT(std::abs(Vector3::Dot(to, eye->transform().right())) / depth, tanHalf * 16.f / 9.f)
                << "car " << i << " out of the picture";
            EXPECT_LT(std::abs(Vector3::Dot(to, eye->transform().up())) / depth, tanHalf) << "car " << i;
        }
        // Straight lines between looks are added up, which cuts corners slightly. The final check
        // allows for that: 21 * 30 = 630 m, give or take 63.
        travelled += (cars[0]->transform().position() - last).magnitude();
        last = cars[0]->transform().position();
    }
    // About 21 m a second along the road.
    EXPECT_NEAR(travelled, 21.f * 30.f, 21.f * 30.f * 0.1f);
}

TEST_F(MenuBackdropTest, AnUnseenGameBuildsOnlyTheCamera) {
    // The mode is set before Build, which then has to leave out the track and the cars but still
    // supply a main camera.
    engine::Application::SetUnseen(true);
    frontend::MenuBackdrop::Build();
    Step();
    EXPECT_NE(engine::GameObject::FindWithTag("MainCamera"), nullptr);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<TrackArt>().empty());
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<frontend::MenuLapper>().empty());
}

}  // namespace
