/*
 * Drives the nitro props frame by frame and reads the effects from a fake car, which logs the
 * orders it gets and holds the lap counters. On a Prop_Nitro, FireProp starts a burn and
 * UpdateStatus runs down first the burn and then the wait; it can fire again when both are at zero
 * and a bottle is left. The AI and drift variants are tested for what they do differently: a boost
 * that ends before the flame, and a charge that sets the length of the burn.
 */
#include "race/common/RandomProp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "race/common/RaceConst.h"

namespace {
// Records what the props ask of their car.
class FakeCar : public RandomPropCar {
public:
    // The id is part of the logged text, so one list shows both the order of the calls and which
    // nitro they were for: 1 for N2O_ID_PICK, 2 for N2O_ID_BUY, 4 for N2O_ID_DRIFT.
    void PowerNitro(int id) override { calls.push_back("power" + std::to_string(id)); }
    void FireNitro(int id) override { calls.push_back("fire" + std::to_string(id)); }
    void PowerOffNitro(int id) override { calls.push_back("powerOff" + std::to_string(id)); }
    void StopNitro(int id) override { calls.push_back("stop" + std::to_string(id)); }
    RaceRegister::LapInfo* CurrentLapInfo() override { return &lap; }

    std::vector<std::string> calls;
    RaceRegister::LapInfo lap;
};

// Frames of a quarter second (exact in binary, so the timers land on their marks) until `seconds` have passed.
void RunFrames(RandomProp& prop, float seconds) {
    const float dt = 0.25f;
    // A length between two marks is rounded up to a whole frame: 0.6 s would run three frames.
    for (float t = 0.f; t < seconds; t += dt) prop.UpdateStatus(dt);
}

TEST(RandomProp, FireIsRefusedWhenEmptyCoolingOrBurning) {
    struct Case {
        const char* name;
        int count;
        float cool;
        float burning;
    };
    const Case cases[] = {{"empty", 0, 0.f, 0.f}, {"cooling", 3, 2.f, 0.f}, {"burning", 3, 0.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCar car;
        Prop_Nitro prop(&car, c.count, 5.f, 0.f, 5.f, RaceConst::N2O_ID_BUY);
        // Setting the timers directly puts the prop in each state without a burn before it.
        prop.currentCoolTime = c.cool;
        prop.currentProgress = c.burning;
        EXPECT_FALSE(prop.CouldFire());
        prop.FireProp();
        EXPECT_EQ(prop.count, c.count);
        EXPECT_FLOAT_EQ(prop.currentProgress, c.burning);
        EXPECT_TRUE(car.calls.empty());
        EXPECT_EQ(car.lap.n2oFireCount, 0);
    }
}

TEST(RandomProp, AStockBurnCountsInTheLapAndEndsIntoTheCoolDown) {
    FakeCar car;
    Prop_Nitro prop(&car, 2, 5.f, 5.f, 5.f, RaceConst::N2O_ID_BUY);
    EXPECT_FALSE(prop.CouldFire());  // the first wait
    RunFrames(prop, 5.f);
    ASSERT_TRUE(prop.CouldFire());
    prop.FireProp();
    EXPECT_EQ(prop.count, 1);
    EXPECT_EQ(car.lap.n2oFireCount, 1);
    EXPECT_EQ(car.lap.n2oPickCount, 0);
    EXPECT_EQ(car.calls, (std::vector<std::string>{"power2", "fire2"}));
    EXPECT_FLOAT_EQ(prop.GetProgress(), 1.f);
    RunFrames(prop, 4.75f);
    EXPECT_TRUE(prop.IsBurning());
    // 19 frames have left 0.25 s of the 5 s burn; this one brings it to zero.
    prop.UpdateStatus(0.25f);
    EXPECT_FALSE(prop.IsBurning());
    EXPECT_EQ(car.calls.back(), "stop2");
    // The wait started counting in the same frame.
    EXPECT_FLOAT_EQ(prop.currentCoolTime, 4.75f);
    EXPECT_FALSE(prop.CouldFire());
}

// The id picks the lap counter: N2O_ID_PICK raises n2oPickCount, N2O_ID_BUY raises n2oFireCount.
TEST(RandomProp, ABottleCountsAsAPickUp) {
    FakeCar car;
    Prop_Nitro prop(&car, 0, 3.f, 0.f, 0.f, RaceConst::N2O_ID_PICK);
    prop.Refresh(1);
    prop.FireProp();
    EXPECT_EQ(car.lap.n2oPickCount, 1);
    EXPECT_EQ(car.lap.n2oFireCount, 0);
    prop.Refresh(1);
    prop.FireProp();  // a second bottle during the burn adds nothing
    EXPECT_EQ(car.lap.n2oPickCount, 1);
}

TEST(RandomProp, AFrameLongerThanTheRemainingBurnEndsItAtExactlyZero) {
    FakeCar car;
    Prop_Nitro prop(&car, 1, 3.f, 0.f, 0.f, RaceConst::N2O_ID_PICK);
    prop.FireProp();
    prop.UpdateStatus(2.9f);
    prop.UpdateStatus(0.5f);
    // 0.1 s was left, so plain subtraction would give -0.4; the burn is held at zero.
    EXPECT_EQ(prop.currentProgress, 0.f);
    EXPECT_EQ(car.calls.back(), "stop1");
}

TEST(RandomProp, RefreshAddAndNeedBuy) {
    FakeCar car;
    Prop_Nitro prop(&car, 4, 5.f, 0.f, 5.f, RaceConst::N2O_ID_BUY);
    // Refresh replaces the count and holds a negative one at zero.
    prop.Refresh(-1);
    EXPECT_EQ(prop.count, 0);
    EXPECT_TRUE(prop.NeedBuy());

    // Add during a burn only adds.
    prop.Refresh(1);
    prop.FireProp();
    prop.Add(3);
    EXPECT_EQ(prop.count, 3);
    EXPECT_FLOAT_EQ(prop.currentCoolTime, 0.f);

    // Add while idle draws a whole wait of 1 to 5 s; a longer wait is kept.
    Prop_Nitro idle(&car, 0, 5.f, 0.f, 5.f, RaceConst::N2O_ID_BUY);
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        idle.currentCoolTime = 0.f;
        idle.Add(1);
        EXPECT_GE(idle.currentCoolTime, 1.f);
        EXPECT_LE(idle.currentCoolTime, 5.f);
        // The cast drops any fraction, so this holds for whole seconds only.
        EXPECT_FLOAT_EQ(idle.currentCoolTime, static_cast<float>(static_cast<int>(idle.currentCoolTime)));
        // Above the longest draw, so whatever is drawn must lose against it.
        idle.currentCoolTime = 5.5f;
        idle.Add(1);
        EXPECT_FLOAT_EQ(idle.currentCoolTime, 5.5f);
    }
    EXPECT_FALSE(idle.NeedBuy());
}

TEST(RandomProp, ResetDuringABurnRunsTheEndActionAndWaitsTheFirstTime) {
    FakeCar car;
    Prop_Nitro prop(&car, 3, 5.f, 5.f, 5.f, RaceConst::N2O_ID_BUY);
    prop.currentCoolTime = 0.f;
    prop.FireProp();
    car.calls.clear();
    prop.Reset();
    // The boost goes off before the flame stops.
    EXPECT_EQ(car.calls, (std::vector<std::string>{"powerOff2", "stop2"}));
    EXPECT_FALSE(prop.IsBurning());
    EXPECT_FLOAT_EQ(prop.currentCoolTime, 5.f);
    car.calls.clear();
    prop.Reset();  // idle: nothing to end
    EXPECT_TRUE(car.calls.empty());
}

// Unlike Reset, this sends the car neither powerOff nor stop, so a caller that needs those has to
// send them itself.
TEST(RandomProp, InterruptedStopsTheBurnSilently) {
    FakeCar car;
    Prop_Nitro prop(&car, 3, 5.f, 0.f, 5.f, RaceConst::N2O_ID_BUY);
    prop.FireProp();
    car.calls.clear();
    prop.Interrupted();
    EXPECT_FALSE(prop.IsBurning());
    EXPECT_TRUE(car.calls.empty());
}

// The variant overrules the 5 s times passed in. powerOfftime counts flame left, not time since
// firing: 7 - 3 = 4 s of boost. At exactly 3 s left it is still on; the next frame, at 2.75 s,
// turns it off.
TEST(PropNitroAI, FlameSevenSecondsBoostFourWaitThree) {
    FakeCar car;
    Prop_NitroAI prop(&car, 10, 5.f, 5.f, 5.f, RaceConst::N2O_ID_BUY);
    EXPECT_FLOAT_EQ(prop.progressTime, 7.f);
    EXPECT_FLOAT_EQ(prop.coolTime, 3.f);
    EXPECT_FLOAT_EQ(prop.powerOfftime, 3.f);
    prop.currentCoolTime = 0.f;
    prop.FireProp();
    EXPECT_TRUE(prop.powerNitroActived);
    RunFrames(prop, 4.f);  // 3 s of flame left: the boost still on
    EXPECT_TRUE(prop.powerNitroActived);
    EXPECT_EQ(car.calls.back(), "fire2");
    RunFrames(prop, 0.25f);
    EXPECT_FALSE(prop.powerNitroActived);
    EXPECT_EQ(car.calls.back(), "powerOff2");  // the boost is off, the flame burns on
    EXPECT_TRUE(prop.IsBurning());
    RunFrames(prop, 2.75f);
    EXPECT_FALSE(prop.IsBurning());
    EXPECT_EQ(car.calls.back(), "stop2");
    EXPECT_FLOAT_EQ(prop.currentCoolTime, 2.75f);
}

// 125 units give 1.5 s, so a unit is worth 0.012 s. The surplus above 3 s is lost: -200 units take
// 2.4 s off the capped 3 s and leave 0.6 s. GetProgress is a share of 3 s, so 0.6 s reads as 0.2.
TEST(PropNitroDrift, TheChargeIsCappedAtThreeSecondsAndBurnsWhole) {
    FakeCar car;
    Prop_NitroDrift prop(&car, 1, 3.f, 0.f, 0.f, RaceConst::N2O_ID_DRIFT);
    EXPECT_FALSE(prop.CouldFire());
    EXPECT_FALSE(prop.NeedBuy());
    prop.RefreshProgressTime(125.f);
    EXPECT_FLOAT_EQ(prop.totalprogressTime, 1.5f);
    EXPECT_FLOAT_EQ(prop.GetProgress(), 0.5f);
    EXPECT_FALSE(prop.IsFull());
    prop.RefreshProgressTime(1000.f);
    EXPECT_FLOAT_EQ(prop.totalprogressTime, 3.f);
    EXPECT_TRUE(prop.IsFull());

    prop.RefreshProgressTime(-200.f);  // back to a 0.6 s charge, then fire it all
    EXPECT_NEAR(prop.totalprogressTime, 0.6f, 1e-5);
    prop.FireProp();
    EXPECT_TRUE(prop.IsBeUsed());
    EXPECT_EQ(car.calls, (std::vector<std::string>{"power4", "fire4"}));
    EXPECT_EQ(car.lap.n2oFireCount + car.lap.n2oPickCount, 0);  // drift nitro is not counted
    EXPECT_NEAR(prop.GetProgress(), 0.2f, 1e-5);
    // Two frames leave about 0.1 s; the third ends the burn.
    RunFrames(prop, 0.5f);
    EXPECT_TRUE(prop.IsBurning());
    RunFrames(prop, 0.25f);
    EXPECT_FALSE(prop.IsBurning());
    EXPECT_FLOAT_EQ(prop.totalprogressTime, 0.f);
    EXPECT_EQ(car.calls.back(), "stop4");
    EXPECT_FLOAT_EQ(prop.currentCoolTime, 0.f);  // no cool-down
}

TEST(PropNitroDrift, FiringWithoutChargeStartsNoBurnAndEndPropClearsIt) {
    FakeCar car;
    Prop_NitroDrift prop(&car, 1, 3.f, 0.f, 0.f, RaceConst::N2O_ID_DRIFT);
    prop.FireProp();
    EXPECT_FALSE(prop.IsBurning());
    prop.UpdateStatus(1.f);
    EXPECT_EQ(car.calls, (std::vector<std::string>{"power4", "fire4"}));  // never ended by the clock
    // With no burn to run down, the stop order comes from EndProp and not from UpdateStatus.
    prop.EndProp();
    EXPECT_EQ(car.calls.back(), "stop4");
    prop.RefreshProgressTime(100.f);
    prop.Reset();
    EXPECT_FLOAT_EQ(prop.totalprogressTime, 0.f);
}
}  // namespace
