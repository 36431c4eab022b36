// The race statuses in a running race: pause, resume and restart in each status, prize-match pauses, suspends by
// the tutorial, the time-scale guards and the HUD's screen flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "profile/SceneConstant.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/control/StandInRacer.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "tests/race/control/RaceTestSupport.h"

namespace {

// The race sound service, writing down what the race asked of it.
class LoggingSound : public SoundController {
public:
    // Points into the fixture, which outlives the engine's objects. It is null until the factory
    // below sets it, after AddComponent has returned, so Note checks it.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        if (log) log->push_back(what);
    }
    void StopToolSound() override { Note("StopToolSound"); }
    void PlayEnvSounds() override { Note("PlayEnvSounds"); }
    // The argument is not logged; the tests count calls by name alone.
    void PlayBackgroundMusic(bool) override { Note("PlayBackgroundMusic"); }
    void PauseBackgroundMusic() override { Note("PauseBackgroundMusic"); }
    void ResumeBackgroundMusic() override { Note("ResumeBackgroundMusic"); }
    void PausePlayBackMusic() override { Note("PausePlayBackMusic"); }
    void OnPauseGame() override { Note("OnPauseGame"); }
    void OnResumeGame() override { Note("OnResumeGame"); }
    void StopAll() override { Note("StopAll"); }
    void PlayResumeSound() override { Note("PlayResumeSound"); }
    void StopResumeSound() override { Note("StopResumeSound"); }
};

class StatusMachine : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        RacePresentation parts;
        // Must be registered after the base set-up, which resets the presentation parts, and
        // before StartRace, which builds the race from them.
        parts.soundController = [this](engine::GameObject& go) {
            auto* s = go.AddComponent<LoggingSound>();
            s->log = &sounds;
            return s;
        };
        RacePresentation::Register(std::move(parts));
        RaceSession::Options o;
        o.levelId = LevelOf(0, 0);
        o.circles = 1;
        // A one-second count-down lets the tests reach Racing well inside the 5 s they allow.
        o.countDownSeconds = 1.f;
        ASSERT_TRUE(StartRace(o));
    }
    void TearDown() override {
        // The tests set this flag themselves. Putting it back here also covers a test that stops
        // early on a failed ASSERT.
        SceneConstant::isAwardRank = false;
        RaceFixture::TearDown();
    }
    int Count(const char* what) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), what)); }
    std::vector<RaceStatus> Entered() const {
        std::vector<RaceStatus> out;
        for (auto& [from, to] : statusLog) out.push_back(to);
        return out;
    }
    std::vector<std::string> sounds;
};

using S = RaceStatus;

TEST_F(StatusMachine, PauseInTheCountDownReplaysThePreviewAndTheCountDown) {
    ASSERT_EQ(mgr->Status(), S::Ready);
    ASSERT_EQ(mgr->carCamera->Observing(), CarCamera::Observer::CountDown);
    // Both logs already hold the start of the race, so they are emptied to leave just what the
    // pause and the resume cause.
    statusLog.clear();
    sounds.clear();
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), S::Paused);
    EXPECT_EQ(Count("StopToolSound"), 1);
    EXPECT_EQ(mgr->carCamera->Observing(), CarCamera::Observer::None);
    EXPECT_TRUE(mgr->raceUI->pauseWindowShown);
    mgr->Resume();
    // Resume goes back through Idle to Ready within the call, with no frame stepped, so the
    // preview and the count-down start afresh.
    EXPECT_EQ(Entered(), (std::vector<S>{S::Paused, S::Idle, S::Ready}));
    EXPECT_EQ(Count("PlayEnvSounds"), 1);
    EXPECT_EQ(mgr->carCamera->Observing(), CarCamera::Observer::CountDown);
    // Ready holds the time scale at 0 and Racing sets it to 1, so the count-down cannot depend on
    // scaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(StatusMachine, PauseWhileRacingResumesThroughThreeTwoOneOnRealTime) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    Step(20);
    // The HUD keeps the player's place on its position label.
    EXPECT_EQ(mgr->raceUI->labelPosition, std::to_string(mgr->GetWatchCar()->Standing() + 1) + "/8");
    const float raced = mgr->GetWatchCar()->TotalTime();
    mgr->Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(Count("PauseBackgroundMusic"), 1);
    // 20 frames are 0.72 s of real time, enough for a race clock that still ran to show a
    // difference.
    Step(20);
    EXPECT_FLOAT_EQ(mgr->GetWatchCar()->TotalTime(), raced) << "no race time passes in the pause";
    mgr->Resume();
    ASSERT_EQ(mgr->Status(), S::Resume);
    EXPECT_EQ(mgr->raceUI->resumeCountdown->Shown(), 3);
    std::vector<int> shown;
    // Stores a number only when it differs from the last, so many frames of 3 leave one entry. The
    // value is read before the status is tested, which is how the closing 0 gets in on the frame
    // that enters Racing. The limit of 200 frames is 7.2 s, against a count-down of about 3 s.
    ASSERT_TRUE(StepUntil(
        [&] {
            const int n = mgr->raceUI->resumeCountdown->Shown();
            if (shown.empty() || shown.back() != n) shown.push_back(n);
            return mgr->Status() == S::Racing;
        },
        200));
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Count("ResumeBackgroundMusic"), 1);
}

