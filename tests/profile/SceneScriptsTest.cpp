/*
 * Tests small scene behaviours against a simulated clock: the easing curves and the mover that
 * uses them, a spinner, the position adapter for wide screens, and the switch that enables tilt
 * control. The curves are called directly as plain functions. The components are attached to a
 * fresh object, stepped frame by frame and judged by where the object ends up. Sensor readings are
 * fed in by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "profile/AdapterAloneScript.h"
#include "profile/EasingDemo.h"
#include "profile/Waiting.h"

namespace {

TEST(EasingCurves, StartAndEndWhereTheyShould) {
    // The curves take the elapsed time, start value, change and duration, so at the end they must
    // give 2 + 10 = 12, not 10.
    const float b = 2.f, c = 10.f, d = 4.f;
    const struct {
        const char* name;
        EasingDemo::EasingFunction f;
    } curves[] = {
        {"Linear", EasingDemo::Linear},
        {"OutCubic", EasingDemo::OutCubic},
        {"Bounce", EasingDemo::Bounce},
        {"Elastic", EasingDemo::Elastic},
        {"OutBackCubic", EasingDemo::OutBackCubic},
        {"ExpoEaseIn", EasingDemo::ExpoEaseIn},
    };
    for (const auto& curve : curves) {
        EXPECT_NEAR(curve.f(0.f, b, c, d), b, 1e-2f) << curve.name;
        EXPECT_NEAR(curve.f(d, b, c, d), b + c, 1e-4f) << curve.name;
    }
    // The tolerance above is too wide for this: 2^-10 of the change is 10 / 1024, about 0.0098,
    // and would pass as near enough.
    EXPECT_EQ(EasingDemo::ExpoEaseIn(0.f, b, c, d), b);  // exactly, not 2^-10 of the way
    // A quarter of the time gives a quarter of the change: 2 + 10 / 4 = 4.5.
    EXPECT_FLOAT_EQ(EasingDemo::Linear(1.f, b, c, d), 4.5f);
    // Halfway through, 0.75 + 7.5625 * (0.5 - 1.5 / 2.75)^2 = 0.75 + 0.015625.
    EXPECT_NEAR(EasingDemo::Bounce(2.f, 0.f, 1.f, d), 0.765625f, 1e-6f);    // second arc
    EXPECT_NEAR(EasingDemo::OutBackCubic(2.f, 0.f, 1.f, d), 1.25f, 1e-6f);  // overshoots
    EXPECT_FALSE(EasingDemo::Curve(static_cast<EasingOption>(6)));
}

class SceneScriptsTest : public HeadlessEngineTest {};

TEST_F(SceneScriptsTest, EasingMovesOnlyInsideItsWindowAndStopsShort) {
    auto* object = engine::GameObject::Create("Mover");
    auto* ease = object->AddComponent<EasingDemo>();
    ease->destination = engine::Vector3(10.f, 0.f, 0.f);
    ease->delay = 0.5f;
    ease->duration = 1.f;
    float lastInside = 0.f;
    bool moved = false, after = false;
    // At 0.1 s a frame this covers about 2.5 s, enough to pass through the wait, the move and the
    // time after it.
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        const float x = object->transform().position().x;
        // The branches follow the component's own clock, not the frame number, so rounding in the
        // summed time cannot put a frame on the wrong side of a limit.
        if (ease->elapsed <= 0.5f) {
            EXPECT_EQ(x, 0.f) << ease->elapsed;
        } else if (ease->elapsed < 1.5f) {
            // At 0.8 s elapsed, for example, 0.3 s of the move is done and x is 3.
            EXPECT_NEAR(x, 10.f * (ease->elapsed - 0.5f), 1e-3f) << ease->elapsed;
            lastInside = x;
            moved = true;
        } else {
            EXPECT_EQ(x, lastInside) << ease->elapsed;  // the last frame inside, never the destination
            after = true;
        }
    }
    // Guards against a run that never reached one of the branches and so checked nothing there.
    EXPECT_TRUE(moved && after);
    EXPECT_LT(lastInside, 10.f);
}

TEST_F(SceneScriptsTest, EasingWithNoDurationNeverMoves) {
    auto* object = engine::GameObject::Create("Mover");
    auto* ease = object->AddComponent<EasingDemo>();
    ease->destination = engine::Vector3(10.f, 5.f, 0.f);
    // The window has no length, so no frame can fall inside it, and ten steps leave the object at
    // its start.
    ease->duration = 0.f;
    Step(10);
    EXPECT_EQ(object->transform().position(), engine::Vector3(0.f, 0.f, 0.f));
}

TEST_F(SceneScriptsTest, TheSpinnerTurnsOnceInSixSeconds) {
    auto* object = engine::GameObject::Create("Spinner");
    object->AddComponent<Waiting>();
    Step(1);  // started, maybe already turned a little
    const float z0 = object->transform().localEulerAngles().z;
    Step(15);  // 1.5 s at 0.1 s a frame
    // Adding 360 before the remainder keeps the difference positive when the angle has wrapped. A
    // quarter of six seconds is 90 degrees; a turn in the other direction would read 270.
    EXPECT_NEAR(std::fmod(object->transform().localEulerAngles().z - z0 + 360.f, 360.f), 90.f, 0.5f);
    Step(45);  // 6 s in all
    const float turned = std::fmod(object->transform().localEulerAngles().z - z0 + 360.f, 360.f);
    // After a full turn rounding may land just above 0 or just below 360, so both ends are
    // accepted.
    EXPECT_TRUE(turned < 0.5f || turned > 359.5f) << turned;
}

TEST_F(SceneScriptsTest, PositionsFollowTheScreenRatios) {
    Constant::SetScreenRatios(2560, 1080);
    auto* object = engine::GameObject::Create("Badge");
    object->transform().SetLocalPosition(engine::Vector3(100.f, 200.f, 5.f));
    object->AddComponent<AdapterAloneScript>();
    Step(2);
    // Only y is scaled: 200 * 0.75 = 150, where 0.75 is 1080 / 2560 divided by 9 / 16.
    EXPECT_EQ(object->transform().localPosition(), engine::Vector3(100.f, 150.f, 5.f));
}

}  // namespace

namespace {

class GravitySensorTest : public HeadlessEngineTest {};

TEST_F(GravitySensorTest, TheFirstNonZeroReadingEnablesTiltForTheRun) {
    GameSettings::LoadData();
    GameSettings::SetControlWay(0);
    Step();
    GameSettings::CheckGravitySensor();  // a desktop: no sensor, all zero
    EXPECT_FALSE(GameSettings::GravitySensorEnable());

    SetAcceleration(engine::Vector3(0.f, -1.f, 0.f));
    // A frame is stepped between setting a reading and checking it.
    Step();
    GameSettings::CheckGravitySensor();
    EXPECT_TRUE(GameSettings::GravitySensorEnable());
    EXPECT_EQ(GameSettings::ControlWay(), 0);  // tilt stays tilt now

    // Back to zero on purpose: a device lying still in this way must not lose tilt once a sensor
    // has been seen.
    SetAcceleration(engine::Vector3(0.f, 0.f, 0.f));
    Step();
    GameSettings::CheckGravitySensor();
    EXPECT_TRUE(GameSettings::GravitySensorEnable());  // nothing clears it again
}

}  // namespace
