// The race car and the player's car: the reset after 4 s off the road, nitro bottles, bought and drift nitro,
// wall scrapes and car contacts, the standings comparator, and a race start with a missing car model.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/TrailRenderer.h"
#include "race/car/CarSpawn.h"
#include "race/car/ZorCar_AI.h"
#include "race/car/ZorCar_Hero.h"
#include "race/common/RaceRegister.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using HeroEvent = StrategyManager::HeroEvent;

// Opponent defaults to grid slot 0 and Player to slot 1, so a test can spawn one of each without
// putting them on the same spot.
class RaceCar : public CarFixture {
protected:
    ZorCar* Opponent(int slot = 0) { return Spawn(Vehicle("V06", 250.f, 3.f, false), slot); }
    ZorCar_Hero* Player(int slot = 1) {
        // The cast gives null unless Spawn built a ZorCar_Hero. The last Vehicle argument is true
        // for the player's car and false for opponents, and host.hero has to be set here before a
        // test looks at the host's events.
        auto* car = dynamic_cast<ZorCar_Hero*>(Spawn(Vehicle("V12", 250.f, 3.f, true), slot));
        host.hero = car;
        return car;
    }
    // The sphere is a trigger, so a car drives through it and is not pushed back as it would be by
    // a solid collider.
    GameObject* Bottle(const Vector3& at) {
        GameObject* b = GameObject::Create("0");
        b->layer = RaceConst::LAYER_PROP;
        auto* s = b->AddComponent<engine::SphereCollider>();
        s->SetRadius(1.5f);
        s->SetIsTrigger(true);
        b->transform().SetPosition(at);
        return b;
    }
    // `ahead` metres in front of the car (on the grid's straight).
    Vector3 Ahead(ZorCar& car, float ahead) {
        // Follows the road direction at the car's current position, not the car's own heading. The
        // offset is a straight line, so the point leaves the road if `ahead` reaches past a bend.
        return car.carTransform->position() + car.wayKnow->posInfo.directionForward * ahead + Vector3(0.f, 0.6f, 0.f);
    }
};

TEST_F(RaceCar, StuckWithAWheelOffTheRoadIsPutBackAfterFourSeconds) {
    BuildOval();
    ZorCar* car = Opponent();
    // A car without a driver gets no steering but still drives forward, which keeps the run
    // repeatable. The bottle test relies on the same thing to reach its bottles.
    car->SetCarDriver(nullptr);
    StepSeconds(3.f);
    ZorSection* section = car->wayKnow->current;
    // Lift one wheel's ray out of reach: three wheels stay on the road.
    car->wheels[ZorB1::INDEX_WheelRR].spcollider->transform().SetLocalPosition(
        car->wheels[ZorB1::INDEX_WheelRR].spcollider->transform().localPosition() + Vector3(0.f, 3.f, 0.f));
    // The drift is started only so that the reset has one to end; IsDrift is checked again after
    // the loop.
    car->StartDrift();
    float stuck = 0.f;
    // The 6 s limit makes a car that is never put back fail the checks below and not hang the
    // test.
    while (car->repositionCount == 0 && stuck < 6.f) {
        Step();
        stuck += FrameDelta();
        // The step that does the reset is left out, because the car may already stand on all its
        // wheels again. Before that, one lifted wheel is enough to make the whole car count as not
        // grounded.
        if (car->repositionCount == 0) {
            EXPECT_FALSE(car->isGrounded);
        }
    }
    EXPECT_EQ(car->repositionCount, 1);
    EXPECT_GT(stuck, 4.f);
    // Time is counted in whole frames, so the reset may show up to two frames after the 4 s mark
    // but no later.
    EXPECT_LT(stuck, 4.f + 2.5f * FrameDelta());
    EXPECT_FALSE(car->IsDrift());
    EXPECT_EQ(car->addVelocity, 0.f);
    EXPECT_EQ(car->flyTime, 0.f);
    // On the start of the section it was in (or the one it had reached), mid-road, facing the race direction.
    engine::Transform* p = car->wayKnow->current->StartPoint();
    EXPECT_TRUE(car->wayKnow->current == section || car->wayKnow->current == section->Next());
    // The start point lies on the right edge of the road, so half a road width against its right
    // vector is the middle.
    EXPECT_LT(Vector3::Distance(car->carTransform->position(), p->position() - p->right() * way->RoadWidth() * 0.5f),
              0.01f);
    // A dot product of 0.999 allows about 2.5 degrees between the car's heading and the road's.
    EXPECT_GT(Vector3::Dot(car->carTransform->forward(), p->forward()), 0.999f);
}

