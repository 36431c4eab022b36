// The player's effects the fastest quality level leaves out: the tyre fire of the bought nitro, and the sparks of a
// crash, on the player's car and on the replayed player alike. A crash makes sparks only above
// RaceConst::CRASH_PLAYFIRE_SPEED_MIN (60 km/h). The cars ask the quality level of the test's host, which answers
// it from the quality settings as the race's host does.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/ZorCar_Hero.h"
#include "race/common/RaceConst.h"
#include "race/replay/ZorCar_Ghost.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// An effect as the race's templates have it: a light and an emitter below the root.
void EffectTemplate(GameObject& root) {
    auto* lamp = GameObject::Create("Light");
    lamp->transform().SetParent(&root.transform(), false);
    lamp->AddComponent<engine::Light>();
    auto* emitter = GameObject::Create("Emitter");
    emitter->transform().SetParent(&root.transform(), false);
    emitter->AddComponent<engine::ParticleSystem>();
}

class CarEffectsByQuality : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        host.crashEmitter = engine::Resources::Register("Test/Effect/QualitySparks", EffectTemplate);
        host.tireParticle = engine::Resources::Register("Test/Effect/QualityTyreFire", EffectTemplate);
        BuildOval();
    }
    ZorCar_Hero* Player(int slot) {
        auto* car = dynamic_cast<ZorCar_Hero*>(Spawn(Vehicle("V12", 250.f, 3.f, true), slot));
        host.hero = car;
        if (car) car->SetCarDriver(nullptr);
        return car;
    }
};

TEST_F(CarEffectsByQuality, CrashSparksNeedSpeedAndAreLeftOutAtTheFastestLevel) {
    ZorCar_Hero* player = Player(1);
    ZorCar_Ghost* replayed = SpawnGhost(0, true);
    ASSERT_TRUE(player && replayed);
    ASSERT_NE(player->crashEmitter, nullptr);
    ASSERT_NE(replayed->crashEmitter, nullptr);
    GameObject* wallObject = GameObject::Create("Wall");
    wallObject->layer = RaceConst::LAYER_ROADSIDE;
    auto* wall = wallObject->AddComponent<engine::BoxCollider>();
    Step();

    const struct {
        int quality;
        float kmh;
        bool sparks;
    } cases[] = {
        {0, 200.f, false}, {0, 61.f, false}, {1, 61.f, true},  {1, 60.f, false},
        {5, 200.f, true},  {5, 61.f, true},  {5, 60.f, false}, {5, 30.f, false},
    };
    for (const auto& c : cases) {
        engine::QualitySettings::SetQualityLevel(c.quality);
        const auto crash = [&](auto& car, const char* who) {
            SCOPED_TRACE(testing::Message() << who << " at quality " << c.quality << ", " << c.kmh << " km/h");
            car.carSpeedKM = c.kmh;
            car.OnCollisionEnter(ContactWith(*wall, car.transform().TransformPoint(Vector3(0.9f, 0.5f, 1.f))));
            EXPECT_EQ(car.IsCrashFireOn(), c.sparks);
            ASSERT_NE(car.crashEmitterLight, nullptr);
            EXPECT_EQ(car.crashEmitterLight->activeSelf(), c.sparks);
        };
        crash(*player, "the player's car");
        crash(*replayed, "the replayed player");
        // A tenth of a second after the last contact the sparks are out again.
        StepSeconds(0.2f);
        EXPECT_FALSE(player->IsCrashFireOn());
        EXPECT_FALSE(replayed->IsCrashFireOn());
    }
}

TEST_F(CarEffectsByQuality, TheTyreFireOfTheBoughtNitroIsLeftOutAtTheFastestLevel) {
    ZorCar_Hero* car = Player(1);
    ASSERT_NE(car, nullptr);
    const auto shownEmitters = [&] {
        int made = 0, shown = 0;
        for (GameObject* fire : car->tireEmitters) {
            if (!fire) continue;
            ++made;
            if (fire->activeSelf()) ++shown;
        }
        EXPECT_GT(made, 0);
        return shown;
    };
    const struct {
        int quality;
        bool tyreFire;
    } cases[] = {{0, false}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality);
        engine::QualitySettings::SetQualityLevel(c.quality);
        car->Reset();
        car->stockNitro->Refresh(1);
        car->stockNitro->currentCoolTime = 0.f;
        car->driftNitro->totalprogressTime = 0.f;
        car->stockNitro->FireProp();
        EXPECT_EQ(car->tireFireShown, c.tyreFire);
        EXPECT_EQ(shownEmitters() > 0, c.tyreFire);
        // The exhaust flame burns at every level.
        EXPECT_TRUE(car->nitroEffectShown);
        // With no drift nitro charged to take over, the end of the bought nitro puts the fire out.
        car->stockNitro->EndProp();
        EXPECT_FALSE(car->tireFireShown);
        EXPECT_EQ(shownEmitters(), 0);
    }
}

}  // namespace
