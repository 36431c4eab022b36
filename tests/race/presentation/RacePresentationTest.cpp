// The race makes its camera, sound, HUD and lap banner through the registered presentation, and its own
// defaults when nothing is registered.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "race/control/RaceManager.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/EnvCameraManager.h"
#include "race/presentation/LapFont.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// The empty subclasses add no behaviour. Their type is the mark by which the tests tell a
// registered part from a default one.
class ShownCamera : public CarCamera {};
class ShownSound : public SoundController {};
class ShownHud : public RaceUI {};
class ShownLapFont : public LapFont {
public:
    using LapFont::LapFont;
};
class ShownEnvCameras : public EnvCameraManager {};

class RacePresentationSeams : public RaceFixture {
protected:
    // The factories differ in who owns the result. Camera, sound and HUD are components, returned
    // as plain pointers and kept by their game objects; the lap font and the environment cameras
    // are handed over as unique pointers.
    static RacePresentation AllParts() {
        RacePresentation parts;
        parts.carCamera = [](engine::GameObject& go) -> CarCamera* { return go.AddComponent<ShownCamera>(); };
        parts.soundController = [](engine::GameObject& go) -> SoundController* {
            return go.AddComponent<ShownSound>();
        };
        // The HUD makes its own game object and leaves the manager argument unused, so its link to
        // the race has to be set by the race itself, as the registered-parts test checks.
        parts.raceUI = [](RaceManager&) -> RaceUI* {
            return engine::GameObject::Create("ShownHud")->AddComponent<ShownHud>();
        };
        parts.lapFont = [](ZorRaceWay* way) -> std::unique_ptr<LapFont> { return std::make_unique<ShownLapFont>(way); };
        parts.envCameras = []() -> std::unique_ptr<EnvCameraManager> { return std::make_unique<ShownEnvCameras>(); };
        return parts;
    }
    RaceSession::Options OneLap() const {
        RaceSession::Options o;
        o.levelId = LevelOf(0, 0);
        o.circles = 1;
        o.countDownSeconds = 0.1f;
        return o;
    }
};

// The types are compared with typeid because a subclass left over from another registration would
// pass a dynamic_cast to the base.
TEST_F(RacePresentationSeams, ARaceWithNothingRegisteredGetsTheDefaults) {
    RaceManager* race = StartRace(OneLap());
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->carCamera, nullptr);
    EXPECT_EQ(typeid(*race->carCamera), typeid(CarCamera));
    EXPECT_FLOAT_EQ(race->carCamera->countDownSeconds, 0.1f);
    ASSERT_NE(race->sound, nullptr);
    EXPECT_EQ(typeid(*race->sound), typeid(SoundController));
    ASSERT_NE(race->raceUI, nullptr);
    EXPECT_EQ(typeid(*race->raceUI), typeid(RaceUI));
    ASSERT_NE(race->lapFont, nullptr);
    EXPECT_EQ(typeid(*race->lapFont), typeid(LapFont));
    // The environment cameras are asked of the registry directly, since the other parts can be
    // read from the race but these are made on request.
    auto env = RacePresentation::Get().CreateEnvCameras();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(typeid(*env), typeid(EnvCameraManager));
    // Running to the end shows that the parts work together in a race, beyond having been created.
    EXPECT_TRUE(RunUntil(RaceStatus::Stoped));
}

TEST_F(RacePresentationSeams, ARegisteredPresentationMakesEveryPartAndTheRaceStillEnds) {
    RacePresentation::Register(AllParts());
    RaceManager* race = StartRace(OneLap());
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->carCamera, nullptr);
    EXPECT_NE(dynamic_cast<ShownCamera*>(race->carCamera), nullptr);
    // The session's count-down length reaches the presentation's camera too.
    EXPECT_FLOAT_EQ(race->carCamera->countDownSeconds, 0.1f);
    EXPECT_NE(dynamic_cast<ShownSound*>(race->sound), nullptr);
    EXPECT_NE(dynamic_cast<ShownHud*>(race->raceUI), nullptr);
    // The factory above does not pass the manager on, so this link proves that the race connects a
    // foreign HUD itself.
    EXPECT_EQ(race->raceUI->raceMgr, race);
    EXPECT_NE(dynamic_cast<ShownLapFont*>(race->lapFont.get()), nullptr);
    EXPECT_NE(dynamic_cast<ShownEnvCameras*>(RacePresentation::Get().CreateEnvCameras().get()), nullptr);
    EXPECT_TRUE(RunUntil(RaceStatus::Stoped));
}

TEST_F(RacePresentationSeams, ResettingPutsTheDefaultsBack) {
    RacePresentation::Register(AllParts());
    // Registration is global and outlives a race. Without the reset, the race below would get the
    // Shown parts, and the exact type checks would fail.
    RacePresentation::ResetForTests();
    RaceManager* race = StartRace(OneLap());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(typeid(*race->carCamera), typeid(CarCamera));
    EXPECT_EQ(typeid(*race->raceUI), typeid(RaceUI));
}

}  // namespace
