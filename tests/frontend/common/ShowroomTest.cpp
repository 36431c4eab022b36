// The showroom's orbit control and its camera: pinch zoom inside its range, the drag band, the flick's slowing
// down, and the car screen's field of view divided by the screen ratios once whichever screen the scene opens on.
#include <cmath>

#include <gtest/gtest.h>

#include "catalogue/LevelInfoManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "frontend/common/CarScreen.h"
#include "frontend/common/CommonScene.h"
#include "profile/Constant.h"
#include "tests/frontend/common/CommonSceneFixture.h"

namespace {

using frontend::CarShowWidget;
using frontend::RotateWithMouse;

TEST(Showroom, OrbitPinchZoomsByTheFingerDistanceInsideTheRange) {
    // Fingers closing double the view, opening halve it; the range holds it.
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(200, 100, 40, 50, 60), 60.f) << "never beyond the widest";
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(100, 200, 60, 50, 60), 50.f) << "never below the narrowest";
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(200, 100, 20, 10, 60), 40.f);
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(100, 200, 110, 50, 120), 55.f);
    EXPECT_FLOAT_EQ(RotateWithMouse::PinchFieldOfView(-1, 100, 55, 50, 60), 55.f) << "no previous pinch frame";
}

TEST(Showroom, OrbitFlickIsClampedAndSlowsToAStop) {
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(50.f), 20.f - 20.f * 0.07f) << "a fast flick is held at 20 first";
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(-50.f), -(20.f - 20.f * 0.07f));
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(10.f), 9.3f);
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(0.5f), 0.5f * 0.97f) << "3 % below 1";
    EXPECT_FLOAT_EQ(RotateWithMouse::Inertia(0.0102f), 0.f) << "under 0.01 it stops";
    float v = 20.f;
    int frames = 0;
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
    EXPECT_FLOAT_EQ(orbit->posYMin, h / 9.f);
    struct Case {
        float y;
        bool turns;
    };
    for (const Case c : {Case{h * 0.5f, true}, Case{h * 0.05f, false}, Case{h * 0.95f, false}}) {
        orbit->StopView();
        Step();
        TouchDown(0, {900, c.y});
        Step();
        TouchMove(0, {700, c.y});
        Step();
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
        const float expected = CarShowWidget::CAMERA_VIEW_FIELD_OPERATE / Constant::ratioChanged;
        EXPECT_FLOAT_EQ(Show()->camera.Get()->fieldOfView, expected);
        EXPECT_FLOAT_EQ(Show()->carShow.Get()->maxView,
                        (CarShowWidget::CAMERA_VIEW_FIELD_OPERATE + 5.f) / Constant::ratioWidth);
        // The scene started a second time does the same, not a second division.
        Open(SceneConstant::Car);
        EXPECT_FLOAT_EQ(Show()->camera.Get()->fieldOfView, expected);
    }
    Constant::SetScreenRatios(1920, 1080);
}

}  // namespace
