// Ghost cars on the test oval, placed from samples.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "race/car/CarFacotry.h"
#include "race/replay/RaceGhostManager.h"
#include "race/replay/ZorCar_Ghost.h"
#include "race/track/ZorRaceWay.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

class GhostCar : public CarFixture {
protected:
    ZorCar_Ghost* Ghost(int slot, bool player) {
        auto info = Vehicle(player ? "V12" : "V06", 250.f, 3.f, player);
        const ZorSpawnPointInfo spawn = way->GetSpawnPosition(slot);
        engine::GameObject* root =
            CarFacotry::CreateRaceCar(info->nameVehicle, spawn.position, spawn.rotation, info->paintInfo, !player);
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        auto* car = root->AddComponent<ZorCar_Ghost>();
        car->Setup(slot, info, &host, !player);
        return car;
    }
    PBData Sample(const ZorCar_Ghost& car, engine::Vector3 offset) {
        PBData s;
        s.world = car.transform().position() + offset;
        s.rotate = car.transform().eulerAngles();
        return s;
    }
};

}  // namespace

TEST_F(GhostCar, SamplesPlaceTheCarAndSwitchItsEffectsOnChangeOnly) {
    BuildOval();
    ZorCar_Ghost* player = Ghost(1, true);
    ZorCar_Ghost* opponent = Ghost(0, false);
    ASSERT_TRUE(player && opponent);
    Step();

    PBData s = Sample(*player, {0.f, 0.f, 3.f});
    s.currentSpeed = 120.f;
    s.carBrake = true;
    s.flagNitro = 2;
    s.driftAngle = 10.f;
    player->SetCarPBdata(&s, false);
    EXPECT_EQ(player->transform().position().z, s.world.z);
    EXPECT_TRUE(player->IsBlackLightOn);
    EXPECT_EQ(player->currentEffectNitros, 2);
    EXPECT_FLOAT_EQ(player->BodyRotationAngle(), 10.f);
    player->IsBlackLightOn = false;  // a change made elsewhere is not undone by the same recorded state
    player->SetCarPBdata(&s, false);
    EXPECT_FALSE(player->IsBlackLightOn);

    // The opponent's sample carries no speed; a sample for the other kind of car is ignored.
    PBData o = Sample(*opponent, {0.f, 0.f, 2.f});
    opponent->SetCarPBdata(&o, false);
    EXPECT_NE(opponent->transform().position().z, o.world.z);
    opponent->SetCarPBdata(&o, true);
    EXPECT_EQ(opponent->transform().position().z, o.world.z);
    opponent->SetCarPBdata(nullptr, true);

    // Hidden: 100 m under the recorded point; the next shown sample brings it back.
    PBData h = o;
    h.hide = true;
    opponent->SetCarPBdata(&h, true);
    EXPECT_FLOAT_EQ(opponent->transform().position().y, o.world.y - 100.f);
    opponent->SetCarPBdata(&o, true);
    EXPECT_FLOAT_EQ(opponent->transform().position().y, o.world.y);

    Step();
    EXPECT_EQ(player->carSpeedKM, 120.f);
    EXPECT_EQ(opponent->carSpeedKM, 0.f);
    // The motion model never moves a ghost along the road.
    const engine::Vector3 at = player->transform().position();
    StepSeconds(0.5f);
    EXPECT_NEAR(player->transform().position().x, at.x, 0.05f);
    EXPECT_NEAR(player->transform().position().z, at.z, 0.05f);
}

TEST_F(GhostCar, TheReplayedPlayerShowsTheRecordedLapsAndEndsThePlayback) {
    BuildOval();
    ZorCar_Ghost* player = Ghost(1, true);
    ZorCar_Ghost* opponent = Ghost(0, false);
    ASSERT_TRUE(player && opponent);
    RaceGhostManager::pbCirclesTime = {30.f, 31.f, 0.f};
    RaceGhostManager::TotalTime = 40.f;
    player->currentLap = 1;
    Step();
    EXPECT_EQ(player->totalTime, 40.f);
    EXPECT_EQ(opponent->totalTime, 40.f);
    EXPECT_FLOAT_EQ(player->timeRecords[0], 30.f);
    EXPECT_FLOAT_EQ(player->timeRecords[1], 10.f);
    EXPECT_GT(player->playbackTime, 0.f);

    opponent->OnNewLap(true);  // an opponent's finish ends nothing
    EXPECT_TRUE(host.finished.empty());
    player->OnNewLap(false);
    EXPECT_TRUE(host.finished.empty());
    player->OnNewLap(true);
    EXPECT_EQ(host.finished, (std::vector<int>{RaceConst::RACE_FINISHED_SUCCESS}));
    // The first elimination the replay shows ends it with code 2.
    opponent->OnKickout();
    EXPECT_EQ(host.finished.back(), RaceConst::RACE_FINISHED_OUT);

    player->Reset();
    EXPECT_EQ(player->playbackTime, 0.f);
    EXPECT_EQ(player->currentLap, 0);
}
