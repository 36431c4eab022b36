// The velocity model on the test oval: engine curve, top speed, brake, drift decay, nitro and the velocity writer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/AbstractDriver.h"
#include "race/car/ZorCar.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

class CarMotion : public CarFixture {
protected:
    // An opponent of 250 km/h and 3 s: 175.05 km/h and 3.75 s once compressed. Without a driver it runs straight
    // down the middle of the road at full throttle, never drifting.
    ZorCar* Runner() {
        BuildOval();
        ZorCar* car = Spawn(Vehicle("V07", 250.f, 3.f, false), 0);
        car->SetCarDriver(nullptr);
        return car;
    }
};

TEST_F(CarMotion, CompressedEngineNumbers) {
    ZorCar* car = Runner();
    EXPECT_NEAR(car->topSpeed, 175.05f, 1e-3f);
    EXPECT_NEAR(car->topSpeedMS, 48.625f, 1e-3f);
    EXPECT_NEAR(car->accelK, 2.88395f, 1e-4f);
    EXPECT_NEAR(car->accelMax, 24.0996f, 1e-3f);
    // Standing: 2 m/s²; just below and at 100 km/h the curve halves; 1 m/s² at top speed.
    struct Row {
        float kmh, expected;
    };
    for (const Row& r : {Row{0.f, 2.f}, Row{99.9f, 12.81f}, Row{100.f, 12.05f}, Row{175.05f, 1.f}}) {
        car->carSpeedKM = r.kmh;
        car->carSpeedM = r.kmh / 3.6f;
        EXPECT_NEAR(car->CalcEngineTorque(), r.expected, 0.01f) << r.kmh << " km/h";
    }
}

TEST_F(CarMotion, ReachesHundredInItsTimeAndLevelsOffAtTopSpeed) {
    ZorCar* car = Runner();
    const float start = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return car->carSpeedKM >= 100.f; }, 1000));
    const float t100 = engine::Time::time() - start;
    EXPECT_NEAR(t100, 3.75f, 3.75f * 0.05f);
    StepSeconds(40.f);
    EXPECT_NEAR(car->carSpeedKM, 175.05f, 175.05f * 0.01f);
    const float settled = car->carSpeedKM;
    StepSeconds(5.f);
    EXPECT_NEAR(car->carSpeedKM, settled, 175.05f * 0.01f);
    EXPECT_EQ(car->repositionCount, 0);
}

// The brake takes 0.1 m/s per step whatever the step length; while drifting only after the drift's first second
// and only above 20 m/s.
TEST_F(CarMotion, BrakePerStep) {
    ZorCar* car = Runner();
    struct Row {
        float step;
        bool drifting;
        float driftTime;  // before the step
        float speed;
        float expected;
    };
    const Row rows[] = {
        {0.01f, false, 0.f, 30.f, 29.9f}, {0.018f, false, 0.f, 30.f, 29.9f}, {0.01f, false, 0.f, 0.f, 0.f},
        {0.01f, true, 0.5f, 30.f, 30.f},  {0.01f, true, 1.5f, 30.f, 29.9f},  {0.018f, true, 1.5f, 20.f, 20.f},
    };
    for (const Row& r : rows) {
        engine::Time::SetFixedDeltaTime(r.step);
        car->carBrake = true;
        car->driftState = r.drifting;
        car->driftTime = r.driftTime;
        car->carNitro = false;
        car->addVelocity = r.speed;
        car->UpdateVelocity();
        EXPECT_NEAR(car->addVelocity, r.expected, 1e-4f) << r.step << " " << r.drifting << " " << r.speed;
    }
    // Per second that is 10 m/s² at 0.01 s steps and about 5.6 m/s² at 0.018 s.
    for (float step : {0.01f, 0.018f}) {
        engine::Time::SetFixedDeltaTime(step);
        car->driftState = false;
        car->addVelocity = 40.f;
        const int steps = static_cast<int>(std::lround(1.f / step));
        for (int i = 0; i < steps; ++i) car->UpdateVelocity();
        EXPECT_NEAR(40.f - car->addVelocity, 0.1f / step, 0.1f) << step;
    }
}

TEST_F(CarMotion, DriftAtSpeedBleedsInProportionToTheAngle) {
    ZorCar* car = Runner();
    car->carBrake = false;
    car->driftState = true;
    car->addVelocity = car->topSpeedMS * 0.8f;
    car->driftVelocityRotationAngles.y = -3.f;
    const float before = car->addVelocity;
    car->UpdateVelocity();
    EXPECT_NEAR(before - car->addVelocity, 0.01f * 3.f * car->driftDecay, 1e-5f);
}

TEST_F(CarMotion, NitroRaisesTheLimitAndItsOverSpeedMeltsAway) {
    ZorCar* car = Runner();
    car->carBrake = false;
    car->driftState = false;
    car->carNitro = true;
    car->nitroAccel = 5.f;
    car->topSpeedMSLimited = car->topSpeedMS + 5.f;
    car->addVelocity = car->topSpeedMS;
    for (int i = 0; i < 300; ++i) car->UpdateVelocity();
    EXPECT_NEAR(car->addVelocity, car->topSpeedMSLimited, 0.06f);
    car->carNitro = false;
    const float over = car->addVelocity;
    car->UpdateVelocity();
    // Above top speed the engine adds nothing; the excess falls at twice the speed ratio per second.
    EXPECT_NEAR(car->addVelocity, over - 0.01f * 2.f * over / car->topSpeedMS, 1e-4f);
    for (int i = 0; i < 500; ++i) car->UpdateVelocity();
    EXPECT_LT(car->addVelocity, car->topSpeedMS + 0.05f);
}

TEST_F(CarMotion, VelocityRatioScalesOnlyTheHorizontalPart) {
    ZorCar* car = Runner();
    car->SetVelocityRatio(0.9f);
    car->SetVelocity({10.f, 5.f, -20.f});
    const engine::Vector3 v = car->carRigidbody->velocity();
    EXPECT_NEAR(v.x, 9.f, 1e-5f);
    EXPECT_NEAR(v.y, -10.f, 1e-5f);
    EXPECT_NEAR(v.z, -18.f, 1e-5f);
}

TEST_F(CarMotion, CoolDownStopsTheCarDeadAndEndsItsDrift) {
    ZorCar* car = Runner();
    StepSeconds(2.f);
    car->StartDrift();
    car->SetVelocityRatio(0.5f);
    car->CoolDown();
    EXPECT_FALSE(car->IsDrift());
    EXPECT_EQ(car->addVelocity, 0.f);
    EXPECT_EQ(car->carSpeedKM, 0.f);
    EXPECT_EQ(car->VelocityRatio(), 1.f);
    EXPECT_EQ(car->BodyRotationAngle(), 0.f);
}

}  // namespace
