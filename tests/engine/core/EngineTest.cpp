/*
 * Runs the engine's loop with fake backends and compares what they record with the expected order.
 * In the frame tests, backends and components write to one shared journal, so a single list shows
 * how engine stages and component callbacks interleave. The pacing tests build an engine of their
 * own and replace its clock and sleep, so their waits are exact and cost no real time. The last
 * test covers SafeCall, which guards a callback against a missing target or a thrown exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct FakePhysics : PhysicsBackend {
    Journal* j;
    explicit FakePhysics(Journal& journal) : j(&journal) {}
    // The step is logged in whole milliseconds, so 0.01 s reads as "physics.Step 10".
    void Step(float dt) override { j->lines.push_back("physics.Step " + std::to_string(static_cast<int>(dt * 1000))); }
    void DispatchCallbacks() override { j->lines.push_back("physics.Dispatch"); }
};
struct FakeRenderer : RenderBackend {
    Journal* j;
    explicit FakeRenderer(Journal& journal) : j(&journal) {}
    void Render() override { j->lines.push_back("render"); }
};
struct FakeAudio : AudioBackend {
    Journal* j;
    explicit FakeAudio(Journal& journal) : j(&journal) {}
    void Update() override { j->lines.push_back("audio"); }
};
struct FakeInput : InputBackend {
    // Borrowed, as in the other fakes: the engine owns the backend, but the journal belongs to the
    // test.
    Journal* j;
    int framesLeft;
    FakeInput(Journal& journal, int frames) : j(&journal), framesLeft(frames) {}
    // False means the window has closed. With 5 frames the first four polls return true and the
    // fifth false, and Run still counts that fifth frame.
    bool Poll() override {
        j->lines.push_back("input");
        return --framesLeft > 0;
    }
};

class EngineTest : public EngineFixture {
protected:
    Journal journal;
};

// A frame of 0.02 s holds two fixed steps of 0.01 s, so FixedUpdate, the physics step and its
// callbacks come twice, each time in that order. Start comes before the first of them, and drawing
// and sound come after all game code.
TEST_F(EngineTest, BackendsRunAtTheirPlaceInTheFrame) {
    Engine().SetPhysics(std::make_unique<FakePhysics>(journal));
    Engine().SetRenderer(std::make_unique<FakeRenderer>(journal));
    Engine().SetAudio(std::make_unique<FakeAudio>(journal));
    // Far more frames than the test steps, so the window does not close during it.
    Engine().SetInput(std::make_unique<FakeInput>(journal, 100));
    Engine().AddFrameHook([this] { journal.lines.push_back("hook"); });
    GameObject::Create("Car")->AddComponent<Probe>(journal);
    Time::SetFixedDeltaTime(0.01f);
    // Adding the probe has already logged its Awake and OnEnable; they are dropped so the list
    // holds the frame alone.
    journal.lines.clear();
    Step();
    EXPECT_THAT(journal.lines, ElementsAre("input", "hook", "Car.Start", "Car.FixedUpdate", "physics.Step 10",
                                           "physics.Dispatch", "Car.FixedUpdate", "physics.Step 10", "physics.Dispatch",
                                           "Car.Update", "Car.LateUpdate", "render", "audio"));
}

TEST_F(EngineTest, RunStopsWhenTheWindowClosesOrTheGameQuits) {
    // Quits in its third Update and notes whether the engine told it about the quit.
    struct Quitter : Component {
        void Update() override {
            if (++frames == 3) Application::Quit();
        }
        int frames = 0;
        void OnApplicationQuit() override { quitSeen = true; }
        bool quitSeen = false;
    };
    Engine().SetInput(std::make_unique<FakeInput>(journal, 5));
    EXPECT_EQ(Engine().Run(), 5);
    auto* q = GameObject::Create("Q")->AddComponent<Quitter>();
    // Without an input backend no window can close, so it is the component's Quit that ends the
    // next run.
    Engine().SetInput(nullptr);
    EXPECT_EQ(Engine().Run(), 3);
    EXPECT_TRUE(q->quitSeen);
    // The quit is not used up by the run it ended: a later Run returns before its first frame,
    // though it was allowed ten.
    EXPECT_EQ(Engine().Run(10), 0);  // still quitting
}

// The loop of a windowed game on a clock of its own: a frame costs no time, so every frame's wait is its whole
// period. A target of 0 or less leaves the pace to the engine, which still sleeps.
TEST(EnginePacing, TheLoopSleepsToTheTargetRateAndToTheDefaultWhenTheTargetLeavesItToTheEngine) {
    const struct {
        int target;
        int paced;
    } cases[] = {{50, 50}, {120, 120}, {0, Engine::DEFAULT_FRAME_RATE}, {-1, Engine::DEFAULT_FRAME_RATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Engine::Options o;
        o.headless = false;
        Engine engine(o);
        Application::SetTargetFrameRate(c.target);
        EXPECT_EQ(Engine::PacedFrameRate(), c.paced);
        // The clock stands still except when the fake sleep moves it by the time asked for. At a
        // target of 50 each wait is therefore exactly 0.02 s, and a real sleep's inaccuracy cannot
        // blur the check.
        double now = 100.0;
        std::vector<double> waits;
        engine.SetPacingForTests([&] { return now; },
                                 [&](double seconds) {
                                     waits.push_back(seconds);
                                     now += seconds;
                                 });
        EXPECT_EQ(engine.Run(6), 6);
        ASSERT_EQ(waits.size(), 6u) << "a wait after every frame";
        for (double w : waits) EXPECT_NEAR(w, 1.0 / c.paced, 1e-9);
    }
    // The target rate is static and outlives the local engine, so it is reset for the tests that
    // follow.
    Application::ResetForTests();
}

// A picture drawn goes to the screen before the loop pauses for the next frame's turn; a loop behind its pace
// does not pause, and leaves the picture to the next frame's drawing (the backend shows it then), and the last one
// is shown as the loop ends.
TEST(EnginePacing, APictureIsShownBeforeEachPauseAndLeftToTheNextFrameWhenBehind) {
    // Drawing moves the fake clock by its cost, which is how a slow frame is made without waiting.
    struct Screen : RenderBackend {
        std::vector<std::string>* lines;
        double* now;
        double cost;
        void Render() override {
            lines->push_back("render");
            *now += cost;
        }
        void Show() override { lines->push_back("show"); }
    };
    // At 50 frames a second a frame has 0.02 s. With no cost, each of three frames is shown before
    // its pause, and the loop's end shows once more, which makes four. A cost of 1 s puts the loop
    // behind at once, so it never pauses and shows just at the end.
    const struct {
        double cost;  // seconds a frame's drawing takes
        std::vector<std::string> want;
    } cases[] = {
        {0.0, {"render", "show", "render", "show", "render", "show", "show"}},
        {1.0, {"render", "render", "render", "show"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        Engine::Options o;
        o.headless = false;
        Engine engine(o);
        Application::SetTargetFrameRate(50);
        double now = 100.0;
        std::vector<std::string> lines;
        auto screen = std::make_unique<Screen>();
        screen->lines = &lines;
        screen->now = &now;
        screen->cost = c.cost;
        engine.SetRenderer(std::move(screen));
        engine.SetPacingForTests([&] { return now; }, [&](double seconds) { now += seconds; });
        EXPECT_EQ(engine.Run(3), 3);
        EXPECT_EQ(lines, c.want);
    }
    Application::ResetForTests();
}

// Of the five calls that should be refused or fail, none may raise the counter, so it ends at the
// 1 from the first call. The exception must not get out, and its log line names the callback, the
// target and the message.
TEST_F(EngineTest, SafeCallSkipsGoneAndInactiveTargetsAndContainsFailures) {
    Probe* p = GameObject::Create("Target")->AddComponent<Probe>(journal);
    int calls = 0;
    LogCapture log;
    SafeCall(p, "OnTriggerEnter", [&] { ++calls; });
    SafeCall(p, "OnTriggerEnter", [] { throw std::runtime_error("bad contact"); });
    EXPECT_TRUE(log.Contains("OnTriggerEnter of Target failed: bad contact"));
    p->gameObject()->SetActive(false);
    SafeCall(p, "OnTriggerEnter", [&] { ++calls; });
    // Made active again, so that the next call is refused for the destruction alone. The object
    // stays in memory until the frame ends, which keeps the pointer usable.
    p->gameObject()->SetActive(true);
    Destroy(p->gameObject());
    SafeCall(p, "OnTriggerEnter", [&] { ++calls; });
    SafeCall(nullptr, "OnTriggerEnter", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
