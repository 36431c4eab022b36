/*
 * Drives coroutines frame by frame and checks when each stretch of their code runs. StartCoroutine
 * runs a routine at once up to its first wait; after that Step advances the engine, which resumes
 * the routines whose wait is over. The routines write marks into Runner::seen, and the tests
 * compare them in order. A routine is tied to the component it was started on and ends when that
 * object is destroyed or deactivated, though not when only the component is disabled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Runner : Component {
    std::vector<std::string> seen;
};

class RoutineTest : public EngineFixture {
protected:
    Runner* runner = nullptr;
    // The base SetUp comes first, since creating the Runner object needs the engine it prepares.
    void SetUp() override {
        EngineFixture::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
    // Frame number at which each mark was reached.
    static Routine Marks(std::vector<std::string>& out) {
        out.push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        out.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.1f};
        out.push_back("game@" + std::to_string(Time::frameCount()));
        co_await WaitForSecondsRealtime{0.1f};
        out.push_back("real@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenAtMostOnceAFrame) {
    Step();
    runner->StartCoroutine(Marks(runner->seen));
    EXPECT_THAT(runner->seen, ElementsAre("start@1"));
    Step(20);
    // Started in frame 1, the routine passes NextFrame in frame 2. The 0.1 seconds of game time
    // then take five frames, to 7, and the 0.1 seconds of real time five more, to 12.
    EXPECT_THAT(runner->seen, ElementsAre("start@1", "next@2", "game@7", "real@12"));
}

TEST_F(RoutineTest, GameWaitsFreezeAtScaleZeroWhileRealTimeWaitsRunOn) {
    auto game = [](std::vector<std::string>& out) -> Routine {
        co_await WaitForSeconds{0.1f};
        out.push_back("game");
    };
    auto real = [](std::vector<std::string>& out) -> Routine {
        co_await WaitForSecondsRealtime{0.1f};
        out.push_back("real");
    };
    // At scale 0 game time stands still, so 30 frames finish only the real-time wait. Back at
    // scale 1 the game wait still has its full 0.1 seconds to go, which the six frames cover.
    Time::SetTimeScale(0.f);
    runner->StartCoroutine(game(runner->seen));
    runner->StartCoroutine(real(runner->seen));
    Step(30);
    EXPECT_THAT(runner->seen, ElementsAre("real"));
    Time::SetTimeScale(1.f);
    Step(6);
    EXPECT_THAT(runner->seen, ElementsAre("real", "game"));
}

TEST_F(RoutineTest, WaitUntilAnAwaitableAndANestedRoutine) {
    struct Operation {
        bool done = false;
        bool IsDone() const { return done; }
    };
    auto op = std::make_shared<Operation>();
    bool flag = false;
    auto child = [](std::vector<std::string>& out) -> Routine {
        out.push_back("child");
        co_await NextFrame{};
        out.push_back("child done");
    };
    // The captures live in the closure and not in the coroutine's own frame, so parent, flag and
    // op must all stay alive until the routine has ended.
    auto parent = [&](std::vector<std::string>& out) -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        out.push_back("flag");
        co_await op;
        out.push_back("op");
        co_await child(out);
        out.push_back("after child");
    };
    runner->StartCoroutine(parent(runner->seen));
    Step(3);
    EXPECT_TRUE(runner->seen.empty());
    flag = true;
    Step();
    op->done = true;
    Step();
    // All of this fits in one step: once op is done the parent runs on, and awaiting the child
    // starts it at once, up to its own first wait. In the next step the child's end resumes the
    // parent within the same frame.
    EXPECT_THAT(runner->seen, ElementsAre("flag", "op", "child"));
    Step();
    EXPECT_THAT(runner->seen, ElementsAre("flag", "op", "child", "child done", "after child"));
}

// Counts its own destructions, which shows whether the locals of a suspended routine were
// released. A copy would be counted as well, so it is built in place.
struct Tracker {
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerAndTheirLocalsAreReleased) {
    struct Case {
        const char* how;
        std::function<void(Runner*)> stop;
    } cases[] = {
        {"destroyed", [](Runner* r) { Destroy(r->gameObject()); }},
        {"deactivated", [](Runner* r) { r->gameObject()->SetActive(false); }},
        {"stopped", [](Runner* r) { r->StopAllCoroutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto* r = GameObject::Create(c.how)->AddComponent<Runner>();
        int destroyed = 0;
        auto forever = [](Runner* self, int* d) -> Routine {
            Tracker t{d};
            for (;;) {
                self->seen.push_back("tick");
                co_await NextFrame{};
            }
        };
        r->StartCoroutine(forever(r, &destroyed));
        Step(2);
        c.stop(r);
        Step(2);
        // The loop has no end of its own, so the destructor can only have run because the
        // suspended coroutine was destroyed.
        EXPECT_EQ(destroyed, 1);
        // In the destroyed case r no longer points to a live component, so only the counter may be
        // read.
        if (std::string(c.how) != "destroyed") {
            // One tick at the start and one in each of the two steps before the stop.
            EXPECT_EQ(r->seen.size(), 3u);
            r->gameObject()->SetActive(true);
            Step(2);
            EXPECT_EQ(r->seen.size(), 3u);  // a stopped routine never comes back
        }
    }
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    auto ticks = [](Runner* self) -> Routine {
        for (;;) {
            self->seen.push_back("tick");
            co_await NextFrame{};
        }
    };
    runner->StartCoroutine(ticks(runner));
    runner->SetEnabled(false);
    Step(2);
    EXPECT_EQ(runner->seen.size(), 3u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    LogCapture log;
    auto bad = [](Runner* self) -> Routine {
        co_await NextFrame{};
        self->seen.push_back("before");
        throw std::runtime_error("no track");
    };
    runner->StartCoroutine(bad(runner));
    Step(3);
    // The exception ends this routine alone: it does not leave Step, and the later frames run as
    // usual.
    EXPECT_THAT(runner->seen, ElementsAre("before"));
    EXPECT_TRUE(log.Contains("no track"));
}

TEST_F(RoutineTest, WaitForEndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* out;
        void LateUpdate() override { out->push_back("late@" + std::to_string(Time::frameCount())); }
    };
    GameObject::Create("L")->AddComponent<Late>()->out = &runner->seen;
    auto eof = [](std::vector<std::string>& out) -> Routine {
        co_await NextFrame{};
        co_await WaitForEndOfFrame{};
        out.push_back("eof@" + std::to_string(Time::frameCount()));
    };
    Step();
    runner->StartCoroutine(eof(runner->seen));
    Step();
    // The Late component was there a frame earlier, hence late@1. In frame 2 the routine passes
    // NextFrame and still finishes in that frame, but after LateUpdate.
    EXPECT_THAT(runner->seen, ElementsAre("late@1", "late@2", "eof@2"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    LogCapture log;
    runner->gameObject()->SetActive(false);
    // The id 0 means that nothing was started. Calling Marks only creates the routine; its body,
    // even the part before the first wait, is left to StartCoroutine.
    EXPECT_EQ(runner->StartCoroutine(Marks(runner->seen)), 0u);
    EXPECT_TRUE(runner->seen.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace
