// The chase camera's rig: the view switch, the nitro field of view, roll and pitch, and the chase direction.
#include "racepresentation/camera/ChaseRig.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using engine::Vector3;
using ringroad::racepresentation::camera::CarState;
using ringroad::racepresentation::camera::ChaseRig;

// Sixty of these frames make one second, the length of a smooth switch. Tests that wait for its
// end run 61 or 62 frames, so rounding in the sum cannot leave the blend a hair short.
constexpr float kFrame = 1.f / 60.f;

TEST(ChaseRig, RefusesTheViewInUseAndASecondSwitchDuringTheBlend) {
    ChaseRig rig;
    // A new rig starts in the third view, so asking for that view changes nothing and returns
    // false.
    EXPECT_FALSE(rig.SetView(true, true));
    EXPECT_TRUE(rig.IsThirdView());
    ASSERT_TRUE(rig.SetView(false, true));
    EXPECT_FALSE(rig.SetView(true, true));
    // The view reported is already the one being blended to, not the one being left.
    EXPECT_FALSE(rig.IsThirdView());
    for (int i = 0; i < 61; ++i) rig.StepFrame(kFrame, {});
    EXPECT_TRUE(rig.SetView(true, true));
}

TEST(ChaseRig, TheSwitchClockAloneHoldsASecondSwitchAsLongAsTheWholeFrameDoes) {
    // Unseen, the chase camera steps only the switch's clock: a switch must still be refused for the same frames.
    auto framesUntilFree = [](bool wholeFrame) {
        ChaseRig rig;
        EXPECT_TRUE(rig.SetView(false, true));
        int frames = 0;
        while (!rig.SetView(true, true) && frames < 100) {
            if (wholeFrame)
                rig.StepFrame(kFrame, {});
            else
                rig.StepSwitch(kFrame);
            ++frames;
        }
        EXPECT_TRUE(rig.IsThirdView());
        return frames;
    };
    const int seen = framesUntilFree(true);
    // Sixty steps of 1/60 s may add up to slightly less than a second, which costs one more frame.
    EXPECT_GE(seen, 60);
    EXPECT_LE(seen, 61);
    EXPECT_EQ(framesUntilFree(false), seen);
}

TEST(ChaseRig, ASmoothSwitchBlendsOverASecondAndAnImmediateOneJumps) {
    ChaseRig rig;
    // A rig that is never stepped, used only for its view point values.
    const ChaseRig rest;
    ASSERT_TRUE(rig.SetView(false, true));
    // At the start of the blend the rig still stands at the view point being left.
    EXPECT_FLOAT_EQ(rig.Distance(), rest.thirdViewPoint.distance);
    for (int i = 0; i < 30; ++i) rig.StepFrame(kFrame, {});
    // Thirty frames are half of the one-second blend, so the distance should be about half-way
    // between the two view points.
    const float mid = (rest.thirdViewPoint.distance + rest.ownerViewPoint.distance) / 2.f;
    EXPECT_NEAR(rig.Distance(), mid, 0.1f);
    for (int i = 0; i < 31; ++i) rig.StepFrame(kFrame, {});
    EXPECT_FLOAT_EQ(rig.Distance(), rest.ownerViewPoint.distance);

    ChaseRig jump;
    ASSERT_TRUE(jump.SetView(false, false));
    EXPECT_FLOAT_EQ(jump.Distance(), rest.ownerViewPoint.distance);
    EXPECT_FLOAT_EQ(jump.Height(), rest.ownerViewPoint.height);
    // An immediate switch starts no blend, so the next switch is accepted without a single frame
    // in between.
    EXPECT_TRUE(jump.SetView(true, false));
}

TEST(ChaseRig, TheCameraSwitchCyclesBetweenTheTwoViewPoints) {
    ChaseRig rig;
    bool third = rig.IsThirdView();
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(rig.SetView(!third, true));
        third = !third;
        EXPECT_EQ(rig.IsThirdView(), third);
        // Lets the blend run out; the next round's switch would be refused otherwise.
        for (int i = 0; i < 62; ++i) rig.StepFrame(kFrame, {});
    }
}

TEST(ChaseRig, NitroWidensTheFieldOfViewAndEasesItBack) {
    ChaseRig rig;
    CarState nitro;
    nitro.nitro = true;
    nitro.speedKm = 200.f;
    float seconds = 0.f;
    std::printf("chase camera  t(s)  nitro  fov(deg)  distance(m)  height(m)\n");
    // Captures by reference, so each row prints the rig and the time as they are at that moment.
    const auto row = [&](bool on) {
        std::printf("              %4.2f  %5s  %8.3f  %11.2f  %9.2f\n", seconds, on ? "on" : "off", rig.fieldOfView,
                    rig.Distance(), rig.Height());
    };
    // 40 frames are about 0.67 s of nitro, enough to bring the field of view close to its widest.
    for (int i = 0; i < 40; ++i, seconds += kFrame) {
        rig.StepFrame(kFrame, nitro);
        if (i % 8 == 0) row(true);
    }
    EXPECT_GT(rig.fieldOfView, 36.9f);
    EXPECT_LE(rig.fieldOfView, ChaseRig::kFieldOfViewMax);
    CarState off = nitro;
    off.nitro = false;
    // 70 frames are about 1.17 s, enough for it to ease nearly all the way back.
    for (int i = 0; i < 70; ++i, seconds += kFrame) {
        rig.StepFrame(kFrame, off);
        if (i % 10 == 0) row(false);
    }
    EXPECT_LT(rig.fieldOfView, 34.1f);
    EXPECT_GE(rig.fieldOfView, ChaseRig::kFieldOfViewMin);
}

