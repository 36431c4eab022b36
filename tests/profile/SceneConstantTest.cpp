/*
 * Drives the switching between the screens of the common scene, and the loading scene, without the
 * real screens. Fake service factories are registered in place of the real ones and funnel each
 * creation into one shared Screens record, which the tests then query for what is alive, how often
 * it was built and which root controller it was given. A test normally opens the scene, replaces a
 * screen and then steps a frame, because a removed object goes away only at the end of a frame.
 * The mode flag and indices checked along the way are static and belong to SceneConstant.
 */
#include "profile/SceneConstant.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "EngineTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/services/OnlineServices.h"

namespace {

using services::Registered;

// Stands in for a screen's controller.
class FakeScreen : public services::AbstractController {};

// Creates the fake screens the way the real ones are made: the live instance is re-activated, or a new one built.
struct Screens {
    // Held by Ref and not by raw pointer, so that Get() gives null once the object is destroyed;
    // the tests rely on this to see that a screen is gone.
    std::map<std::string, engine::Ref<FakeScreen>> live;
    // Counts new builds only. A screen that is switched on again returns early from Create and
    // leaves its count alone.
    std::map<std::string, int> built;
    std::map<std::string, services::CommonController*> rootSeen;

    // The root is recorded before the early return, so a re-activation also updates it.
    void Create(const std::string& name, services::CommonController* root) {
        rootSeen[name] = root;
        // A name not seen before gets an empty Ref here and falls through to a new build. An
        // object already marked for destruction is still reachable until the frame ends, so it
        // must be passed over: re-activating it would leave no screen after that frame.
        if (FakeScreen* screen = live[name].Get(); screen && !screen->gameObject()->IsDestroying()) {
            screen->gameObject()->SetActive(true);
            return;
        }
        auto* object = engine::GameObject::Create(name);
        live[name] = engine::Ref<FakeScreen>(object->AddComponent<FakeScreen>());
        ++built[name];
    }
    FakeScreen* Get(const std::string& name) { return live[name].Get(); }
};

// Keeps a bare pointer to the fixture's record, so the registration has to be dropped while the
// fixture still exists. TearDown does that.
struct FakeFrontend : services::FrontendServices {
    Screens* screens;
    explicit FakeFrontend(Screens* s) : screens(s) {}
    void CreateLevel(services::CommonController* c) override { screens->Create("ViewLevel", c); }
    void CreateCar(services::CommonController* c) override { screens->Create("ViewCar", c); }
    void CreateExam(services::CommonController* c) override { screens->Create("ViewExam", c); }
};

struct FakeOnline : services::OnlineServices {
    Screens* screens;
    explicit FakeOnline(Screens* s) : screens(s) {}
    void CreateAwardRank(services::CommonController* c) override { screens->Create("ViewAwardRank", c); }
};

// Registers the fakes and a minimal common scene after the engine is up, and takes the fakes away
// before the engine goes down.
class SceneConstantTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Registered<services::FrontendServices>::Register(std::make_unique<FakeFrontend>(&screens));
        Registered<services::OnlineServices>::Register(std::make_unique<FakeOnline>(&screens));
        engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [] {
            auto* root = engine::GameObject::Create("CameraBG");
            root->tag = Constant::TAG_CAMERA_BG;
            root->AddComponent<services::CommonController>();
        });
    }
    void TearDown() override {
        Registered<services::FrontendServices>::ResetForTests();
        Registered<services::OnlineServices>::ResetForTests();
        HeadlessEngineTest::TearDown();
    }
    // Opens the common scene on a screen and lets its root controller start.
    void Open(int scene) {
        SceneConstant::ShowCommonScene(scene);
        Step(2);
    }

    Screens screens;
};

TEST_F(SceneConstantTest, OpeningOnThePrizeRaceListCreatesItInPrizeRaceMode) {
    Open(SceneConstant::Award);
    ASSERT_NE(screens.Get("ViewAwardRank"), nullptr);
    EXPECT_TRUE(SceneConstant::isAwardRank);
    EXPECT_EQ(SceneConstant::sceneIndex, 0);
    // Nothing has been left yet right after opening, and -1 says so.
    EXPECT_EQ(SceneConstant::SceneLast(), -1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "CommonScene");
    // The screen got the scene's root controller.
    EXPECT_EQ(screens.rootSeen["ViewAwardRank"], SceneConstant::CommonController());
    EXPECT_NE(SceneConstant::CommonController(), nullptr);
}

TEST_F(SceneConstantTest, TheLevelMapIsOnlyDeactivatedWhenLeft) {
    Open(SceneConstant::Level);
    // The raw pointer is kept to compare identity later. It stays valid because the map is only
    // switched off, never destroyed, in this test.
    FakeScreen* map = screens.Get("ViewLevel");
    ASSERT_NE(map, nullptr);

    SceneConstant::ReplaceScene(map, SceneConstant::Level, SceneConstant::Car);
    Step();
    EXPECT_FALSE(map->gameObject()->activeSelf());
    ASSERT_NE(screens.Get("ViewCar"), nullptr);
    EXPECT_EQ(SceneConstant::SceneLast(), SceneConstant::Level);

    // Going back shows the two policies side by side: the car screen is destroyed, while the map
    // is switched on again and its build count stays at 1.
    SceneConstant::ReplaceScene(screens.Get("ViewCar"), SceneConstant::Car, SceneConstant::Level);
    Step();
    EXPECT_EQ(screens.Get("ViewCar"), nullptr);  // removed at the end of that frame
    EXPECT_EQ(screens.Get("ViewLevel"), map);    // the same map, with its state
    EXPECT_TRUE(map->gameObject()->activeSelf());
    EXPECT_EQ(screens.built["ViewLevel"], 1);
    EXPECT_EQ(SceneConstant::SceneLast(), SceneConstant::Car);
}

