// The trackside cameras' motions in the watched car's space, and the manager's choice of camera on a small ring
// of three cameras: cut order both ways, cuts on entering the next range, the chase camera over a gap, and a cut
// that waits for the flash's black moment.
#include "racepresentation/camera/EnvCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "racepresentation/camera/ChaseCamera.h"
#include "racepresentation/camera/TracksideCameraManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using ringroad::racepresentation::camera::EnvCamera;
using ringroad::racepresentation::camera::TracksideCameraManager;

class EnvCameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The car at the origin heading +z; its body is its root.
        car = engine::GameObject::Create("Car");
    }
    // A camera at `spot` following the car, of the given kind, shown.
    EnvCamera* ShownCamera(EnvCameraType kind, EnvCamera::Walls walls, Vector3 spot = {0.f, 5.f, 20.f}) {
        auto* go = engine::GameObject::Create("Cam0");
        go->transform().SetPosition(spot);
        go->AddComponent<engine::Camera>();
        auto* cam = go->AddComponent<EnvCamera>();
        cam->type = cam->rType = kind;
        cam->Follow(&car->transform(), &car->transform(), [walls] { return walls; });
        cam->SetReverse(false);
        cam->SetEnable(true);
        return cam;
    }
    // The camera's position in the car's space after running `seconds` in steps of `dt` (each step places the
    // camera for the motion's clock before the step, so the last placement is one step short of `seconds`).
    static Vector3 LocalAfter(EnvCamera& cam, engine::Transform& body, float seconds, float dt = 0.01f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) cam.Step(dt);
        return body.InverseTransformPoint(cam.transform().position());
    }
    engine::GameObject* car = nullptr;
};

