// Ghost cars on the test oval, placed from samples.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "race/common/RaceConst.h"
#include "race/common/RaceRegister.h"
#include "race/replay/RaceGhostManager.h"
#include "race/replay/ZorCar_Ghost.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

class GhostCar : public CarFixture {
protected:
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
    ZorCar_Ghost* player = SpawnGhost(1, true);
    ZorCar_Ghost* opponent = SpawnGhost(0, false);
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
    ZorCar_Ghost* player = SpawnGhost(1, true);
    ZorCar_Ghost* opponent = SpawnGhost(0, false);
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

namespace {

// A spark effect as the race's template has it: a light and two emitters.
void SparksTemplate(engine::GameObject& root) {
    auto* lamp = engine::GameObject::Create("Light");
    lamp->transform().SetParent(&root.transform(), false);
    lamp->AddComponent<engine::Light>();
    for (const char* name : {"Sparks", "Glow"}) {
        auto* e = engine::GameObject::Create(name);
        e->transform().SetParent(&root.transform(), false);
        e->AddComponent<engine::ParticleSystem>();
    }
}

}  // namespace

TEST_F(GhostCar, TheReplayedPlayersContactsMakeSparksAndCountRoadSideCrashes) {
    BuildOval();
    host.crashEmitter = engine::Resources::Register("Test/Effect/CrashFire", SparksTemplate);
    ZorCar_Ghost* player = SpawnGhost(1, true);
    ZorCar_Ghost* opponent = SpawnGhost(0, false);
    ASSERT_TRUE(player && opponent);
    ASSERT_NE(player->crashEmitter, nullptr);
    EXPECT_FALSE(player->IsCrashFireOn());
    auto collider = [](const char* name, int layer) {
        auto* go = engine::GameObject::Create(name);
        go->layer = layer;
        return go->AddComponent<engine::BoxCollider>();
    };
    engine::Collider* wall = collider("Wall", RaceConst::LAYER_ROADSIDE);
    engine::Collider* car = collider("OtherCar", RaceConst::LAYER_CAR);
    Step();
    const engine::Vector3 side = player->transform().TransformPoint({1.f, 0.5f, 0.5f});
    const struct {
        const char* what;
        ZorCar_Ghost* ghost;
        engine::Collider* other;
        float speed;
        float waitSeconds;  // before the contact
        bool sparks;
        int vibrations;  // so far
        int crashes;     // road-side crashes counted in the lap so far
    } cases[] = {
        {"wall at speed", player, wall, 120.f, 0.f, true, 1, 1},
        {"wall again within 3 s", player, wall, 120.f, 0.5f, true, 2, 1},
        {"wall after 3 s", player, wall, 120.f, 3.5f, true, 3, 2},
        {"car", player, car, 120.f, 0.5f, true, 3, 2},
        {"wall slowly", player, wall, 50.f, 0.5f, false, 4, 2},
        {"computer car at the wall", opponent, wall, 120.f, 0.5f, false, 4, 2},
    };
    for (const auto& c : cases) {
        StepSeconds(c.waitSeconds);
        c.ghost->carSpeed = c.speed;
        Step();
        c.ghost->OnCollisionEnter(ContactWith(*c.other, side));
        EXPECT_EQ(c.ghost->IsCrashFireOn(), c.sparks) << c.what;
        EXPECT_EQ(host.vibrations, c.vibrations) << c.what;
        ASSERT_NE(player->CurrentLapInfo(), nullptr);
        EXPECT_EQ(player->CurrentLapInfo()->crashRoadSideCount, c.crashes) << c.what;
        // The sparks die a tenth of a second after the last contact; the ghost is never turned.
        const engine::Quaternion pose = c.ghost->transform().rotation();
        StepSeconds(0.2f);
        EXPECT_FALSE(c.ghost->IsCrashFireOn()) << c.what;
        EXPECT_EQ(c.ghost->transform().rotation(), pose) << c.what;
    }
}
