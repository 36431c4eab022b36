// The showroom's orbit control and its camera: pinch zoom inside its range, the drag band, the flick's slowing
// down, and the car screen's field of view divided by the screen ratios once whichever screen the scene opens on.
#include <cmath>

#include <gtest/gtest.h>

#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CarShow.h"
#include "frontend/common/CommonScene.h"
#include "profile/Constant.h"
#include "race/car/CarLightRotation.h"
#include "race/track/TrackDressing.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::CarShowWidget;
using frontend::RotateWithMouse;

// The arguments are the finger distance on the previous frame, the distance now, the current view,
// and the narrowest and widest view. The view is scaled by previous over current distance and only
// then clamped: 40 x 200 / 100 gives 80, held at 60, and 60 x 100 / 200 gives 30, raised to 50.
TEST(Showroom, OrbitPinchZoomsByTheFingerDistanceInsideTheRange) {
    // Fingers closing double the view, opening halve it; the range holds it.
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(200, 100, 40, 50, 60), 60.f) << "never beyond the widest";
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(100, 200, 60, 50, 60), 50.f) << "never below the narrowest";
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(200, 100, 20, 10, 60), 40.f);
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(100, 200, 110, 50, 120), 55.f);
    // A negative previous distance marks the first frame of a pinch, so there is no ratio to apply
    // and the view comes back unchanged.
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(-1, 100, 55, 50, 60), 55.f) << "no previous pinch frame";
}

TEST(Showroom, OrbitFlickIsClampedAndSlowsToAStop) {
    // The clamp to 20 comes before the 7 % loss, so a flick of 50 leaves at 18.6, not at 46.5 or
    // 20.
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(50.f), 20.f - 20.f * 0.07f) << "a fast flick is held at 20 first";
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(-50.f), -(20.f - 20.f * 0.07f));
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(10.f), 9.3f);
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(0.5f), 0.5f * 0.97f) << "3 % below 1";
    // The stop threshold is applied after the slowing: 0.0102 is still above 0.01, but 0.0102 x
    // 0.97 is about 0.0099, which becomes exactly zero.
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(0.0102f), 0.f) << "under 0.01 it stops";
    float v = 20.f;
    int frames = 0;
    // Scaling alone would only creep toward zero, so the loop ends through the cut-off, after
    // roughly 190 frames from 20. The frame cap keeps a broken cut-off from hanging the test.
    while (v != 0.f && frames < 10000) {
        const float next = RotateWithMouse::Inertia(v);
        ASSERT_LT(next, v);
        v = next;
        ++frames;
    }
    EXPECT_EQ(v, 0.f);
    EXPECT_LT(frames, 10000);
}

class ShowroomScene : public CommonSceneTest {
protected:
    // Looks the widget up at each call, because opening the scene again builds another one. It is
    // null when there is no root, so tests assert it before use.
    static CarShowWidget* Show() {
        auto* root = Root();
        return root ? root->carShowWidget.Get() : nullptr;
    }
};

TEST_F(ShowroomScene, OrbitDragTurnsTheCarOnlyInsideTheScreenBand) {
    LevelInfoManager::SetSelectedLevelInfo(0);
    frontend::CarController::entry = frontend::CarController::level;
    Open(SceneConstant::Car);
    ASSERT_NE(Show(), nullptr);
    RotateWithMouse* orbit = Show()->carShow.Get();
    ASSERT_NE(orbit, nullptr);
    ASSERT_TRUE(orbit->IsOn());
    const float h = static_cast<float>(engine::Screen::height());
    // The band starts a ninth of the way up the screen. At a height of 1080 that is 120, so the
    // drag at 0.05 of the height (54) starts below it, while the one at 0.95 (1026) tests the
    // upper edge.
    EXPECT_FLOAT_EQ(orbit->posYMin, h / 9.f);
    struct Case {
        float y;
        bool turns;
    };
    for (const Case c : {Case{h * 0.5f, true}, Case{h * 0.05f, false}, Case{h * 0.95f, false}}) {
        // Clears what the previous case left, or the turn from the drag inside the band would be
        // read as a turn in the cases outside it.
        orbit->StopView();
        Step();
        TouchDown(0, {900, c.y});
        Step();
        TouchMove(0, {700, c.y});
        Step();
        // Read while the finger is still down, so this measures the drag itself and not the flick
        // that follows a release.
        EXPECT_EQ(orbit->rotationX != 0.f, c.turns) << c.y;
        TouchUp(0, {700, c.y});
        Step();
    }
}