TEST_F(EnvCameraTest, EachMotionKindPlacesTheCameraAroundTheCar) {
    const EnvCamera::Walls open{6.f, 6.f};
    const EnvCamera::Walls nearLeft{2.f, 10.f};
    const EnvCamera::Walls nearRight{10.f, 2.f};
    const struct {
        const char* what;
        EnvCameraType kind;
        EnvCamera::Walls walls;
        float seconds;
        Vector3 local;
        EnvCameraType playing;
    } cases[] = {
        // The side hover swings out from 10 m behind (left) or ahead (right) and holds at 8.5 m after 0.25 s.
        {"side hover, open road",
         EnvCameraType::ENVC_SIDE_HOVER,
         open,
         0.3f,
         {-5.27f, 1.5f, -8.5f},
         EnvCameraType::ENVC_SIDE_HOVER},
        {"side hover, left wall near",
         EnvCameraType::ENVC_SIDE_HOVER,
         nearLeft,
         0.3f,
         {5.27f, 1.5f, 8.5f},
         EnvCameraType::ENVC_SIDE_HOVER},
        // The round sweep: abreast of the car, 6 m out, half-way; 10 m ahead at one second; then 20 m ahead.
        {"round hover, half-way",
         EnvCameraType::ENVC_ROUND_HOVER,
         open,
         0.51f,
         {-6.f, 4.f, 0.f},
         EnvCameraType::ENVC_ROUND_HOVER},
        {"round hover, one second",
         EnvCameraType::ENVC_ROUND_HOVER,
         open,
         1.01f,
         {0.f, 4.f, 10.f},
         EnvCameraType::ENVC_ROUND_HOVER},
        {"round hover, held ahead",
         EnvCameraType::ENVC_ROUND_HOVER,
         nearLeft,
         3.f,
         {0.f, 4.f, 20.f},
         EnvCameraType::ENVC_ROUND_HOVER},
        // Trail and front hover start behind / ahead of the car; near a wall they play as a side hover away
        // from it.
        {"trail hover, open road",
         EnvCameraType::ENVC_TRAIL_HOVER,
         open,
         0.01f,
         {0.05f, 2.4f, -9.f},
         EnvCameraType::ENVC_TRAIL_HOVER},
        {"front hover, open road",
         EnvCameraType::ENVC_FRONT_HOVER,
         open,
         0.01f,
         {0.05f, 1.4f, 11.f},
         EnvCameraType::ENVC_FRONT_HOVER},
        {"trail hover, left wall near",
         EnvCameraType::ENVC_TRAIL_HOVER,
         nearLeft,
         0.3f,
         {5.27f, 1.5f, 8.5f},
         EnvCameraType::ENVC_SIDE_HOVER},
        {"front hover, right wall near",
         EnvCameraType::ENVC_FRONT_HOVER,
         nearRight,
         0.3f,
         {-5.27f, 1.5f, -8.5f},
         EnvCameraType::ENVC_SIDE_HOVER},
        // The trail hover's second phase falls back to 30 m and rises to 4 m.
        {"trail hover, long",
         EnvCameraType::ENVC_TRAIL_HOVER,
         open,
         12.f,
         {0.f, 4.f, -30.f},
         EnvCameraType::ENVC_TRAIL_HOVER},
        {"front hover, long",
         EnvCameraType::ENVC_FRONT_HOVER,
         open,
         12.f,
         {0.f, 4.f, 30.f},
         EnvCameraType::ENVC_FRONT_HOVER},
        // Riding above the car, on the side away from the nearer wall first.
        {"driver view", EnvCameraType::ENVC_OWNER_VIEW, open, 0.5f, {0.5f, 2.f, 0.f}, EnvCameraType::ENVC_OWNER_VIEW},
        {"driver view, left wall near",
         EnvCameraType::ENVC_OWNER_VIEW,
         nearLeft,
         0.5f,
         {-0.5f, 2.f, 0.f},
         EnvCameraType::ENVC_OWNER_VIEW},
    };
    for (const auto& c : cases) {
        car->transform().SetPositionAndRotation({3.f, 0.f, -4.f}, engine::Quaternion::Euler(0.f, 30.f, 0.f));
        EnvCamera* cam = ShownCamera(c.kind, c.walls, car->transform().position() + Vector3(0.f, 5.f, 10.f));
        const Vector3 got = LocalAfter(*cam, car->transform(), c.seconds);
        // The sway of the long hovers is somewhere in +-0.8 m; only the fall-back and the rise are fixed.
        const float xTolerance = c.seconds > 5.f ? 0.81f : 0.08f;
        EXPECT_NEAR(got.x, c.local.x, xTolerance) << c.what;
        EXPECT_NEAR(got.y, c.local.y, 0.05f) << c.what;
        EXPECT_NEAR(got.z, c.local.z, 0.08f) << c.what;
        EXPECT_EQ(cam->currentType, c.playing) << c.what;
        // Switched off, a hover that turned side hover plays its own kind again next time.
        cam->SetEnable(false);
        EXPECT_EQ(cam->currentType, c.kind) << c.what;
        engine::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(EnvCameraTest, TheStaticKindsStayOnTheirSpotAndOnlyOneTurnsToTheCar) {
    EnvCamera* look = ShownCamera(EnvCameraType::ENVC_STATIC_LOOK_AT, {}, {10.f, 5.f, 0.f});
    EnvCamera* still = ShownCamera(EnvCameraType::ENVC_STATIC, {}, {-10.f, 5.f, 0.f});
    const Vector3 held = still->transform().forward();
    car->transform().SetPosition({0.f, 0.f, 12.f});
    look->Step(0.02f);
    still->Step(0.02f);
    EXPECT_NEAR(look->transform().position().x, 10.f, 1e-4f);
    const Vector3 toCar = (car->transform().position() - look->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(look->transform().forward(), toCar), 0.999f);
    EXPECT_NEAR(still->transform().position().x, -10.f, 1e-4f);
    EXPECT_GT(Vector3::Dot(still->transform().forward(), held), 0.9999f);
}

TEST_F(EnvCameraTest, TheRangeIsFlatAndANewLapRestartsTheSway) {
    EnvCamera* cam = ShownCamera(EnvCameraType::ENVC_TRAIL_HOVER, {8.f, 8.f}, {0.f, 40.f, 49.f});
    cam->Step(0.02f);
    EXPECT_TRUE(cam->Enable()) << "49 m away on the flat, however high the spot";
    car->transform().SetPosition({0.f, 0.f, -1.5f});
    cam->Step(0.02f);
    EXPECT_FALSE(cam->Enable());
    car->transform().SetPosition({0.f, 0.f, 0.f});
    for (int i = 0; i < 100; ++i) cam->Step(0.02f);
    ASSERT_GT(cam->hoverStep, 0);
    cam->Reset();
    EXPECT_EQ(cam->hoverStep, 0);
    EXPECT_EQ(cam->hoverValue, 0.f);
    EXPECT_EQ(cam->hoverTime, 0.f);
}

// Three cameras round a ring of radius 60 m, 120 degrees apart, each seeing 70 m: neighbouring ranges overlap.
class ThreeCameraRing : public EngineFixture {
protected:
    static constexpr float kRadius = 60.f;
    void SetUp() override {
        EngineFixture::SetUp();
        car = engine::GameObject::Create("Car");
        chase = engine::GameObject::Create("Chase");
        std::vector<TracksideCameraSpot> spots(3);
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i) * 2.0943951f;
            spots[static_cast<size_t>(i)].position = {std::sin(a) * (kRadius + 8.f), 5.f,
                                                      std::cos(a) * (kRadius + 8.f)};
            spots[static_cast<size_t>(i)].range = range;
        }
        manager.running = [] { return true; };
        manager.SetSpots(spots);
    }
    void Watch(bool reverse, std::function<void(std::function<void()>)> flash) {
        manager.Watch(&car->transform(), &car->transform(), {}, std::move(flash), reverse);
    }
    // The car at `degrees` round the ring.
    void PlaceCar(float degrees) {
        const float a = degrees * 0.017453292f;
        car->transform().SetPosition({std::sin(a) * kRadius, 0.f, std::cos(a) * kRadius});
    }
    float range = 70.f;
    engine::GameObject* car = nullptr;
    engine::GameObject* chase = nullptr;
    TracksideCameraManager manager;
};

