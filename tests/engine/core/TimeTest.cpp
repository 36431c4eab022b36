/*
 * Advances the engine frame by frame and checks what components see of the clock: how many fixed
 * steps and frames run at a given time scale, which clocks stop at scale zero, which settings are
 * refused, and when delayed or repeated calls arrive. The components record their own calls, a
 * test moves time on with Step, and the record is compared with counts worked out from frames of
 * 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    int frames = 0;
    float lastFixedDelta = -1.f;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside FixedUpdate deltaTime gives the fixed step and not the frame's scaled delta, so
        // it reads 0.01 even at scale 0.1.
        lastFixedDelta = Time::deltaTime();
    }
    void Update() override { ++frames; }
};

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, FixedStepsFollowGameTimeAtEveryScale) {
    // The expected count is frames * 0.02 s * scale / fixedStep; for the third case 10 * 0.02 *
    // 0.1 / 0.01 = 2.
    struct Case {
        float scale;
        float fixedStep;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.f, 0.01f, 10, 20},  // two steps a frame at 0.02 s frames
        {1.f, 0.02f, 10, 10},
        {0.1f, 0.01f, 10, 2},  // a tenth of the rate
        {0.f, 0.01f, 10, 0},   // paused: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " step " << c.fixedStep);
        auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
        Step();  // Start
        // The starting frame can already have run updates and fixed steps, so counting begins
        // after it.
        counter->fixedSteps = counter->frames = 0;
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.fixedStep);
        Step(c.frames);
        EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
        EXPECT_EQ(counter->frames, c.frames);  // frames run whatever the scale
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, c.fixedStep);
        }
        // The next case takes its first Step before it sets its own scale, so the scale goes back
        // to 1 here.
        Time::SetTimeScale(1.f);
        Destroy(counter->gameObject());
        Step();
    }
}

TEST_F(TimeTest, ScaleZeroStopsGameTimeButNotRealTime) {
    Step(5);
    float game = Time::time(), real = Time::realtimeSinceStartup();
    Time::SetTimeScale(0.f);
    Step(5);
    EXPECT_FLOAT_EQ(Time::time(), game);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), real + 0.1f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02f, 1e-6f);
    // Paused frames count too: 5 before the pause and 5 during it.
    EXPECT_EQ(Time::frameCount(), 10);
}

TEST_F(TimeTest, ALongFrameIsCappedAndBadSettingsAreRefused) {
    SetFrameDelta(2.f);
    Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    // Capture starts after the long frame, so the two lines expected below belong to the two
    // refused settings.
    LogCapture log;
    Time::SetTimeScale(-1.f);
    Time::SetFixedDeltaTime(0.f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Lines().size(), 2u);
}

struct Timed : Component {
    std::vector<std::string> calls;
    // The frame number in the text lets a test check when the call came, not only that it came.
    void Fire() { calls.push_back("Fire@" + std::to_string(Time::frameCount())); }
    void Tick() { calls.push_back("Tick"); }
};

TEST_F(TimeTest, InvokeRunsOnceAfterItsDelayAndRepeatingKeepsItsRate) {
    auto* t = GameObject::Create("T")->AddComponent<Timed>();
    t->Invoke("Fire", 0.1f, &Timed::Fire);
    // Due times follow the schedule, not the frame of the last call. Counting 0.05 s from each
    // call would give 0.02, 0.08, 0.14 and 0.20: four calls, not five.
    t->InvokeRepeating("Tick", 0.f, 0.05f, &Timed::Tick);
    EXPECT_TRUE(t->IsInvoking("Fire"));
    Step(10);  // 0.2 s
    EXPECT_EQ(std::count(t->calls.begin(), t->calls.end(), "Fire@5"), 1);
    // At 0.02, 0.06(0.05 due), 0.10, 0.16(0.15), 0.20: first at frame 1, then every 0.05 s.
    EXPECT_EQ(std::count(t->calls.begin(), t->calls.end(), "Tick"), 5);
    EXPECT_FALSE(t->IsInvoking("Fire"));
    EXPECT_TRUE(t->IsInvoking("Tick"));
}

TEST_F(TimeTest, CancelInvokeByNameLeavesTheOthers) {
    auto* t = GameObject::Create("T")->AddComponent<Timed>();
    t->Invoke("Fire", 0.1f, &Timed::Fire);
    t->Invoke("Tick", 0.1f, &Timed::Tick);
    t->Invoke("Tick", 0.1f, &Timed::Tick);  // the same name twice: two calls, both cancelled by name
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    Step(10);
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_EQ(t->calls[0].substr(0, 5), "Fire@");
}

TEST_F(TimeTest, TimersFreezeAtScaleZeroAndRunWhileDisabledButDieWithTheirOwner) {
    auto* t = GameObject::Create("T")->AddComponent<Timed>();
    t->Invoke("Fire", 0.1f, &Timed::Fire);
    Time::SetTimeScale(0.f);
    // These 0.4 s of unscaled time must not bring the call nearer; the 5 frames after the pause
    // supply the whole 0.1 s delay.
    Step(20);
    EXPECT_TRUE(t->calls.empty());
    Time::SetTimeScale(1.f);
    t->SetEnabled(false);
    Step(5);
    EXPECT_EQ(t->calls.size(), 1u);

    int ticks = 0;
    t->InvokeRepeating("Tick", 0.f, 0.05f, [&ticks] { ++ticks; });
    Step();
    EXPECT_EQ(ticks, 1);
    // Two more ticks would fall due in the 5 frames that follow if the timer outlived its object.
    Destroy(t->gameObject());
    Step(5);
    EXPECT_EQ(ticks, 1);
}

}  // namespace

namespace {

TEST_F(TimeTest, ARepeatingTimerFasterThanTheFrameRateKeepsItsCountOverGameTime) {
    auto* t = GameObject::Create("T")->AddComponent<Timed>();
    int ticks = 0;
    // Two calls fall due in each 0.02 s frame and both must be made there; one call a frame would
    // give 10.
    t->InvokeRepeating("Spinner", 0.01f, 0.01f, [&ticks] { ++ticks; });
    Step(10);  // 0.2 s: calls at 0.01, 0.02, ..., 0.20
    EXPECT_EQ(ticks, 20);
}

}  // namespace