TEST_F(RaceCar, BottlesGiveThePickedNitroOnceWhileItBurns) {
    BuildOval();
    ZorCar* car = Opponent();
    car->SetCarDriver(nullptr);
    StepSeconds(1.f);
    // The spacing matters: the second bottle has to be reached while the first one's nitro still
    // burns, otherwise it would start a burn of its own and raise the pick count to 2.
    Bottle(Ahead(*car, 8.f));
    Bottle(Ahead(*car, 30.f));
    ASSERT_TRUE(StepUntil([&] { return host.bottles == 1; }, 400));
    EXPECT_TRUE(car->IsPowerNtroActived(RaceConst::N2O_ID_PICK));
    EXPECT_TRUE(car->tempNitro->IsBurning());
    // A picked bottle adds 20 km/h, and 0.2777778 turns km/h into m/s: 5.556 m/s on the top speed,
    // and half of that, 2.778 m/s², as extra acceleration.
    const float b = 20.f * 0.2777778f;  // no player's car was compressed here: the ratio is 1
    EXPECT_NEAR(car->topSpeedMSLimited, car->topSpeedMS + b, 1e-4f);
    EXPECT_NEAR(car->nitroAccel, b / 2.f, 1e-4f);
    EXPECT_EQ(car->registerInfo->laps[0].n2oPickCount, 1);
    ASSERT_TRUE(StepUntil([&] { return host.bottles == 2; }, 400));
    // The second bottle refreshes the stock but adds no second burn.
    EXPECT_EQ(car->currentPowerNitros, RaceConst::N2O_ID_PICK);
    EXPECT_EQ(car->registerInfo->laps[0].n2oPickCount, 1);
    // Long enough for the burn to run out even when counted from the second bottle; the active
    // flags must then be back to 0, not just the boost.
    StepSeconds(3.5f);
    EXPECT_FALSE(car->carNitro);
    EXPECT_EQ(car->currentPowerNitros, 0);
}

TEST_F(RaceCar, BoughtAndPickedNitroTogetherKeepTheBoughtBoost) {
    BuildOval();
    ZorCar* car = Opponent();
    // The boost is divided by this global ratio. It is changed after the spawn and before
    // FireProp, so the shot has to use the value of that moment.
    RaceConst::GLOBAL_SPEED_RATIO_DIV = 1.42873f;
    car->stockNitro->Refresh(2);
    car->stockNitro->currentCoolTime = 0.f;
    car->stockNitro->FireProp();
    // 50 km/h / 1.42873 is about 35.0 km/h, or 9.721 m/s. Bought nitro spreads its gain over 3 s
    // where a picked bottle uses 2 s.
    const float bought = 50.f / 1.42873f * 0.2777778f;
    EXPECT_NEAR(car->topSpeedMSLimited - car->topSpeedMS, bought, 1e-3f);  // +9.721 m/s
    EXPECT_NEAR(car->nitroAccel, bought / 3.f, 1e-3f);                     // 3.240 m/s²
    car->tempNitro->Refresh(1);
    car->tempNitro->FireProp();
    // Both flags are set, yet the boosts do not add up. With the same ratio the bottle alone would
    // give about 3.89 m/s, so a sum would be 13.61; the limit has to stay at the larger 9.721.
    EXPECT_EQ(car->currentPowerNitros, RaceConst::N2O_ID_PICK | RaceConst::N2O_ID_BUY);
    EXPECT_NEAR(car->topSpeedMSLimited - car->topSpeedMS, bought, 1e-3f);
    // Ending the weaker nitro first must clear its own flag only and leave the bought boost
    // running.
    car->tempNitro->EndProp();
    EXPECT_NEAR(car->topSpeedMSLimited - car->topSpeedMS, bought, 1e-3f);
    EXPECT_TRUE(car->carNitro);
    // An opponent's boost stops 4 s into its 7 s flame.
    StepSeconds(4.1f);
    EXPECT_FALSE(car->carNitro);
    EXPECT_TRUE(car->stockNitro->IsBurning());
    EXPECT_TRUE(car->nitroEffectShown);
}

