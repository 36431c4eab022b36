/*
 * Runs scene loads, templates, lookups and messages against a live engine and checks the order in
 * which things happened. Probes and small local components write to one journal, which several
 * tests clear just before the step they examine. LoadScene and LoadSceneAsync only place a
 * request. The swap comes at the end of a frame inside Step: objects that are not kept are
 * destroyed, the registered builder runs, and then the new objects wake, with their Start in the
 * next frame. Templates use builders too, but Instantiate runs them at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

#include <thread>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineFixture {
protected:
    // Probes keep a reference to it; as a member of the fixture it stays alive through TearDown.
    Journal journal;
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::Register("MainScene", [this] { GameObject::Create("Menu")->AddComponent<Probe>(journal); });
        SceneManager::Register("RaceScene", [this] { GameObject::Create("Track")->AddComponent<Probe>(journal); });
    }
    void TearDown() override {
        // The registered builders capture this fixture, so scenes and templates are reset while it
        // still exists, and before the engine fixture is taken down.
        SceneManager::ResetForTests();
        Resources::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(SceneTest, ALoadKeepsOnlyDontDestroyOnLoadObjectsAndHappensAtTheEndOfTheFrame) {
    SceneManager::LoadScene("MainScene");
    // The load takes effect at the end of this step, so Menu has woken but has not had its Start
    // yet.
    Step();
    GameObject* sound = GameObject::Create("SoundBackground");
    sound->tag = "SoundBackground";
    GameObject* child = GameObject::Create("Voice");
    child->transform().SetParent(&sound->transform());
    DontDestroyOnLoad(child);  // keeps its root, and so itself
    // A Ref turns false once its object is destroyed, where a raw pointer would be left dangling
    // after the load.
    Ref<GameObject> menu(GameObject::Find("Menu"));

    struct Loader : Component {
        std::vector<std::string>* out;
        // Asks for the load in the middle of a frame and then looks for an object of the old
        // scene, which shows that the request alone changes nothing.
        void Update() override {
            SceneManager::LoadScene("RaceScene");
            out->push_back(GameObject::Find("Menu") ? "menu still there" : "menu gone");
            Destroy(this);
        }
    };
    GameObject::Create("Loader")->AddComponent<Loader>()->out = &journal.lines;
    journal.lines.clear();
    Step();
    // The menu's last frame runs in full before the load.
    ASSERT_GE(journal.lines.size(), 3u);
    // Menu.Awake was written in the first step and cleared away, so the list opens with Start.
    EXPECT_EQ(journal.lines[0], "Menu.Start");
    EXPECT_EQ(journal.lines[1], "Menu.FixedUpdate");
    EXPECT_EQ(journal.Count("menu still there"), 1);
    EXPECT_FALSE(menu);
    EXPECT_NE(GameObject::Find("Track"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("SoundBackground"), sound);
    EXPECT_EQ(sound->transform().GetChild(0)->gameObject(), child);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    // The old scene is taken down in full before anything in the new one wakes.
    EXPECT_LT(journal.IndexOf("Menu.OnDestroy"), journal.IndexOf("Track.Awake"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "RaceScene");
}

TEST_F(SceneTest, PendingTimersAndRoutinesOfTheOldSceneNeverRunButPersistentOnesGoOn) {
    // Starts two kinds of delayed work, a one-time timer and an endless routine, that raise the
    // same counter. The pointer calls has no default, so it must be set before the step that
    // brings Start.
    struct Busy : Component {
        int* calls;
        void Start() override {
            Invoke("CloseInvoke", 0.1f, [this] { ++*calls; });
            StartCoroutine(Loop());
        }
        Routine Loop() {
            for (;;) {
                co_await WaitForSeconds{0.05f};
                ++*calls;
            }
        }
    };
    int sceneCalls = 0, keptCalls = 0;
    GameObject::Create("SceneObject")->AddComponent<Busy>()->calls = &sceneCalls;
    GameObject* kept = GameObject::Create("OnlineClient");
    kept->AddComponent<Busy>()->calls = &keptCalls;
    DontDestroyOnLoad(kept);
    // Both objects get their Start here, so their timers and routines are already waiting when the
    // load is asked for.
    Step();
    SceneManager::LoadScene("MainScene");
    SceneManager::LoadScene("RaceScene");  // the last request in a frame wins
    Step();
    EXPECT_EQ(journal.Count("Track.Awake"), 1);
    EXPECT_EQ(journal.Count("Menu.Awake"), 0);
    Step(10);
    // The scene's object goes at the end of the second frame, before even its 0.05 second wait is
    // over. The kept object's calls come from the timer once and from the loop again and again.
    EXPECT_EQ(sceneCalls, 0);
    EXPECT_GE(keptCalls, 3);
    EXPECT_EQ(journal.Count("Track.Awake"), 1);  // applied once
}

TEST_F(SceneTest, AnUnknownSceneOrTemplateLogsAndDoesNothing) {
    LogCapture log;
    SceneManager::LoadScene("TestScene");
    EXPECT_EQ(SceneManager::LoadSceneAsync("TestScene"), nullptr);
    EXPECT_EQ(Resources::Load("Prefab/Missing"), nullptr);
    // The null from Load goes straight into Instantiate, which hands it on as null, so a caller
    // may chain the two and check once at the end.
    EXPECT_EQ(Instantiate(Resources::Load("Prefab/Missing")), nullptr);
    Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "");
    EXPECT_TRUE(log.Contains("TestScene"));
    EXPECT_TRUE(log.Contains("Prefab/Missing"));
}

TEST_F(SceneTest, BackgroundLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("RaceScene");
    ASSERT_NE(op, nullptr);
    // Must be set before the frames run: with the default, the load goes on to activate by itself,
    // as it does in the loading screen test below.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Five frames are more than the load needs, so it is the flag alone that holds it at 0.9, with
    // the new scene not yet built.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Track"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(GameObject::Find("Track"), nullptr);
}

TEST_F(SceneTest, ABuilderReportsItsStepsWhileTheKeptScreenIsStillUpAndDrawn) {
    // Counts the pictures drawn and notes, for each, whether the loading screen is there.
    struct Screen : RenderBackend {
        std::vector<std::string>* out;
        void Render() override { out->push_back(GameObject::Find("Briefing") ? "drawn with briefing" : "drawn"); }
    };
    auto screen = std::make_unique<Screen>();
    // Set before the move: afterwards screen is empty and the engine owns the renderer.
    screen->out = &journal.lines;
    Engine().SetRenderer(std::move(screen));
    SceneManager::Register("SteppedScene", [this] {
        journal.lines.push_back(GameObject::Find("Briefing") ? "build sees briefing" : "build alone");
        // The figures try both rules: 0.4 comes after 0.5 and is dropped, and 2 is cut to 1, so
        // four of the five reports get through.
        for (float done : {0.25f, 0.5f, 0.4f, 0.75f, 2.f}) {
            GameObject::Create("Part")->AddComponent<Probe>(journal);
            SceneManager::ReportBuildProgress(done);
        }
    });
    SceneManager::ReportBuildProgress(0.5f);  // outside a build: nothing happens
    GameObject::Create("Briefing")->AddComponent<Probe>(journal);
    GameObject::Create("Backdrop")->AddComponent<Probe>(journal);
    // Only Briefing is kept. Backdrop stays ordinary, so the test can tell the two moments of
    // destruction apart.
    SceneManager::KeepWhileBuilding(*GameObject::Find("Briefing"));
    Step();
    auto op = SceneManager::LoadSceneAsync("SteppedScene");
    ASSERT_NE(op, nullptr);
    std::vector<float> heard;
    // Attached before the next step, because the reports arrive while the builder is running
    // inside Step.
    op->onBuildProgress = [&heard](float done) { heard.push_back(done); };
    journal.lines.clear();
    Step(3);
    ASSERT_TRUE(op->isDone());
    // A lower figure is ignored and a higher one than the whole is the whole.
    EXPECT_THAT(heard, ElementsAre(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_FLOAT_EQ(op->buildProgress(), 1.f);
    EXPECT_EQ(journal.Count("build sees briefing"), 1);
    // Each accepted report draws a picture in the middle of the build; the dropped 0.4 draws none.
    EXPECT_EQ(journal.Count("drawn with briefing"), 1 + 4) << "the frame before the build, then one a step";
    // The kept screen goes after the build but before anything built wakes; what was not kept goes first.
    EXPECT_LT(journal.IndexOf("Backdrop.OnDestroy"), journal.IndexOf("build sees briefing"));
    EXPECT_GT(journal.IndexOf("Briefing.OnDestroy"), journal.IndexOf("build sees briefing"));
    // The parts were created while Briefing was still there, but objects made by a builder wait
    // for their Awake until the build is over.
    EXPECT_LT(journal.IndexOf("Briefing.OnDestroy"), journal.IndexOf("Part.Awake"));
    EXPECT_EQ(GameObject::Find("Briefing"), nullptr);
    // The renderer holds a pointer into the journal, so it is taken out before the fixture goes
    // away.
    Engine().SetRenderer(nullptr);
}

TEST_F(SceneTest, AScenesFirstPictureIsDrawnOnlyAfterItsStarts) {
    struct Screen : RenderBackend {
        std::vector<std::string>* out;
        void Render() override { out->push_back("drawn"); }
    };
    auto screen = std::make_unique<Screen>();
    screen->out = &journal.lines;
    Engine().SetRenderer(std::move(screen));
    SceneManager::Register("Menu", [this] { GameObject::Create("Label")->AddComponent<Probe>(journal); });
    Step();
    journal.lines.clear();
    SceneManager::LoadScene("Menu");
    Step();
    EXPECT_EQ(journal.Count("drawn"), 0) << "built at the frame's end, not started yet";
    Step();
    EXPECT_EQ(journal.Count("drawn"), 1);
    EXPECT_LT(journal.IndexOf("Label.Start"), journal.IndexOf("drawn"));
    // Run counts pictures: a load costs one frame more, not one picture less.
    SceneManager::LoadScene("Menu");
    journal.lines.clear();
    // Three pictures with a load pending take four frames, since the frame that builds the scene
    // draws none. The return value counts the pictures.
    EXPECT_EQ(Engine().Run(3), 3);
    EXPECT_EQ(journal.Count("drawn"), 3);
    Engine().SetRenderer(nullptr);
}

TEST_F(SceneTest, ARoutineAwaitingABackgroundLoadDiesWithTheSceneItReplaces) {
    struct LoadingScreen : Component {
        std::vector<std::string>* out;
        // Runs on the very object that the load destroys. Its coroutine is destroyed along with
        // that object, so the wait on op has nothing left to resume.
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync("RaceScene");
            while (op->progress() < 0.9f) {
                out->push_back("loading");
                co_await NextFrame{};
            }
            out->push_back("ready");
            co_await op;
            out->push_back("after activation");  // never: this object went with the old scene
        }
    };
    auto* screen = GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
    screen->out = &journal.lines;
    screen->StartCoroutine(screen->Load());
    // After these steps screen points to a destroyed component, so the checks read only the
    // journal and look the object up by name.
    Step(4);
    EXPECT_EQ(journal.Count("loading"), 2);  // at the start and in the frame that asked
    EXPECT_EQ(journal.Count("ready"), 1);
    EXPECT_EQ(journal.Count("after activation"), 0);
    EXPECT_EQ(journal.Count("Track.Awake"), 1);
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);
}

TEST_F(SceneTest, TemplatesAwakeParentsFirstAfterTheTreeExistsAndAreNamedClone) {
    // Its Awake writes down what it can see at that moment, which shows whether the builder had
    // already finished.
    struct Reader : Component {
        std::string* seen;
        int speed = 0;
        void Awake() override {
            *seen += name() + " sees speed " + std::to_string(speed) + " and " +
                     std::to_string(transform().childCount()) + " children; ";
        }
    };
    std::string seen;
    const Template* car = Resources::Register("Prefab/Vehicles/Car", [&](GameObject& root) {
        root.tag = "Player";
        root.AddComponent<Reader>()->seen = &seen;
        // Set after AddComponent: an Awake run on the spot would report speed 0 and no children.
        root.GetComponent<Reader>()->speed = 40;
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<Reader>()->seen = &seen;
        body->transform().SetParent(&root.transform(), false);
        body->transform().SetLocalPosition({0, 1, 0});
    });
    EXPECT_EQ(Resources::Load("Prefab/Vehicles/Car"), car);
    GameObject* parent = GameObject::Create("Grid");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* a = Instantiate(car, &parent->transform());
    GameObject* b = Instantiate(car, Vector3(0, 0, 5), Quaternion::Euler(0, 90, 0));
    // No Step came in between, so Instantiate itself runs the builder and wakes the tree before it
    // returns. The text appears twice because the builder runs anew for each instance, root first
    // and then Body.
    EXPECT_EQ(seen,
              "Car(Clone) sees speed 40 and 1 children; Body sees speed 0 and 0 children; "
              "Car(Clone) sees speed 40 and 1 children; Body sees speed 0 and 0 children; ");
    EXPECT_EQ(a->name, "Car(Clone)");
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    // The car and Body both have a local x of 0, so the 10 comes from Grid, the parent passed to
    // Instantiate.
    EXPECT_NEAR(a->transform().Find("Body")->position().x, 10.f, 1e-5f);
    EXPECT_NEAR(b->transform().position().z, 5.f, 1e-5f);
    // A yaw of 90 turns forward from (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(b->transform().forward().x, 1.f, 1e-5f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
}

TEST_F(SceneTest, InstancesMadeInsideBuildersKeepTheirPlainNames) {
    const Template* wheel = Resources::Register("Prefab/Vehicles/Wheel", [](GameObject&) {});
    const Template* car = Resources::Register("Prefab/Vehicles/Car",
                                              [wheel](GameObject& root) { Instantiate(wheel, &root.transform()); });
    // Here Instantiate is called by a scene builder, so the car counts as part of the scene and
    // stays "Car".
    SceneManager::Register("Garage", [car] { Instantiate(car); });
    SceneManager::LoadScene("Garage");
    Step();
    GameObject* placed = GameObject::Find("Car");
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed->transform().Find("Wheel"), nullptr);
    GameObject* spawned = Instantiate(car);
    // Called outside a builder, the same template gets the suffix on its root. The wheel is still
    // made inside the car's builder and keeps its plain name, so a lookup by path works for both
    // cars.
    EXPECT_EQ(spawned->name, "Car(Clone)");
    EXPECT_NE(spawned->transform().Find("Wheel"), nullptr);
}

TEST_F(SceneTest, LookupsByNameTagPathAndType) {
    GameObject* root = GameObject::Create("UI Root");
    root->tag = "UIRoot";
    GameObject* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&root->transform());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform().SetParent(&panel->transform());
    Probe* deep = hidden->AddComponent<Probe>(journal);
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("UI Root/Panel"), panel);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive objects are not found by name
    // A path lookup through a Transform does reach inactive children, unlike GameObject::Find.
    EXPECT_EQ(root->transform().Find("Panel/Hidden"), &hidden->transform());
    // The only Probe sits on an inactive object, so it is skipped unless the argument asks for
    // inactive ones too.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), deep);
    // The upward search begins at the object itself, so its own Transform is the first match, not
    // the panel's.
    EXPECT_EQ(deep->GetComponentInParent<Transform>(), &hidden->transform());
    EXPECT_EQ(GameObject::FindWithTag("UIRoot"), root);
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
}

TEST_F(SceneTest, MessagesReachOnlyRegisteredHandlersAndPostedOnesArriveNextFrame) {
    GameObject* stub = GameObject::Create("PlexaStub");
    std::vector<std::string> got;
    stub->RegisterMessage("OnVideoClosed", [&](const std::string& text) { got.push_back("closed:" + text); });
    LogCapture log;
    // A sent message runs its handler before the call returns, and the result tells whether a
    // handler was found. An unknown object and an unregistered message both give false.
    EXPECT_TRUE(SendMessageTo("PlexaStub", "OnVideoClosed", "now"));
    EXPECT_FALSE(SendMessageTo("PlexaStub", "DeleteEverything", ""));
    EXPECT_FALSE(SendMessageTo("Nobody", "OnVideoClosed", ""));
    EXPECT_TRUE(log.Contains("DeleteEverything"));

    // Posting from another thread only queues the message. The handler runs inside Step on the
    // test's thread, so got needs no lock.
    std::thread bridge([] {
        for (int i = 0; i < 3; ++i) PostMessage("PlexaStub", "OnVideoClosed", std::to_string(i));
    });
    bridge.join();
    // The join has made sure that all three messages are posted, yet only the directly sent one
    // has arrived. The next step delivers the rest in the order they were posted.
    EXPECT_EQ(got.size(), 1u);
    Step();
    EXPECT_THAT(got, ElementsAre("closed:now", "closed:0", "closed:1", "closed:2"));
}

}  // namespace
