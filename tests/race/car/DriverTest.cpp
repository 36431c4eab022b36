// The drivers' state machines: touch drifts with scripted keys at both physics step lengths, the tilt thresholds,
// switching drivers in the middle of a drift, and the auto-pilot's drift fall and swerves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "race/car/DriverAuto.h"
#include "race/car/DriverPlayer.h"
#include "race/car/ZorCar_Hero.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

class Drivers : public CarFixture {
protected:
    // The player's car standing on the oval; the drivers are run by hand (the car is paused, so only the test
    // calls them) with the speed the test sets.
    ZorCar* Player() {
        BuildOval();
        ZorCar* car = Spawn(Vehicle("V10", 250.f, 3.f, true), 0);
        Step(2);
        car->OnPauseGame();
        return car;
    }
    // One physics step of the drift clock and the driver; a frame every `stepsPerFrame` steps.
    static void Run(ZorCar& car, float seconds, float step, int stepsPerFrame) {
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) {
            if (i % stepsPerFrame == 0) car.CarDriver()->Update();
            car.carSpeedKM = 150.f;
            car.driftTime += step;
            car.CarDriver()->FixedUpdate();
        }
    }

    struct Trace {
        std::vector<float> angles;  // every 0.18 s
        float peak = 0.f;
        float stoppedAt = -1.f;  // seconds after the key was let go
    };
    // Brake and the right key held for `hold` seconds from 150 km/h, then both released.
    Trace TouchDrift(float step, float hold) {
        SetSteps(step, step * 2.f);
        ZorCar* car = Player();
        ScriptedInput input;
        car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
        car->carSpeedKM = 150.f;
        input.brake = true;
        input.pressed = 1;
        input.steer = 1.f;
        Trace t;
        const float sample = 0.18f;
        for (float time = 0.f; time < hold - 1e-4f; time += sample) {
            Run(*car, sample, step, 2);
            t.angles.push_back(car->BodyRotationAngle());
            t.peak = std::max(t.peak, car->BodyRotationAngle());
        }
        input.brake = false;
        input.pressed = 0;
        input.steer = 0.f;
        for (float time = 0.f; time < 3.f; time += step) {
            Run(*car, step, step, 1);
            if (!car->IsDrift()) {
                t.stoppedAt = time + step;
                break;
            }
        }
        return t;
    }
};

// A fresh drift with the key held overshoots to 60 degrees, falls back below 40, rises to 40 and holds; let go it
// falls at 50 degrees a second to 10 and unwinds to 0 in 0.4 s. The same per second at both step lengths.
TEST_F(Drivers, TouchDriftIsTheSameAtBothStepLengths) {
    const Trace fine = TouchDrift(0.01f, 2.52f);
    const Trace coarse = TouchDrift(0.018f, 2.52f);
    for (const Trace* t : {&fine, &coarse}) {
        EXPECT_NEAR(t->peak, 60.f, 1.f);
        EXPECT_NEAR(t->angles.back(), 40.f, 3.f);
        float lowest = 90.f;
        for (std::size_t i = 3; i < t->angles.size(); ++i) lowest = std::min(lowest, t->angles[i]);
        EXPECT_LT(lowest, 40.f);
        EXPECT_GT(lowest, 30.f);
        // 40 -> 10 at 50 degrees a second (after the 0.1 s ramp), then 0.4 s of unwinding.
        EXPECT_NEAR(t->stoppedAt, 0.05f + 30.f / 50.f + 0.4f, 0.1f);
    }
    ASSERT_EQ(fine.angles.size(), coarse.angles.size());
    for (std::size_t i = 0; i < fine.angles.size(); ++i)
        EXPECT_NEAR(fine.angles[i], coarse.angles[i], 4.f) << "at " << 0.18f * static_cast<float>(i + 1) << " s";
    EXPECT_NEAR(fine.stoppedAt, coarse.stoppedAt, 0.05f);
}

TEST_F(Drivers, TouchDriftNeedsSpeedBrakeAndAKey) {
    ZorCar* car = Player();
    ScriptedInput input;
    car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
    struct Row {
        bool brake;
        int pressed;
        float kmh;
        bool drifts;
    };
    for (const Row& r : {Row{true, 1, 75.f, true}, Row{true, -1, 120.f, true}, Row{true, 1, 74.9f, false},
                         Row{false, 1, 150.f, false}, Row{true, 0, 150.f, false}}) {
        car->StopDrift();
        car->CarDriver()->Reset();
        input.brake = r.brake;
        input.pressed = r.pressed;
        input.steer = static_cast<float>(r.pressed);
        car->carSpeedKM = r.kmh;
        car->CarDriver()->Update();
        EXPECT_EQ(car->IsDrift(), r.drifts) << r.brake << " " << r.pressed << " " << r.kmh;
    }
}