TEST_F(RaceCar, BoughtNitroHandsOverToTheDriftCharge) {
    BuildOval();
    ZorCar_Hero* car = Player();
    struct Row {
        float charge;  // seconds of drift nitro charged before the bought one ends
        std::vector<HeroEvent> events;
        bool flamesAfter;
    };
    // With no charge, the end of the bought nitro also ends the drift nitro at once. With 1.5 s
    // charged, the drift nitro starts in its place and the flames never go out.
    const Row rows[] = {
        {0.f, {HeroEvent::FireNitro, HeroEvent::FireNitroEnd, HeroEvent::DriftNitroEnd}, false},
        {1.5f, {HeroEvent::FireNitro, HeroEvent::FireNitroEnd, HeroEvent::DriftNitro}, true},
    };
    for (const Row& r : rows) {
        // Both rows share one car, so the nitro left burning by a row has to be cleared before the
        // next one starts.
        car->Reset();
        host.events.clear();
        car->stockNitro->Refresh(1);
        car->stockNitro->currentCoolTime = 0.f;
        // The charge is written directly, so no drift has to be driven. No frame runs inside the
        // loop, so the second row's 1.5 s is still whole when StepSeconds starts.
        car->driftNitro->totalprogressTime = r.charge;
        car->stockNitro->FireProp();
        EXPECT_TRUE(car->tireFireShown);
        car->stockNitro->EndProp();
        // The vectors are compared in order: DriftNitro must come after FireNitroEnd, not before
        // it.
        EXPECT_EQ(host.events, r.events) << r.charge;
        EXPECT_EQ(car->nitroEffectShown, r.flamesAfter);
        EXPECT_EQ(car->tireFireShown, r.flamesAfter);
        EXPECT_EQ(car->IsPowerNtroActived(RaceConst::N2O_ID_DRIFT), r.flamesAfter);
    }
    // The charged drift nitro burns its charge with the bought boost, then ends everything.
    StepSeconds(1.6f);
    EXPECT_EQ(host.events.back(), HeroEvent::DriftNitroEnd);
    EXPECT_FALSE(car->carNitro);
    EXPECT_FALSE(car->nitroEffectShown);
}

TEST_F(RaceCar, DriftingChargesTheDriftNitroByDistance) {
    BuildOval();
    ZorCar_Hero* car = Player();
    car->SetCarDriver(nullptr);
    // The charge grows with distance, so the car first gains speed to make one second of drift
    // cover a measurable stretch.
    StepSeconds(4.f);
    car->StartDrift();
    const float from = car->PassDistance();
    StepSeconds(1.f);
    car->StopDrift();
    const float metres = car->PassDistance() - from;
    // 250 m of drift fill the 3 s maximum, so 50 m give 50 * 3 / 250 = 0.6 s. The 0.05 s tolerance
    // equals about 4 m, which covers the frames at both ends of the drift.
    EXPECT_NEAR(car->driftNitro->totalprogressTime, std::min(3.f, metres * 3.f / 250.f), 0.05f);
    EXPECT_EQ(car->registerInfo->laps[0].driftCount, 1);
}

