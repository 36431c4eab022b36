// The scripted count-down and finish shots on a simulated real-time clock, with a flash the test turns black.
#include "racepresentation/camera/CarObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using ringroad::racepresentation::camera::CarObserver;

// Lets a test decide when time passes and when the screen is black: the observer reads its clock
// from now, its flash requests queue up in pending, and its end callback adds to ended.
class CarObserverTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        rig = engine::GameObject::Create("RaceCamera");
        observer.clock = [this] { return now; };
        observer.flash = [this](std::function<void()> onBlack) { pending.push_back(std::move(onBlack)); };
        observer.onEnd = [this] { ++ended; };
    }
    void TearDown() override {
        // The observer is stopped while the engine objects it works on still exist, and the time
        // scale, which is global and which the scripts change, goes back to 1 for the next test.
        observer.Stop();
        engine::Time::SetTimeScale(1.f);
        EngineFixture::TearDown();
    }

    // One frame of `dt` real seconds; flashes asked for are left pending until Black().
    void Frame(float dt = 0.02f) {
        // The clock moves first, so that Step already sees the new time.
        now += dt;
        observer.Step();
    }
    void Black() {
        // The list is moved out before the callbacks run, so a callback that asks for another
        // flash adds to a fresh list and not to the one being walked.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& f : waiting) f();
    }
    // Runs frames until the step changes or `seconds` of real time went by, turning every flash black at once.
    void RunStep(float seconds) {
        const int step = observer.CurrentStep();
        // The time limit keeps a step that never ends from hanging the test.
        for (float t = 0.f; t < seconds && observer.Playing() && observer.CurrentStep() == step; t += 0.02f) {
            Frame();
            Black();
        }
    }

    engine::GameObject* rig = nullptr;
    CarObserver observer;
    float now = 100.f;
    std::vector<std::function<void()>> pending;
    int ended = 0;
};

TEST_F(CarObserverTest, TheCountDownRunsInSlowMotionForItsFirstRealSecondThenFreezesTheGame) {
    observer.Play(CarObserver::Script::CountDown, false, rig->transform());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    struct Probe {
        float at;
        float scale;
    };
    // The probes lie on both sides of the first real second: the scale is 0.1 up to it and 0 after
    // it. The clock is real time, so the script keeps running while the game stands still.
    for (const Probe& p : {Probe{0.5f, 0.1f}, Probe{0.98f, 0.1f}, Probe{1.04f, 0.f}, Probe{1.8f, 0.f}}) {
        while (now - 100.f < p.at) Frame();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), p.scale) << "at " << p.at << " s";
    }
    EXPECT_EQ(observer.CurrentStep(), 0);
}

TEST_F(CarObserverTest, EachStepEndsOnlyBehindItsFlashAndShowsItsNumber) {
    observer.Play(CarObserver::Script::CountDown, false, rig->transform());
    // Read while step 0 is current, since Current() changes with the step.
    const float duration = observer.Current()->duration;
    while (now - 100.f < duration + 0.5f) Frame();
    // The flash was asked for but has not covered the screen: the step holds.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(observer.CurrentStep(), 0);
    // Black only reports that the screen is covered; the frame after it moves the script on.
    Black();
    Frame();
    ASSERT_EQ(observer.CurrentStep(), 1);

    const char* const shown[] = {"3", "2", "1"};
    for (int step = 1; step <= 3; ++step) {
        ASSERT_EQ(observer.CurrentStep(), step);
        auto* anchor = engine::GameObject::Find("step" + std::to_string(step));
        ASSERT_NE(anchor, nullptr);
        ASSERT_EQ(anchor->transform().childCount(), 1);
        auto* text = anchor->transform().GetChild(0)->gameObject()->GetComponent<engine::TextMesh>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, shown[step - 1]);
        // Five seconds is only the limit; the call returns as soon as the step changes.
        RunStep(5.f);
        EXPECT_FALSE(anchor->activeSelf()) << "the number of step " << step << " outlives its step";
    }
    // Past the last step a script that does not loop hands back by itself.
    EXPECT_FALSE(observer.Playing());
    EXPECT_EQ(ended, 1);
}

TEST_F(CarObserverTest, AFlashThatNeverTurnsBlackEndsTheStepASecondLate) {
    observer.Play(CarObserver::Script::CountDown, false, rig->transform());
    const float duration = observer.Current()->duration;
    while (now - 100.f < duration + CarObserver::kFlashGrace - 0.05f) Frame();
    // No flash has turned black so far, so only the grace time can end the step. It is checked
    // 0.05 s before that time and again about 0.1 s after it.
    EXPECT_EQ(observer.CurrentStep(), 0);
    while (now - 100.f < duration + CarObserver::kFlashGrace + 0.1f) Frame();
    EXPECT_EQ(observer.CurrentStep(), 1);
    // The late black of the lost flash changes nothing any more.
    Black();
    EXPECT_EQ(observer.CurrentStep(), 1);
    // The callback belongs to step 0 but arrives during step 1, and it must not mark step 1 as
    // ready to finish.
    EXPECT_FALSE(observer.Current()->couldFinished);
}

TEST_F(CarObserverTest, StoppingMidStepRemovesItsNumberAtOnce) {
    observer.Play(CarObserver::Script::CountDown, false, rig->transform());
    // Step 0 shows no number, so the script is first taken to step 1.
    RunStep(5.f);
    ASSERT_EQ(observer.CurrentStep(), 1);
    auto* anchor = engine::GameObject::Find("step1");
    ASSERT_NE(anchor, nullptr);
    observer.Stop();
    EXPECT_FALSE(anchor->activeSelf());
    // Stopping from outside does not call onEnd, unlike a script that runs past its last step.
    EXPECT_EQ(ended, 0);
}

TEST_F(CarObserverTest, TheFinishShotsLoopUntilStopped) {
    observer.Play(CarObserver::Script::Finish, true, rig->transform());
    const int steps = static_cast<int>(observer.finishedPaths.size());
    // One run for each path takes the script past the last one and back to step 0; three paths
    // would go 0, 1, 2, 0.
    for (int i = 0; i < steps; ++i) RunStep(10.f);
    EXPECT_TRUE(observer.Playing());
    EXPECT_EQ(observer.CurrentStep(), 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(CarObserverTest, NumbersReadThreeTwoOneByStep) {
    const struct {
        int step;
        const char* text;
    } cases[] = {{0, ""}, {1, "3"}, {2, "2"}, {3, "1"}, {4, ""}};
    // Only steps 1 to 3 have a number, 4 - step; the steps on either side give an empty text.
    for (const auto& c : cases) EXPECT_EQ(CarObserver::NumberText(c.step), c.text) << "step " << c.step;
}

}  // namespace