TEST_F(StatusMachine, PauseInTheResumeCountDownStartsItOverFromThree) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    mgr->Pause();
    mgr->Resume();
    // Half of the three seconds, so that a count-down carried on from where it stood would differ
    // clearly from one started over.
    StepSeconds(1.5f);
    ASSERT_EQ(mgr->Status(), S::Resume);
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), S::Paused);
    EXPECT_EQ(Count("ResumeBackgroundMusic"), 1) << "leaving the count-down resumes the music";
    EXPECT_EQ(Count("PauseBackgroundMusic"), 2) << "and the pause stops it again";
    mgr->Resume();
    ASSERT_EQ(mgr->Status(), S::Resume);
    // The static_cast is valid only because the line before has asserted that the current status
    // is Resume.
    auto* resume = static_cast<RaceStatusResume*>(mgr->CurrentStatus());
    EXPECT_FLOAT_EQ(resume->resumeTime, 3.f);
}

TEST_F(StatusMachine, PauseAndResumeAreRefusedWhereTheRaceCannotBePaused) {
    // Not paused: resuming changes nothing.
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    mgr->Resume();
    EXPECT_EQ(mgr->Status(), S::Racing);
    // On the results: the pause would re-enter the race's end when resumed.
    mgr->Finished(0);
    ASSERT_EQ(mgr->Status(), S::Stoped);
    // Taken as a copy, so the comparison at the end shows that the refused calls did not run the
    // race's end a second time.
    const auto registers = mgr->registers;
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), S::Stoped);
    mgr->Resume();
    EXPECT_EQ(mgr->Status(), S::Stoped);
    EXPECT_EQ(mgr->registers, registers);
}

TEST_F(StatusMachine, PrizeMatchPauseShowsTheAlertAndKeepsTheRaceMusic) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    // Set once the race is running; the flag sends Pause to ARPaused instead of Paused.
    SceneConstant::isAwardRank = true;
    sounds.clear();
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), S::ARPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(Count("PauseBackgroundMusic"), 0);
    EXPECT_EQ(Count("PausePlayBackMusic"), 1);
}

TEST_F(StatusMachine, PrizeMatchPauseDuringAReplayDoesNothing) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    SceneConstant::isAwardRank = true;
    // A false isNormal marks the replay. Together with the prize-match flag it makes Pause return
    // with the status unchanged.
    RaceManager::isNormal = false;
    mgr->Pause();
    EXPECT_EQ(mgr->Status(), S::Racing);
}

TEST_F(StatusMachine, RestartWhilePausedGoesToThePreviewWithoutTheResumeLight) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    // Lets the cars move off for about a second, so the negative distances checked at the end come
    // from the restart putting them back behind the line.
    Step(30);
    mgr->Pause();
    statusLog.clear();
    mgr->RestartGame();
    EXPECT_EQ(Entered(), (std::vector<S>{S::Idle, S::Ready}));
    EXPECT_EQ(mgr->raceUI->resumeCountdown->Shown(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    for (IRaceCar* car : mgr->cars) EXPECT_LT(car->PassDistance(), 0.f);
}

// The suspend flag belongs to the racing status. It reads false while Paused is current, comes
// back with Racing and keeps the time scale at 0 until Continue.
TEST_F(StatusMachine, ASuspendedRaceStaysStoppedThroughAPauseUntilContinued) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    mgr->Suspend();
    EXPECT_TRUE(mgr->IsSuspended());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    mgr->Pause();
    EXPECT_FALSE(mgr->IsSuspended()) << "the pause has no suspend flag";
    mgr->Resume();
    // Works although the scale ends up at 0, because RunUntil counts frames and the resume
    // count-down runs on real time.
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    EXPECT_TRUE(mgr->IsSuspended());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    mgr->Continue();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The sound service and the cars must be told once per change, so a repeated stop or resume has to
// return without passing the call on.
TEST_F(StatusMachine, StoppingOrResumingTheTimeTwiceActsOnce) {
    ASSERT_TRUE(RunUntil(S::Racing, 5.f));
    sounds.clear();
    mgr->StopTheTime();
    mgr->StopTheTime();
    EXPECT_EQ(Count("OnPauseGame"), 1);
    auto* car = dynamic_cast<StandInRacer*>(mgr->cars[0]);
    EXPECT_TRUE(car->Paused());
    mgr->ResumeTheTime();
    mgr->ResumeTheTime();
    EXPECT_EQ(Count("OnResumeGame"), 1);
    EXPECT_FALSE(car->Paused());
}

// The race is still in its count-down with the time scale at 0, so the overlay has to fade on real
// time to get anywhere.
TEST_F(StatusMachine, FlashCallbacksRunOnceInTheFrameAfterTheOverlayIsFull) {
    int calls = 0;
    mgr->raceUI->FlashScreen([&] { ++calls; });
    // From 0.1 at 4 a second of real time: full after 0.225 s, the callbacks one frame later.
    int frames = 0;
    // The cap of 100 frames ends the loop if the callback never comes; the check on calls then
    // fails.
    while (calls == 0 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(calls, 1);
    // 0.225 / 0.036 is 6.25, so the overlay is full on frame 7 and the callback runs on frame 8,
    // at 0.288 s. The expected value is 0.261 s, and the tolerance of one frame covers the
    // rounding to whole frames.
    EXPECT_NEAR(frames * FrameDelta(), 0.225f + FrameDelta(), FrameDelta() + 1e-4f);
    // Another 1.44 s gives the overlay time to fade out and would expose a callback that was kept
    // and run again.
    Step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(mgr->raceUI->flashAlpha, 0.f) << "the overlay hid itself";
}

}  // namespace