TEST_F(ShowroomScene, TheCarScreenFieldOfViewIsDividedByTheRatioOnceAt4To3And2To1) {
    for (const auto& [w, h] : {std::pair{1440, 1080}, std::pair{2160, 1080}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        Constant::SetScreenRatios(w, h);
        // Opened straight on the car screen: its preset is set before and after the stage's first run.
        LevelInfoManager::SetSelectedLevelInfo(0);
        frontend::CarController::entry = frontend::CarController::level;
        Open(SceneConstant::Car);
        ASSERT_NE(Show(), nullptr);
        // Computed inside the loop, after SetScreenRatios has updated the ratio for this screen.
        // The camera's view is divided by ratioChanged but the orbit's widest view by ratioWidth,
        // so the two divisors must not be merged.
        const float expected = CarShowWidget::CAMERA_VIEW_FIELD_OPERATE / Constant::ratioChanged;
        EXPECT_FLOAT_EQ(Show()->camera.Get()->fieldOfView, expected);
        EXPECT_FLOAT_EQ(Show()->carShow.Get()->maxView,
                        (CarShowWidget::CAMERA_VIEW_FIELD_OPERATE + 5.f) / Constant::ratioWidth);
        // The scene started a second time does the same, not a second division.
        Open(SceneConstant::Car);
        EXPECT_FLOAT_EQ(Show()->camera.Get()->fieldOfView, expected);
    }
    // The ratios are static and outlive the scene, so the 1920 x 1080 ones are put back for the
    // tests that follow.
    Constant::SetScreenRatios(1920, 1080);
}

class ShowroomCar : public ShowroomScene {
protected:
    // The quality level is global. Resetting it here rather than in the test body also covers a
    // test that stops early on a failed assertion.
    void TearDown() override {
        engine::QualitySettings::ResetForTests();
        ShowroomScene::TearDown();
    }
    // Returns void because the ASSERT macros can only be used in a function that does.
    void OpenCarScreen() {
        LevelInfoManager::SetSelectedLevelInfo(0);
        frontend::CarController::entry = frontend::CarController::level;
        Open(SceneConstant::Car);
        ASSERT_NE(Show(), nullptr);
        ASSERT_NE(Show()->CarObject(), nullptr);
    }
};

TEST_F(ShowroomCar, TheCarIsLitAsTheRaceLightsItWithGlowsTowardTheCameraAndAMirroredCopy) {
    OpenCarScreen();
    EXPECT_EQ(engine::RenderSettings::detailed, TrackDressing::DetailedLook()) << "the race's look at this quality";
    CarLightRotation* glows = Show()->Glows();
    ASSERT_NE(glows, nullptr);
    EXPECT_EQ(glows->lightsFCount, 2);
    EXPECT_EQ(glows->lightsRCount, 2);
    // Compares addresses: the glows must follow the showroom camera's own transform, not a copy of
    // its position.
    EXPECT_EQ(glows->myTarget, &Show()->camera.Get()->transform());
    EXPECT_EQ(Show()->CarObject()->transform().Find("Shadow"), nullptr) << "the mirror replaces the blob";
    // Wheels stay drawn, the front ones turned.
    engine::Transform* wheel = Show()->CarObject()->transform().Find("WheelFL");
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->gameObject()->GetComponent<engine::MeshRenderer>()->enabled());

    // The mirror's copy stands upside down under the platform's top, in the car's pose.
    frontend::PlanarMirror* mirror = Show()->mirror.Get();
    ASSERT_NE(mirror, nullptr);
    engine::GameObject* copy = mirror->Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    Step(2);
    const engine::Vector3 carAt = Show()->CarObject()->transform().localPosition();
    // Reflection in a horizontal plane: with the plane at 0.1 and the car at 0.3, the copy stands
    // at -0.1. Its up axis is reversed while its forward axis still matches the car's.
    EXPECT_NEAR(copy->transform().localPosition().y, 2.f * mirror->planeY - carAt.y, 1e-4f);
    EXPECT_LT(copy->transform().up().y, -0.99f);
    EXPECT_NEAR(engine::Vector3::Dot(copy->transform().forward(), Show()->CarObject()->transform().forward()), 1.f,
                1e-3f);

    // Another car: its own glows, the old car's gone out, a new copy and the ring sweeping out from under it.
    CarLightRotation* old = glows;
    // No frame is stepped before the checks below, so the swap of glows, copy and ring has to
    // happen within this call. The old pointers were saved first because the getters now return
    // the new car's objects.
    frontend::CarController::instance.Get()->SelectNext();
    EXPECT_FALSE(old->isShow);
    ASSERT_NE(Show()->Glows(), nullptr);
    EXPECT_NE(Show()->Glows(), old);
    EXPECT_NE(mirror->Copy(), copy);
    ASSERT_NE(Show()->rings.Get(), nullptr);
    EXPECT_TRUE(Show()->rings.Get()->gameObject()->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(Show()->rings.Get()->gameObject()->activeSelf()) << "the ring switches itself off";
}

TEST_F(ShowroomCar, TheFastestQualityDropsTheMirrorForAPlainPlatformAndAStrongerTopLight) {
    // Set before the screen opens, so that the showroom is built at this quality.
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::FASTEST);
    OpenCarScreen();
    RotateWithMouse* orbit = Show()->carShow.Get();
    EXPECT_FLOAT_EQ(orbit->topLight.Get()->intensity, RotateWithMouse::TOP_LIGHT_FASTEST);
    frontend::PlanarMirror* mirror = Show()->mirror.Get();
    EXPECT_FALSE(mirror->enabled());
    // The copy is still made at this quality and merely left inactive, so a non-null copy does not
    // mean that the mirror is on.
    ASSERT_NE(mirror->Copy(), nullptr);
    EXPECT_FALSE(mirror->Copy()->activeSelf());
    auto* platform = orbit->carPlatform.Get()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(platform->material()->shader(), engine::Shader::Find("Mobile/Diffuse"));
    EXPECT_FALSE(engine::RenderSettings::detailed);
}

