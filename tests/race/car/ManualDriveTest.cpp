// The player's car without a driver: the manual branch's turning rules, its refusal to turn further away from the
// track direction, and the drift velocity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/car/ZorCar_Hero.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class ManualDrive : public CarFixture {
protected:
    // The player's car of 250 km/h and 3 s (175.05 km/h, 44.9 degrees a second of turn above 10 m/s).
    ZorCar* Player() {
        BuildOval();
        ZorCar* car = Spawn(Vehicle("V08", 250.f, 3.f, true), 0);
        car->SetCarDriver(nullptr);
        return car;
    }
    // Heading against the track direction, degrees, positive to the right.
    static float Off(ZorCar& car) {
        const Vector3 F = car.wayKnow->posInfo.directionForward;
        const Vector3 f = car.carTransform->forward();
        float a = Vector3::Angle(Vector3(F.x, 0.f, F.z), Vector3(f.x, 0.f, f.z));
        return Vector3::Cross(F, f).y < 0.f ? -a : a;
    }
};

TEST_F(ManualDrive, TurnRateAboveTenMetresASecond) {
    ZorCar* car = Player();
    EXPECT_NEAR(car->angleTurnSpeed, 0.78339f, 1e-4f);
    // With one physics step a frame the turn is the car's rate per second of frames.
    SetSteps(0.02f, 0.02f);
    StepUntil([&] { return car->addVelocity > 20.f; }, 500);
    car->Steer(1.f);
    const float before = car->carTransform->eulerAngles().y;
    Step(25);  // half a second
    float turned = car->carTransform->eulerAngles().y - before;
    if (turned < 0.f) turned += 360.f;
    EXPECT_NEAR(turned, 44.885f * 0.5f, 0.5f);
}

TEST_F(ManualDrive, TurnPerStepFollowsTheSmoothedFrameTime) {
    ZorCar* car = Player();
    Step(10);
    car->addVelocity = 20.f;
    car->Steer(-1.f);
    struct Row {
        float frame;
    };
    for (const Row& r : {Row{0.02f}, Row{0.04f}}) {
        SetSteps(0.01f, r.frame);
        Step(40);  // let the smoothed frame time settle
        const float smooth = engine::Time::smoothDeltaTime();
        const Quaternion q0 = car->carTransform->rotation();
        car->ApplyAction1();
        EXPECT_NEAR(Quaternion::Angle(q0, car->carTransform->rotation()), 0.78339f * 57.29578f * smooth, 0.01f)
            << r.frame;
        car->carTransform->SetRotation(Quaternion::LookRotation(car->wayKnow->posInfo.directionForward));
    }
}

// More than about 45.6 degrees off the track direction the car turns no further away and writes no velocity;
// steering back is always allowed.
TEST_F(ManualDrive, RefusesToTurnFurtherBeyondTheAngleLimit) {
    ZorCar* car = Player();
    Step(5);
    car->addVelocity = 20.f;
    car->carBrake = false;
    const Vector3 F = car->wayKnow->posInfo.directionForward;
    struct Row {
        float off;  // degrees right of the track
        float steer;
        bool turns;
    };
    for (const Row& r : {Row{50.f, 1.f, false}, Row{50.f, -1.f, true}, Row{-50.f, -1.f, false}, Row{-50.f, 1.f, true},
                         Row{40.f, 1.f, true}}) {
        car->carTransform->SetRotation(Quaternion::AngleAxis(r.off, Vector3::up()) * Quaternion::LookRotation(F));
        car->carRigidbody->SetVelocity(Vector3(1.f, 2.f, 3.f));
        car->Steer(r.steer);
        const float before = Off(*car);
        car->ApplyAction1();
        const float after = Off(*car);
        if (r.turns) {
            EXPECT_GT(std::fabs(after - before), 0.1f) << r.off << " " << r.steer;
            EXPECT_NE(car->carRigidbody->velocity().x, 1.f);
        } else {
            EXPECT_FLOAT_EQ(after, before) << r.off << " " << r.steer;
            EXPECT_EQ(car->carRigidbody->velocity(), Vector3(1.f, 2.f, 3.f));
        }
    }
}

TEST_F(ManualDrive, LowSpeedTurningRule) {
    ZorCar* car = Player();
    Step(5);
    car->Steer(1.f);
    const Vector3 F = car->wayKnow->posInfo.directionForward;
    struct Row {
        float addVelocity;
        float forward;  // measured forward speed, m/s
        bool turns;
    };
    // At a standstill nothing turns; at exactly 10 m/s the low-speed rule applies (its own turn, not the fast one).
    for (const Row& r : {Row{0.f, 0.f, false}, Row{10.f, 10.f, true}, Row{10.5f, 10.f, true}}) {
        car->carTransform->SetRotation(Quaternion::LookRotation(F));
        car->addVelocity = r.addVelocity;
        car->relativeVelocity = Vector3(0.f, 0.f, r.forward);
        car->carSpeedKM = r.forward * 3.6f;
        car->carBrake = true;  // keep addVelocity where it is (less 0.1)
        const Quaternion q0 = car->carTransform->rotation();
        car->ApplyAction1();
        const float turned = Quaternion::Angle(q0, car->carTransform->rotation());
        if (!r.turns) {
            EXPECT_EQ(turned, 0.f);
            continue;
        }
        const float frame = engine::Time::smoothDeltaTime();
        const float fast = car->angleTurnSpeed * 57.29578f * frame;
        if (r.addVelocity - 0.1f > 10.f) {
            EXPECT_NEAR(turned, fast, 1e-3f);
        } else {
            const float turn = car->EvaluateSpeedToTurn(r.forward * 3.6f);
            const float radius = 3.f / std::sin(60.f * 0.017453292f);
            const float w = std::min(r.forward / radius, 0.14f * turn);
            EXPECT_NEAR(turned, w * 57.29578f * frame, 1e-3f);
        }
    }
}

TEST_F(ManualDrive, DriftVelocityFollowsTheExcessOverTheSectionAngle) {
    ZorCar* car = Player();
    Step(5);
    car->StartDrift();
    const Vector3 F = car->wayKnow->posInfo.directionForward;
    const float D = static_cast<float>(car->wayKnow->CurrentSectionDriftAngle());
    car->carBrake = false;
    struct Row {
        float excess;
        float kmh;
        float expectedYaw;
    };
    // At half the top speed, 10 degrees beyond the section's angle turn the velocity by 2.4 degrees. With no
    // measured speed the factor divides by 1 km/h instead of 0.
    for (const Row& r : {Row{0.f, 87.525f, 0.f}, Row{10.f, 87.525f, 2.4f}, Row{10.f, 0.f, 10.f * 0.12f * 175.05f}}) {
        car->SetBodyRotationAngle(D + r.excess);
        car->carSpeedKM = r.kmh;
        car->addVelocity = 30.f;
        car->ApplyAction1();
        EXPECT_NEAR(car->driftVelocityRotationAngles.y, r.expectedYaw, 1e-3f) << r.excess << " " << r.kmh;
        const Vector3 v = car->carRigidbody->velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
        const float yaw = Vector3::SignedAngle(F, Vector3(v.x, 0.f, v.z), Vector3::up());
        EXPECT_NEAR(std::fmod(yaw - r.expectedYaw + 540.f, 360.f) - 180.f, 0.f, 0.05f);
    }
}

}  // namespace