TEST(ChaseRig, NitroEndingEarlyHoldsTheFieldOfViewUntilTheCurveFallsBelowIt) {
    ChaseRig rig;
    CarState s;
    s.nitro = true;
    for (int i = 0; i < 12; ++i) rig.StepFrame(kFrame, s);  // 0.2 s of nitro
    const float reached = rig.fieldOfView;
    // The value must lie strictly between the limits, or the hold checked below would prove
    // nothing.
    ASSERT_GT(reached, ChaseRig::kFieldOfViewMin);
    ASSERT_LT(reached, ChaseRig::kFieldOfViewMax);
    s.nitro = false;
    rig.StepFrame(kFrame, s);
    // The off curve starts at 37, above the reached value: nothing changes yet.
    EXPECT_FLOAT_EQ(rig.fieldOfView, reached);
    // After more than a second the falling curve has passed below the held value and takes the
    // field of view down with it.
    for (int i = 0; i < 70; ++i) rig.StepFrame(kFrame, s);
    EXPECT_LT(rig.fieldOfView, reached);
}

TEST(ChaseRig, RollFollowsTheSteeringOnlyAboveTenKilometresAnHour) {
    ChaseRig rig;
    CarState s;
    s.speedKm = 80.f;
    s.steer = 1.f;
    for (int i = 0; i < 30; ++i) rig.StepFrame(kFrame, s);
    EXPECT_LT(rig.roll, -0.9f);
    // Exactly 10 km/h does not count as above ten, and the roll drops to 0 within one frame
    // instead of easing out.
    s.speedKm = 10.f;
    rig.StepFrame(kFrame, s);
    EXPECT_EQ(rig.roll, 0.f);
}

TEST(ChaseRig, BrakingPitchesTheCameraUpToAboutThreeDegreesAndBack) {
    ChaseRig rig;
    CarState s;
    s.brake = true;
    for (int i = 0; i < 120; ++i) rig.StepFrame(kFrame, s);
    // Two seconds of braking are enough to reach the full pitch; the tolerance is 4 / 60, about
    // 0.067 degrees.
    EXPECT_NEAR(rig.pitch, 3.f, 4.f * kFrame);
    s.brake = false;
    for (int i = 0; i < 120; ++i) rig.StepFrame(kFrame, s);
    EXPECT_NEAR(rig.pitch, 0.f, 4.f * kFrame);
}

TEST(ChaseRig, AShortDriftOnlySpeedsUpTheChaseDirection) {
    const ChaseRig rig;
    // The direction starts along z and the heading lies along x, so the x of each result shows how
    // far it has turned: 0 is not at all, 1 is all the way.
    const Vector3 behind{0.f, 0.f, 1.f};
    const Vector3 heading{1.f, 0.f, 0.f};
    CarState plain;
    CarState shortDrift;
    shortDrift.drifting = true;
    shortDrift.driftTime = 0.05f;
    CarState longDrift = shortDrift;
    longDrift.driftTime = 0.5f;
    const float step = 0.01f;
    // The rig is const and the direction is returned, so the three calls start from the same state
    // and can be compared.
    const float plainTurn = rig.StepChaseDirection(behind, heading, plain, step).x;
    const float shortTurn = rig.StepChaseDirection(behind, heading, shortDrift, step).x;
    EXPECT_GT(shortTurn, plainTurn);
    EXPECT_LT(shortTurn, 1.f);
    // After half a second of drifting the direction takes the heading at once, even in a step of
    // only 0.01 s.
    const Vector3 locked = rig.StepChaseDirection(behind, heading, longDrift, step);
    EXPECT_FLOAT_EQ(locked.x, 1.f);
    EXPECT_FLOAT_EQ(locked.z, 0.f);
}

TEST(ChaseRig, TheDriftYawSmoothingTakesTheShortWayAround) {
    // -170 degrees is the same as 190, so the short way from 170 is 20 degrees up and the long way
    // 340 down. The result may pass 180 without being wrapped.
    const float a = ChaseRig::DampedAngleStep(170.f, -170.f, 0.05f, 1.f / 60.f);
    EXPECT_GT(a, 170.f);
    EXPECT_LT(a, 190.f);
}

}  // namespace