TEST_F(SceneConstantTest, OtherScreensAreRemovedAndBuiltAgain) {
    Open(SceneConstant::Exam);
    SceneConstant::ReplaceScene(screens.Get("ViewExam"), SceneConstant::Exam, SceneConstant::Car);
    Step();
    EXPECT_EQ(screens.Get("ViewExam"), nullptr);
    // SceneLast() is evaluated before the call changes it, so this returns to Exam, the screen
    // left in the first replacement.
    SceneConstant::ReplaceScene(screens.Get("ViewCar"), SceneConstant::Car, SceneConstant::SceneLast());
    Step();
    ASSERT_NE(screens.Get("ViewExam"), nullptr);
    // One build on opening and one on return, unlike the map, which is built once.
    EXPECT_EQ(screens.built["ViewExam"], 2);
    EXPECT_FALSE(SceneConstant::isAwardRank);
}

TEST_F(SceneConstantTest, WithoutAPreviousScreenTheLastIsTheOneBeforeTheNew) {
    // With no previous screen given, the last index is derived from the new one. Level and Car
    // both expect 0, so the derived value does not drop below zero.
    const struct {
        int current;
        int last;
    } cases[] = {
        {SceneConstant::Level, 0}, {SceneConstant::Car, 0}, {SceneConstant::Exam, 1}, {SceneConstant::Award, 2}};
    for (const auto& c : cases) {
        SceneConstant::ReplaceScene(nullptr, std::nullopt, c.current);
        EXPECT_EQ(SceneConstant::SceneLast(), c.last) << c.current;
        EXPECT_EQ(SceneConstant::SceneCurrent(), c.current);
    }
    // ...and the leaving screen, when given, is only deactivated.
    Open(SceneConstant::Exam);
    FakeScreen* exam = screens.Get("ViewExam");
    // Exam is normally destroyed when left, as the test above shows, but this route only switches
    // it off, so the same pointer is still live after the frame.
    SceneConstant::ReplaceLastScene(exam);
    Step();
    EXPECT_EQ(screens.Get("ViewExam"), exam);
    EXPECT_FALSE(exam->gameObject()->activeSelf());
}

TEST_F(SceneConstantTest, PrizeRaceModeLastsUntilTheMapOrTheExamsAreCreated) {
    Open(SceneConstant::Award);
    SceneConstant::ReplaceScene(screens.Get("ViewAwardRank"), SceneConstant::Award, SceneConstant::Car);
    Step();
    EXPECT_TRUE(SceneConstant::isAwardRank);  // the car screen keeps it
    SceneConstant::ReplaceScene(screens.Get("ViewCar"), SceneConstant::Car, SceneConstant::Level);
    // Checked without a step: the flag changes during the call itself, not at the end of the
    // frame.
    EXPECT_FALSE(SceneConstant::isAwardRank);
    // Set by hand so that the exam case is tested on its own, since creating the map has already
    // cleared the flag.
    SceneConstant::isAwardRank = true;
    SceneConstant::CreateScene(SceneConstant::Exam);
    EXPECT_FALSE(SceneConstant::isAwardRank);
}

TEST_F(SceneConstantTest, AnUnknownScreenCreatesNothingButTheLeavingScreenStillGoes) {
    Open(SceneConstant::Exam);
    SceneConstant::isAwardRank = true;
    // A non-zero value makes the reset to 0 visible even though no screen is created for 7.
    SceneConstant::sceneIndex = 2;
    SceneConstant::ReplaceScene(screens.Get("ViewExam"), SceneConstant::Exam, 7);
    Step();
    EXPECT_EQ(screens.Get("ViewExam"), nullptr);
    // The map gains a key only through a build, so a size of 1 means that ViewExam is still the
    // only screen ever built.
    EXPECT_EQ(screens.built.size(), 1u);
    EXPECT_TRUE(SceneConstant::isAwardRank);
    EXPECT_EQ(SceneConstant::sceneIndex, 0);
}

TEST_F(SceneConstantTest, OutsideTheCommonSceneThereIsNoRootController) {
    EXPECT_EQ(SceneConstant::CommonController(), nullptr);
    SceneConstant::CreateScene(SceneConstant::Car);
    EXPECT_EQ(screens.rootSeen["ViewCar"], nullptr);
}

TEST_F(SceneConstantTest, TheDefaultScreensOnlyLog) {
    // Dropping the fake brings back the default implementation, whose log line is the only trace
    // it leaves.
    Registered<services::FrontendServices>::ResetForTests();
    engine::LogCapture log;
    SceneConstant::CreateScene(SceneConstant::Level);
    EXPECT_TRUE(log.Contains("LevelController::Create"));
}

class LoadingSceneTest : public HeadlessEngineTest {};

TEST_F(LoadingSceneTest, TheLoadingSceneLoadsTheNamedSceneOrTheOneNamedBefore) {
    std::string seen;
    // The builder runs when the scene is loaded, so it records the name a real loading scene would
    // read at that moment.
    engine::SceneManager::Register(Constant::SCENE_NAME_LOADING, [&] { seen = Constant::SceneName2Load(); });
    Constant::ReplaceSceneWithLoading("", "Track01");
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadingScene");
    EXPECT_EQ(seen, "Track01");
    EXPECT_EQ(Constant::SceneNameLast(), "");

    seen.clear();
    // An empty target keeps the name from the call before, Track01, while the name of the scene
    // being left is still updated.
    Constant::ReplaceSceneWithLoading("MainScene", "");
    Step();
    EXPECT_EQ(seen, "Track01");
    EXPECT_EQ(Constant::SceneNameLast(), "MainScene");
}

}  // namespace