// A second of scraping a wall: the handling repeats about every 0.1 s, each time 5 degrees away from the nearer
// wall; the speed loss only above 100 km/h; the lap's crash count once per 3 s, vibration and event every time.
TEST_F(RaceCar, ScrapingAWall) {
    BuildOval();
    ZorCar_Hero* car = Player();
    car->SetCarDriver(nullptr);
    Step(3);
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = RaceConst::LAYER_ROADSIDE;
    auto* box = wall->AddComponent<engine::BoxCollider>();
    engine::Collision hit;
    engine::ContactPoint c;
    c.otherCollider = box;
    // The point is on the car's right side, yet the expected turn below depends on the nearer wall
    // and not on the side of the contact.
    c.point = car->carTransform->TransformPoint(Vector3(0.9f, 0.5f, 1.f));
    hit.contacts = {c};
    struct Row {
        float kmh;
        float factor;
    };
    // At 150 km/h each handling cuts addVelocity from 30 to 24; at 90 km/h it stays 30, while the
    // turn and the events happen just the same.
    for (const Row& r : {Row{150.f, 0.8f}, Row{90.f, 1.f}}) {
        host.events.clear();
        host.vibrations = 0;
        car->registerInfo->laps[0].crashRoadSideCount = 0;
        // Times far in the past let the first contact of each row count at once; otherwise the
        // second row would still be inside the 3 s pause begun by the first.
        car->lastCrashRoadSideTime = -1000.f;
        car->crashRoadSideTime = -1000.f;
        int handled = 0;
        // The first touch raises an event of its own before the loop. It is not in `handled`,
        // hence the `handled + 1` below.
        car->OnCollisionEnter(hit);
        for (int frame = 0; frame < 50; ++frame) {
            // Speed and addVelocity are set again in each frame, since the handling and the
            // physics step change both. Each handling is thus measured from the same start values.
            car->carSpeedKM = r.kmh;
            car->addVelocity = 30.f;
            const float yaw = car->carTransform->eulerAngles().y;
            // Read before the call together with the yaw, because the handling turns the car.
            const bool leftNearer = car->wayKnow->posInfo.left < car->wayKnow->posInfo.right;
            const std::size_t before = host.events.size();
            car->OnCollisionStay(hit);
            if (host.events.size() > before) {
                ++handled;
                EXPECT_NEAR(car->addVelocity, 30.f * r.factor, 1e-4f);
                // Brings the difference into -180 to 180 degrees. From 358 to 3 degrees: 3 - 358 +
                // 540 = 185, minus 180 gives 5 and not -355.
                const float turned = std::fmod(car->carTransform->eulerAngles().y - yaw + 540.f, 360.f) - 180.f;
                EXPECT_NEAR(turned, leftNearer ? 5.f : -5.f, 1e-3f);
            }
            Step();
        }
        // Fifty frames at one handling per 0.1 s give about ten; the range leaves room for how the
        // pauses fall on whole frames.
        EXPECT_GE(handled, 8);
        EXPECT_LE(handled, 11);
        EXPECT_EQ(host.vibrations, static_cast<int>(host.events.size()));
        EXPECT_EQ(host.events.size(), static_cast<std::size_t>(handled + 1));
        // The scrape lasts less than the 3 s between counted crashes, so about ten handlings still
        // make one crash.
        EXPECT_EQ(car->registerInfo->laps[0].crashRoadSideCount, 1);
    }
}

TEST_F(RaceCar, HittingAnOpponentWithTwoContactPoints) {
    BuildOval();
    ZorCar_Hero* car = Player(1);
    ZorCar* other = Opponent(0);
    Step(3);
    // The contact carries only this collider, so the handler has to find the other car from it in
    // order to turn it.
    auto* otherBody = other->bodyTransform->Find("BodyCollider")->gameObject()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(otherBody, nullptr);
    engine::Collision hit;
    // Both points are on the left front of the player's car and belong to one collision.
    for (float x : {-0.8f, -0.7f}) {
        engine::ContactPoint c;
        c.otherCollider = otherBody;
        c.point = car->carTransform->TransformPoint(Vector3(x, 0.5f, 2.f));
        hit.contacts.push_back(c);
    }
    const float ownYaw = car->carTransform->eulerAngles().y;
    const float otherYaw = other->carTransform->eulerAngles().y;
    car->OnCollisionEnter(hit);
    auto delta = [](float a, float b) { return std::fmod(a - b + 540.f, 360.f) - 180.f; };
    // These are totals for the whole collision. A positive yaw turns right, so the player's car
    // moves away from the contact on its left, and the opponent turns the other way by twice as
    // much.
    EXPECT_NEAR(delta(car->carTransform->eulerAngles().y, ownYaw), 1.f, 1e-3f);
    EXPECT_NEAR(delta(other->carTransform->eulerAngles().y, otherYaw), -2.f, 1e-3f);
    // Events are raised per contact point, so one collision with two points gives two.
    EXPECT_EQ(host.events, (std::vector<HeroEvent>{HeroEvent::CrashAI, HeroEvent::CrashAI}));
}

TEST_F(RaceCar, StandingsComparator) {
    BuildOval();
    ZorCar* a = Opponent(0);
    ZorCar* b = Opponent(1);
    struct Row {
        bool aDone, bDone;
        float aTime, bTime, aPass, bPass;
        bool aBehind;
    };
    // Two finished cars are ordered by time, the longer one behind. A finished car is ahead of one
    // still racing, even against a distance of 9000 to 0. Two cars still racing are ordered by
    // distance.
    const Row rows[] = {
        {true, true, 100.f, 90.f, 0.f, 0.f, true},     {true, true, 90.f, 100.f, 0.f, 0.f, false},
        {true, false, 100.f, 0.f, 0.f, 9000.f, false}, {false, true, 0.f, 100.f, 9000.f, 0.f, true},
        {false, false, 0.f, 0.f, 500.f, 600.f, true},  {false, false, 0.f, 0.f, 600.f, 500.f, false},
    };
    for (const Row& r : rows) {
        a->isRaceFinished = r.aDone;
        b->isRaceFinished = r.bDone;
        a->totalTime = r.aTime;
        b->totalTime = r.bTime;
        a->wayKnow->passDistance = r.aPass;
        b->wayKnow->passDistance = r.bPass;
        EXPECT_EQ(a->Behind(*b), r.aBehind) << r.aDone << r.bDone << r.aTime << r.aPass;
    }
}

