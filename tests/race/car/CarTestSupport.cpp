/*
 * Builds the world the car tests drive in and puts cars on it. SetUp readies the track fixture,
 * car models and step lengths. BuildOval then stores the track in `way`, which both spawn helpers
 * read for grid positions, so it must run before them. Spawned cars report to the fixture's
 * `host`.
 */
#include "tests/race/car/CarTestSupport.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarModels.h"
#include "race/car/CarSpawn.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceResource.h"
#include "race/replay/ZorCar_Ghost.h"
#include "race/track/ZorRaceWay.h"

bool RecordingHost::IsFastest() const {
    return QualityManager::IsFastest();
}

void CarFixture::SetUp() {
    TrackFixture::SetUp();
    CarModels::Register();
    // Gives two physics steps to each frame; tests needing another ratio call SetSteps again.
    SetSteps(0.01f, 0.02f);
}

void CarFixture::TearDown() {
    TrackFixture::TearDown();
}

void CarFixture::SetSteps(float step, float frame) {
    engine::Time::SetFixedDeltaTime(step);
    SetFrameDelta(frame);
}

ZorRaceWay* CarFixture::BuildOval(bool reverse) {
    way = BuildTrack(TestOval(), reverse);
    return way;
}

// The car compresses these figures: 250 km/h and 3 s drive as 175.05 km/h and 3.75 s.
std::shared_ptr<VehicleInfo> CarFixture::Vehicle(const std::string& alias, float topSpeed, float accel, bool hero) {
    auto v = std::make_shared<VehicleInfo>();
    v->isHero = hero;
    v->nameVehicle = alias;
    v->namePlayer = hero ? "Player" : "Rival";
    v->engineData = ZorCar_EngineData(topSpeed, accel);
    return v;
}

ZorCar* CarFixture::Spawn(std::shared_ptr<VehicleInfo> info, int slot) {
    ZorCar* car = CarSpawn::CreateRacer(slot, std::move(info), way->GetSpawnPosition(slot), &host, false);
    EXPECT_NE(car, nullptr);
    return car;
}

ZorCar_Ghost* CarFixture::SpawnGhost(int slot, bool player) {
    auto info = Vehicle(player ? "V12" : "V06", 250.f, 3.f, player);
    const ZorSpawnPointInfo spawn = way->GetSpawnPosition(slot);
    engine::GameObject* root =
        CarFacotry::CreateRaceCar(info->nameVehicle, spawn.position, spawn.rotation, info->paintInfo, !player);
    EXPECT_NE(root, nullptr);
    // EXPECT_NE records the failure without returning, so a null root must leave before
    // AddComponent.
    if (!root) return nullptr;
    auto* car = root->AddComponent<ZorCar_Ghost>();
    car->Setup(slot, info, &host, !player);
    return car;
}

// Fills in a single contact point, with the collider set on both the collision and the point.
engine::Collision ContactWith(engine::Collider& other, const engine::Vector3& at) {
    engine::Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    engine::ContactPoint p;
    p.point = at;
    p.otherCollider = &other;
    c.contacts.push_back(p);
    return c;
}