TEST_F(ThreeCameraRing, CutsGoRoundInTrackOrderBothWays) {
    const struct {
        bool reverse;
        std::vector<int> order;
    } cases[] = {{false, {0, 1, 2, 0, 1, 2}}, {true, {2, 1, 0, 2, 1, 0}}};
    for (const auto& c : cases) {
        Watch(c.reverse, {});
        std::vector<int> cuts;
        int last = -1;
        // Start just past camera 0 toward the direction of travel, and go round twice.
        for (float d = 0.f; d < 720.f; d += 2.f) {
            PlaceCar(c.reverse ? 360.f - d : d);
            manager.Step(0.02f);
            const int now = manager.GetCurrentCameraId();
            if (now != last && now >= 0) cuts.push_back(now);
            last = now;
        }
        cuts.resize(std::min(cuts.size(), c.order.size()));
        EXPECT_EQ(cuts, c.order) << (c.reverse ? "reverse" : "forward");
    }
}

TEST_F(ThreeCameraRing, TheNextCameraTakesOverAsSoonAsTheCarEntersItsRange) {
    Watch(false, {});
    for (float d = 0.f; d <= 40.f; d += 1.f) {
        PlaceCar(d);
        manager.Step(0.02f);
    }
    ASSERT_EQ(manager.GetCurrentCameraId(), 0);
    for (float d = 41.f; d < 120.f; d += 1.f) {
        PlaceCar(d);
        manager.Step(0.02f);
        EnvCamera* next = manager.Cameras()[1].Get();
        if (next->Enable()) {
            // Camera 0's range still holds the car, but the cut is already made.
            const Vector3 off = manager.Cameras()[0]->position - car->transform().position();
            EXPECT_LT(Vector3(off.x, 0.f, off.z).magnitude(), range) << d;
            EXPECT_EQ(manager.GetCurrentCameraId(), 1) << d;
            return;
        }
        EXPECT_EQ(manager.GetCurrentCameraId(), 0) << d;
    }
    FAIL() << "camera 1 never had the car";
}

class ThreeCamerasWithGaps : public ThreeCameraRing {
protected:
    void SetUp() override {
        range = 45.f;
        ThreeCameraRing::SetUp();
    }
};