TEST_F(RaceCar, FinishingHandsThePlayersCarToTheAutoPilotAndARestartGivesItBack) {
    BuildOval();
    ZorCar_Hero* car = Player();
    ScriptedInput input;
    car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
    AbstractDriver* mine = car->CarDriver();
    car->OnRaceStoped();
    // The second call must not store the auto pilot as the player's driver, or Restart would hand
    // back the wrong one.
    car->OnRaceStoped();
    EXPECT_NE(car->CarDriver(), mine);
    // The take-over after the finish does not count as auto driving chosen for the car, so this
    // flag stays false although the driver has changed.
    EXPECT_FALSE(car->IsAutoDriver());
    StepSeconds(2.f);
    EXPECT_GT(car->carSpeedKM, 20.f);
    car->Restart(way->GetSpawnPosition(1).position, way->GetSpawnPosition(1).rotation);
    // The same driver object comes back, so it has to stay alive while the auto pilot drives.
    EXPECT_EQ(car->CarDriver(), mine);
    EXPECT_FALSE(car->RaceFinished());
}

TEST_F(RaceCar, AMissingCarModelFailsTheStartWithoutCars) {
    BuildOval();
    const auto before = GameObject::AllObjects().size();
    // The car with a model comes first, so the failure comes at the second racer and what was
    // built for the first has to be removed too.
    std::vector<std::shared_ptr<VehicleInfo>> racers = {Vehicle("V01", 200.f, 4.f, false),
                                                        Vehicle("V99", 200.f, 4.f, false)};
    std::vector<ZorSpawnPointInfo> slots = {way->GetSpawnPosition(0), way->GetSpawnPosition(1)};
    std::vector<ZorCar*> cars;
    EXPECT_FALSE(CarSpawn::CreateRacers(racers, slots, &host, false, cars));
    EXPECT_TRUE(cars.empty());
    // The objects are counted after a frame has run, which lets removals that wait for the end of
    // a frame take effect.
    Step();
    EXPECT_EQ(GameObject::AllObjects().size(), before);
    EXPECT_EQ(CarSpawn::CreateRacer(0, racers[1], slots[0], &host, false), nullptr);
}

}  // namespace