TEST_F(ShowroomScene, TheOrbitCameraKeepsItsAnglesAndDistanceInRangeAndMeasuresTheFlick) {
    // Only whole turns are taken off, and the sign is kept: 200 stays 200 and is not folded to
    // -160.
    EXPECT_FLOAT_EQ(frontend::CarShow::WrapYaw(365.f), 5.f);
    EXPECT_FLOAT_EQ(frontend::CarShow::WrapYaw(-365.f), -5.f);
    EXPECT_FLOAT_EQ(frontend::CarShow::WrapYaw(200.f), 200.f);

    engine::GameObject* target = engine::GameObject::Create("Target");
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform().SetPosition({0.f, 0.f, -6.f});
    auto* cam = eye->AddComponent<frontend::CarShow>();
    cam->lookCar = &target->transform();
    // Start measures the first distance from the eye to lookCar, here 6, so the target and the
    // eye's position must be set before it. The distance limit below is relative to that value: 9
    // is cut to 6 + 1 = 7.
    cam->Start();
    EXPECT_FLOAT_EQ(cam->originDistance, 6.f);
    cam->y = 80.f;
    cam->distance = 9.f;
    cam->x = 370.f;
    cam->Place();
    EXPECT_FLOAT_EQ(cam->y, cam->Ymax) << "a pitch above the top is held there";
    EXPECT_FLOAT_EQ(cam->distance, 7.f) << "a metre from the first distance at most";
    EXPECT_FLOAT_EQ(cam->x, 10.f);
    EXPECT_NEAR(eye->transform().position().magnitude(), 7.f, 1e-4f);

    // The release speed is measured over the newest 0.2 s of the history only.
    const struct {
        float t, px;
    } points[] = {{0.0f, 0.f}, {0.05f, 100.f}, {0.3f, 200.f}, {0.35f, 260.f}, {0.4f, 300.f}};
    for (const auto& p : points) cam->AddHistory({p.px, 0.f}, p.t);
    // The newest sample is at 0.4 s, so those from 0.2 s on count: 100 pixels between 0.3 and 0.4
    // s, or 1000 a second. The whole history would give 300 / 0.4 = 750.
    EXPECT_NEAR(cam->ReleaseSpeed().x, (300.f - 200.f) / (0.4f - 0.3f), 1e-2f);
}

}  // namespace