// The tilt driver's thresholds: 75 km/h and a steer beyond 0.3 to start; 12 degrees and a steer below 0.3 to stop;
// a counter-steer of 0.9 or more swings into a new drift, a weaker one stops the drift.
TEST_F(Drivers, TiltThresholds) {
    ZorCar* car = Player();
    ScriptedInput input;
    car->SetDriver(RaceConst::DriverMode::SensorMode, &input);
    AbstractDriver& d = *car->CarDriver();
    struct Row {
        int state;
        bool brake;
        float steer;  // the car's steer
        float kmh;
        float angle;
        float st;  // the debounced steer Check gets
        int expected;
    };
    using S = AbstractDriver;
    const Row rows[] = {
        {S::LF, true, 0.31f, 75.f, 0.f, 0.f, S::DI},    {S::LF, true, -0.5f, 90.f, 0.f, 0.f, S::DI},
        {S::LF, true, 0.3f, 90.f, 0.f, 0.f, S::LF},     {S::LF, true, 0.9f, 74.f, 0.f, 0.f, S::LF},
        {S::LF, false, 1.f, 150.f, 0.f, 0.f, S::LF},    {S::DI, true, 0.1f, 150.f, 11.f, 0.29f, S::DS},
        {S::DI, true, 0.1f, 150.f, 12.f, 0.29f, S::DI}, {S::DI, true, 0.3f, 150.f, 5.f, 0.3f, S::DI},
        {S::DD, true, 0.f, 150.f, 30.f, -0.95f, S::DI}, {S::DD, true, 0.f, 150.f, 30.f, -0.5f, S::DS},
        {S::DD, true, 0.f, 150.f, -30.f, -0.5f, S::DD}, {S::DH, true, 0.f, 150.f, 11.f, 0.5f, S::DS},
        {S::DH, true, 0.f, 150.f, -30.f, 0.9f, S::DI},  {S::DH, true, 0.f, 150.f, -30.f, 0.89f, S::DS},
        {S::DH, true, 0.f, 150.f, 30.f, 0.5f, S::DH},
    };
    for (const Row& r : rows) {
        car->StartDrift();
        d.Switch2State(r.state);
        car->carBrake = r.brake;
        car->Steer(r.steer);
        car->carSpeedKM = r.kmh;
        car->SetBodyRotationAngle(r.angle);
        d.currentStateHolder->Check(r.st);
        EXPECT_EQ(d.currentStateIndex, r.expected)
            << r.state << " " << r.steer << " " << r.kmh << " " << r.angle << " " << r.st;
    }
}

TEST_F(Drivers, TiltSteerIsDebounced) {
    ZorCar* car = Player();
    ScriptedInput input;
    car->SetDriver(RaceConst::DriverMode::SensorMode, &input);
    auto& d = static_cast<DriverSensor&>(*car->CarDriver());
    input.steer = 0.5f;
    d.Update();
    EXPECT_EQ(d.steerTarget, 0.f);
    // Held within 0.1 of itself for more than 0.1 s of frames (0.02 s each) it becomes the target.
    for (int i = 0; i < 5; ++i) {
        input.steer = 0.5f + 0.01f * static_cast<float>(i % 2);
        d.Update();
    }
    EXPECT_EQ(d.steerTarget, 0.f);
    d.Update();
    EXPECT_FLOAT_EQ(d.steerTarget, 0.5f);
}

TEST_F(Drivers, ADriverMadeInADriftTakesItOver) {
    ZorCar* car = Player();
    ScriptedInput input;
    car->carSpeedKM = 150.f;
    car->StartDrift();
    car->SetDriver(RaceConst::DriverMode::SensorMode, &input);
    EXPECT_EQ(car->CarDriver()->currentStateIndex, AbstractDriver::DI);
    car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
    EXPECT_EQ(car->CarDriver()->currentStateIndex, AbstractDriver::DD);
    EXPECT_TRUE(car->IsDrift());
    // Asking for the kind already installed keeps that driver.
    AbstractDriver* touch = car->CarDriver();
    car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
    EXPECT_EQ(car->CarDriver(), touch);
}

// With no distance left in the arc the fall ends at its first check (a ratio of infinity would make the drift
// angle NaN and keep the car in the fall for ever).
TEST_F(Drivers, AutoPilotFallWithNoDistanceLeftStopsAtOnce) {
    ZorCar* car = Player();
    car->SetDriver(RaceConst::DriverMode::AutoMode, nullptr);
    AbstractDriver& d = *car->CarDriver();
    ZorRaceWayAwareness& t = *car->wayKnow;
    ZorSection* arc = t.current;
    while (arc->driftAngle == 0) arc = arc->Next();
    t.current = arc;
    t.posInfo.distance = arc->length;
    car->StartDrift();
    car->SetBodyRotationAngle(30.f);
    d.Switch2State(AbstractDriver::DD);
    d.currentStateHolder->Check(0.f);
    EXPECT_EQ(d.currentStateIndex, AbstractDriver::DS);
    d.currentStateHolder->Update(0.f);
    EXPECT_NEAR(car->BodyRotationAngle(), 21.f, 1e-4f);
}

TEST_F(Drivers, AutoPilotSwervesOnlyWhileFollowingTheLane) {
    BuildOval();
    ZorCar* a = Spawn(Vehicle("V02", 200.f, 4.f, false), 0);
    ZorCar* b = Spawn(Vehicle("V02", 200.f, 4.f, false), 1);
    Step(2);
    auto& pilot = static_cast<DriverAuto&>(*a->CarDriver());
    pilot.Switch2State(AbstractDriver::DI, 20.f);
    pilot.HitCar(*b);
    EXPECT_EQ(pilot.currentStateIndex, AbstractDriver::DI);
    pilot.Switch2State(AbstractDriver::LF);
    pilot.HitCar(*b);
    EXPECT_EQ(pilot.currentStateIndex, AbstractDriver::LT);
    auto& lt = static_cast<AutoStateLT&>(*pilot.currentStateHolder);
    const float gap = b->wayKnow->posInfo.left - a->wayKnow->posInfo.left;
    EXPECT_NEAR(lt.turnSpeed, std::clamp(2.f * 2.f * gap / 0.5f, -20.f, 20.f), 1e-3f);
    EXPECT_NEAR(lt.timeINC, 0.4f, 1e-5f);
}

}  // namespace
