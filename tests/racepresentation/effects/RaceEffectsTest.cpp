// The cars of a race with the presentation's effect templates: every car gets its flames, the player's car its
// tyre fire, rings and sparks, the opponents their name cards; the flames take the burning kinds' colours, and a
// flame turns toward the camera shown when it was made.
#include "racepresentation/effects/RaceEffects.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skidmarks.h"
#include "engine/render/TextMesh.h"
#include "race/car/ZorCar.h"
#include "race/car/ZorCar_Hero.h"
#include "race/control/DrivenCar.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/RacePresentation.h"
#include "racepresentation/effects/NitroFire.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

using ringroad::racepresentation::effects::NitroFire;

bool Same(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class RaceEffects : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        DrivenCars::Install();
        RacePresentation parts;
        ringroad::racepresentation::effects::FillParts(parts);
        RacePresentation::Register(std::move(parts));
        RaceSession::Options o;
        o.levelId = 3;
        o.circles = 1;
        o.opponents = 2;
        ASSERT_NE(StartRace(o), nullptr);
    }
    static ZorCar* Car(IRaceCar* c) { return c->CarObject()->GetComponent<ZorCar>(); }
    ZorCar* Opponent() const {
        for (IRaceCar* c : mgr->cars)
            if (c != mgr->racer) return Car(c);
        return nullptr;
    }
    static NitroFire* FlameOf(ZorCar& car) {
        for (engine::GameObject* f : car.nitroEmitters)
            if (f) return f->GetComponentInChildren<NitroFire>(true);
        return nullptr;
    }
};

TEST_F(RaceEffects, EveryCarGetsTheEffectsOfItsKind) {
    auto* hero = dynamic_cast<ZorCar_Hero*>(Car(mgr->racer));
    ASSERT_NE(hero, nullptr);
    ZorCar* ai = Opponent();
    ASSERT_NE(ai, nullptr);
    // One skid-mark strip for the whole race, with its smoke.
    ASSERT_NE(hero->skidmarks, nullptr);
    EXPECT_EQ(hero->skidmarks, ai->skidmarks);
    EXPECT_NE(hero->skidSmoke, nullptr);
    for (ZorCar* car : {static_cast<ZorCar*>(hero), ai}) {
        NitroFire* flame = FlameOf(*car);
        ASSERT_NE(flame, nullptr) << car->gameObject()->name;
        EXPECT_NE(flame->fire2, nullptr);
        ASSERT_NE(flame->flashFire, nullptr);
        EXPECT_NE(flame->flashFire->GetComponent<FlashFire>(), nullptr) << "the exhaust flash flips its bursts";
        EXPECT_NE(car->ringsEmiiter, nullptr);
        // A computer car's flame burns 6 s at full strength, the player's 4 s.
        EXPECT_EQ(flame->alphaTime, car == hero ? 4.f : 6.f)
            << car->IsAutoDriver() << " " << flame->transform().localScale().z << " " << flame->gameObject()->name;
    }
    // Only the player's car has tyre fire and sparks (a light and emitters), only opponents a name card.
    int tyreFires = 0;
    for (engine::GameObject* t : hero->tireEmitters) tyreFires += t != nullptr;
    EXPECT_GT(tyreFires, 0);
    for (engine::GameObject* t : ai->tireEmitters) EXPECT_EQ(t, nullptr);
    ASSERT_NE(hero->crashEmitter, nullptr);
    EXPECT_NE(hero->crashEmitterLight, nullptr);
    EXPECT_FALSE(hero->crashParticleEmitters.empty());
    EXPECT_EQ(hero->racerCard, nullptr);
    ASSERT_NE(ai->racerCard, nullptr);
    auto* name = ai->racerCard->GetComponentInChildren<engine::TextMesh>(true);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text.empty());
    ASSERT_NE(ai->positionMat, nullptr);
    // The card's number follows the car's place.
    ai->UpdateStanding(2);
    EXPECT_EQ(ai->positionMat->mesh, ringroad::racepresentation::effects::PlaceMeshes()[2]);
}

TEST_F(RaceEffects, FlamesBurnInTheColoursOfTheKindsThatBurn) {
    ZorCar* hero = Car(mgr->racer);
    ZorCar* ai = Opponent();
    const struct {
        bool player;
        int kinds;
        engine::Color flame;
    } cases[] = {
        {true, 1, NitroFire::color_normal},    {true, 2, NitroFire::color_super},
        {true, 4 | 1, NitroFire::color_super}, {false, 1, NitroFire::color_normal},
        {false, 2, NitroFire::color_super_ai},
    };
    for (const auto& c : cases) {
        ZorCar* car = c.player ? hero : ai;
        car->currentEffectNitros = c.kinds;
        car->ShowNitroEffect(true);
        NitroFire* flame = FlameOf(*car);
        ASSERT_NE(flame, nullptr);
        EXPECT_TRUE(flame->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Same(flame->NitroColor(), c.flame)) << (c.player ? "player " : "computer ") << c.kinds;
        // The exhaust flash takes the colour of the same kinds.
        auto* flash = flame->flashFire->GetComponent<FlashFire>();
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(flash->material, nullptr);
        EXPECT_TRUE(Same(flash->material->GetColor(FlashFire::COLOR_NAME),
                         c.kinds >= 2 ? NitroFire::color_super_fire1 : NitroFire::color_normal_fire1));
        car->ShowNitroEffect(false);
        EXPECT_FALSE(flame->gameObject()->activeInHierarchy());
    }
}

// A camera manager that shows a trackside camera of its own.
class ShowsOneCamera : public EnvCameraManager {
public:
    CarCamera* shown = nullptr;
    CarCamera* GetCurrentCamera() const override { return shown; }
};

TEST_F(RaceEffects, AFlameFacesTheCameraShownWhenItWasMadeAndAfterItsManagerIsGone) {
    ShowsOneCamera manager;
    auto* trackside = engine::GameObject::Create("Cam7");
    trackside->transform().SetPosition({40.f, 6.f, 0.f});
    manager.shown = trackside->AddComponent<CarCamera>();
    EnvCameraManager* before = EnvCameraManager::Active();
    EnvCameraManager::SetActive(&manager);
    auto* pipe = engine::GameObject::Create("Pipe");
    auto* made = engine::Instantiate(engine::Resources::Load(ringroad::racepresentation::effects::RES_NITRO_FIRE),
                                     &pipe->transform());
    ASSERT_NE(made, nullptr);
    NitroFire* flame = made->GetComponentInChildren<NitroFire>(true);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->cameraTransform.Get(), &trackside->transform());
    EnvCameraManager::SetActive(before);
    // Made with no manager at all, the flame takes the race's chase camera.
    EnvCameraManager::SetActive(nullptr);
    auto* other = engine::Instantiate(engine::Resources::Load(ringroad::racepresentation::effects::RES_NITRO_FIRE),
                                      &pipe->transform());
    EXPECT_EQ(other->GetComponentInChildren<NitroFire>(true)->cameraTransform.Get(), &mgr->carCamera->transform());
    EnvCameraManager::SetActive(before);
}

}  // namespace