TEST_F(ThreeCamerasWithGaps, AGapShowsTheChaseCameraAfterAFlashAndTheNextCameraAfterAnother) {
    // The chase camera as the race has it: the manager shows and hides its object.
    std::vector<std::function<void()>> black;
    Watch(false, [&](std::function<void()> onBlack) { black.push_back(std::move(onBlack)); });
    auto blackMoment = [&] {
        for (auto& b : black) b();
        black.clear();
    };
    PlaceCar(0.f);
    manager.Step(0.02f);
    ASSERT_EQ(manager.GetCurrentCameraId(), 0);
    EnvCamera* first = manager.Cameras()[0].Get();
    // The picture stays as it was until the flash covers the screen.
    EXPECT_FALSE(first->mainCamera->enabled());
    ASSERT_EQ(black.size(), 1u);
    blackMoment();
    EXPECT_TRUE(first->mainCamera->enabled());
    // Half-way to camera 1 neither camera has the car: a flash, then the chase camera.
    PlaceCar(60.f);
    manager.Step(0.02f);
    EXPECT_EQ(manager.GetCurrentCameraId(), -1);
    EXPECT_TRUE(first->mainCamera->enabled()) << "no cut before the black moment";
    ASSERT_EQ(black.size(), 1u);
    blackMoment();
    EXPECT_FALSE(first->mainCamera->enabled());
    EXPECT_EQ(manager.GetCurrentCamera(), nullptr) << "no race: no chase camera to name";
    // Camera 1 comes into range: a flash cuts to it.
    PlaceCar(120.f);
    manager.Step(0.02f);
    EXPECT_EQ(manager.GetCurrentCameraId(), 1);
    ASSERT_EQ(black.size(), 1u);
    blackMoment();
    EXPECT_TRUE(manager.Cameras()[1]->mainCamera->enabled());
    EXPECT_EQ(manager.GetCurrentCamera(), manager.Cameras()[1].Get());
    EXPECT_EQ(manager.Cuts(), 3);
}

TEST_F(ThreeCamerasWithGaps, AFlashThatNeverTurnsBlackStillCutsASecondLateAndARestartDropsIt) {
    int asked = 0;
    Watch(false, [&](std::function<void()>) { ++asked; });
    PlaceCar(0.f);
    manager.Step(0.02f);
    EnvCamera* first = manager.Cameras()[0].Get();
    ASSERT_EQ(asked, 1);
    StepSeconds(0.5f);
    manager.Step(0.02f);
    EXPECT_FALSE(first->mainCamera->enabled());
    StepSeconds(0.7f);
    manager.Step(0.02f);
    EXPECT_TRUE(first->mainCamera->enabled());
    // A restart hands the picture back to the chase camera at once.
    manager.Restart();
    EXPECT_FALSE(first->mainCamera->enabled());
    EXPECT_EQ(manager.GetCurrentCameraId(), -1);
}

TEST_F(EnvCameraTest, CamerasWithoutATargetStayWhereTheyAre) {
    // A trackside camera that never got a car, and one whose car is gone.
    auto* lone = engine::GameObject::Create("Cam0");
    lone->transform().SetPosition({1.f, 2.f, 3.f});
    lone->AddComponent<engine::Camera>();
    auto* idle = lone->AddComponent<EnvCamera>();
    idle->Step(0.02f);
    EnvCamera* orphan = ShownCamera(EnvCameraType::ENVC_TRAIL_HOVER, {}, {5.f, 5.f, 5.f});
    const Vector3 at = orphan->transform().position();
    engine::DestroyImmediate(car);
    orphan->Step(0.02f);
    EXPECT_EQ(orphan->transform().position(), at);
    EXPECT_EQ(idle->transform().position(), Vector3(1.f, 2.f, 3.f));
    // The chase camera with no car to follow.
    auto* rig = engine::GameObject::Create("RaceCamera");
    rig->transform().SetPosition({0.f, 9.f, 0.f});
    rig->AddComponent<ringroad::racepresentation::camera::ChaseCamera>();
    Step(5);
    EXPECT_EQ(rig->transform().position(), Vector3(0.f, 9.f, 0.f));
}

TEST(TracksideCameraManagerAlone, WithoutCamerasEveryCallDoesNothing) {
    TracksideCameraManager m;
    m.Setup(nullptr, {});
    m.Step(0.02f);
    m.Reset();
    m.Restart();
    m.SwitchEnvCamera();
    EXPECT_EQ(m.GetCameraNums(), 0);
    EXPECT_EQ(m.GetCurrentCameraId(), -1);
    EXPECT_EQ(m.GetCurrentCamera(), nullptr);
}

}  // namespace