namespace {

using engine::Vector3;
using HeroEvent = StrategyManager::HeroEvent;

// Unlike the tests above, which pass a hand-made Collision to the car, the wall test here gets its
// contact from the physics step.
class RaceCarOnTheRoad : public CarFixture {};

// The player's car driven at an angle into the wall: the physics world reports the contact, and the car turns
// away from the wall and keeps going.
TEST_F(RaceCarOnTheRoad, DrivingIntoTheWallIsHandledAsAScrape) {
    BuildOval();
    auto* car = dynamic_cast<ZorCar_Hero*>(Spawn(Vehicle("V09", 250.f, 3.f, true), 0));
    host.hero = car;
    car->SetCarDriver(nullptr);
    StepSeconds(3.f);
    // Steers toward the nearer wall, -1 being left, so the contact comes within the 300 frames
    // allowed.
    car->Steer(car->wayKnow->posInfo.left < car->wayKnow->posInfo.right ? -1.f : 1.f);
    const bool hit = StepUntil(
        [&] {
            for (HeroEvent e : host.events)
                if (e == HeroEvent::CrashRoadSide) return true;
            return false;
        },
        300);
    EXPECT_TRUE(hit);
    EXPECT_GE(host.vibrations, 1);
    EXPECT_EQ(car->registerInfo->laps[0].crashRoadSideCount, 1);
    car->Steer(0.f);
    StepSeconds(1.f);
    EXPECT_TRUE(std::isfinite(car->carSpeedKM));
    // The scrape must be solved by turning away; a car put back on the road would also keep going
    // and hide a failure.
    EXPECT_EQ(car->repositionCount, 0);
}

// The player's touch driver on the road: a held drift at speed runs without NaN and ends when the keys go.
TEST_F(RaceCarOnTheRoad, TouchDriftOnTheRoad) {
    BuildOval();
    auto* car = dynamic_cast<ZorCar_Hero*>(Spawn(Vehicle("V14", 280.f, 2.8f, true), 0));
    ScriptedInput input;
    car->SetDriver(RaceConst::DriverMode::ScreenMode, &input);
    ASSERT_TRUE(StepUntil([&] { return car->carSpeedKM > 100.f; }, 600));
    input.brake = true;
    input.pressed = 1;
    input.steer = 1.f;
    // The drift needs speed first, then brake and steering together; it has to begin within 10
    // frames of the keys going down.
    ASSERT_TRUE(StepUntil([&] { return car->IsDrift(); }, 10));
    StepSeconds(0.6f);
    EXPECT_GT(std::fabs(car->BodyRotationAngle()), 20.f);
    // The driver holds a pointer to this object, so assigning a fresh one releases all keys at
    // once. The drift then fades out over some frames, hence the wait.
    input = ScriptedInput{};
    ASSERT_TRUE(StepUntil([&] { return !car->IsDrift(); }, 150));
    EXPECT_TRUE(std::isfinite(car->carRigidbody->velocity().x));
    EXPECT_GT(car->driftNitro->totalprogressTime, 0.f);
}

TEST_F(RaceCarOnTheRoad, APausedCarStandsStill) {
    BuildOval();
    ZorCar* car = Spawn(Vehicle("V11", 250.f, 3.f, false), 0);
    StepSeconds(2.f);
    car->OnPauseGame();
    // OnPauseGame and the zero time scale go together: frames still run in Step(20), but no game
    // time passes, so the values must be exactly equal and not just close.
    engine::Time::SetTimeScale(0.f);
    const float kmh = car->carSpeedKM, time = car->totalTime;
    const Vector3 at = car->carTransform->position();
    Step(20);
    EXPECT_EQ(car->carSpeedKM, kmh);
    EXPECT_EQ(car->totalTime, time);
    EXPECT_EQ(car->carTransform->position(), at);
    // The time scale is global, so it has to be 1 again before the car resumes and before another
    // test runs.
    engine::Time::SetTimeScale(1.f);
    car->OnResumeGame();
    Step(10);
    EXPECT_GT(car->totalTime, time);
}

}  // namespace

namespace {

class RaceCarEffects : public CarFixture {};

// A drifting car leaves continuous skid-mark strips and smoke on the scene's shared renderer; the strips end with
// the drift. An opponent's trails burn only while it drifts.
TEST_F(RaceCarEffects, SkidMarksSmokeAndTrailsWhileDrifting) {
    BuildOval();
    // The renderer and its smoke child must exist before the Spawn, because the car's pointers to
    // them are checked right after it.
    engine::GameObject* marks = engine::GameObject::Create("Skidmarks(Clone)");
    auto* skid = marks->AddComponent<engine::Skidmarks>();
    engine::GameObject* smokeObject = engine::GameObject::Create("Smoke");
    smokeObject->transform().SetParent(&marks->transform(), false);
    auto* smoke = smokeObject->AddComponent<engine::ParticleSystem>();
    // With no emission of its own, the system holds only particles that the car asks for.
    smoke->emissionRate = 0.f;
    ZorCar* car = Spawn(Vehicle("V16", 250.f, 3.f, false), 0);
    car->SetCarDriver(nullptr);
    ASSERT_EQ(car->skidmarks, skid);
    ASSERT_EQ(car->skidSmoke, smoke);
    ASSERT_EQ(car->blackTrailRenderer.size(), 2u);
    StepSeconds(3.f);
    EXPECT_EQ(skid->markCount(), 0);
    car->StartDrift();
    for (engine::TrailRenderer* t : car->blackTrailRenderer) EXPECT_TRUE(t->enabled());
    // No driver is there to swing the body out, so the drift angle is set by hand.
    car->SetBodyRotationAngle(30.f);
    Step(10);
    EXPECT_GT(skid->markCount(), 4);
    EXPECT_GT(smoke->particleCount(), 0);
    // lastSkidmark is the wheel's latest mark, to which the next one connects; -1 means that no
    // strip is open.
    for (const ZorB1::Wheel& w : car->wheels) EXPECT_NE(w.lastSkidmark, -1);
    car->StopDrift();
    for (engine::TrailRenderer* t : car->blackTrailRenderer) EXPECT_FALSE(t->enabled());
    // The trails switch off inside StopDrift, but the wheels close their strips only in the next
    // frame.
    Step();
    for (const ZorB1::Wheel& w : car->wheels) EXPECT_EQ(w.lastSkidmark, -1);
}

}  // namespace
