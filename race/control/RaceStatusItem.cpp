/*
 * Carries out what happens on each change of race status: time stops or runs, music and windows
 * switch, and at the end the results are collected. The objects share the controller they are
 * built with and act on its sound, UI and camera, each of which may be null. Some move the race on
 * from inside their own Enter, so a change can start while another is still being handled. Time
 * stopped by one status stays stopped until Racing is entered, which is why the 3-2-1 counts in
 * unscaled time.
 */
#include "race/control/RaceStatusItem.h"

#include <cmath>

#include "catalogue/LevelInfo.h"
#include "engine/core/Time.h"
#include "platform/UMengConstant.h"
#include "profile/SceneConstant.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceResource.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RaceUI.h"
#include "race/presentation/SoundController.h"
#include "race/presentation/TutorialController.h"

// The target is fixed by each class's constructor. Resume's is Stoped, so its Update names Racing
// itself instead of calling this.
void RaceStatusItem::MoveStatusNext() {
    mgr.SwitchStatus(next);
}

std::unique_ptr<RaceStatusItem> RaceStatusItem::Make(RaceManager& mgr, RaceStatus status) {
    switch (status) {
        case RaceStatus::Idle:
            return std::make_unique<RaceStatusPreview>(mgr);
        case RaceStatus::Ready:
            return std::make_unique<RaceStatusCountDown>(mgr);
        case RaceStatus::Racing:
            return std::make_unique<RaceStatusRacing>(mgr);
        case RaceStatus::Paused:
            return std::make_unique<RaceStatusPaused>(mgr);
        case RaceStatus::Resume:
            return std::make_unique<RaceStatusResume>(mgr);
        case RaceStatus::Stoped:
            return std::make_unique<RaceStatusStoped>(mgr);
        case RaceStatus::WaitPB:
            return std::make_unique<RaceStatusWaitPB>(mgr);
        case RaceStatus::StopPB:
            return std::make_unique<RaceStatusStopPB>(mgr);
        case RaceStatus::StopAfterGamePB:
            return std::make_unique<RaceStatusStopPBAfterGame>(mgr);
        case RaceStatus::ARPaused:
            return std::make_unique<RaceStatusARPaused>(mgr);
        default:
            // Reached for Invalid and _MAX, which have no object.
            return nullptr;
    }
}

namespace {
void PlayMusic(RaceManager& mgr) {
    if (!mgr.sound) return;
    if (RaceManager::IsNormal())
        mgr.sound->PlayBackgroundMusic(true);
    else
        mgr.sound->PlayPlayBackMusic(true);
    // The volume is set again because Stoped lowers it to 0.5.
    mgr.sound->SetBackgroundMusicVol(mgr.sound->backgroundVolume);
}
void PauseMusic(RaceManager& mgr) {
    if (!mgr.sound) return;
    if (RaceManager::IsNormal())
        mgr.sound->PauseBackgroundMusic();
    else
        mgr.sound->PausePlayBackMusic();
}
}  // namespace

void RaceStatusPreview::Enter(RaceStatus) {
    mgr.BeginRun();
    mgr.StopTheTime();
    if (mgr.sound) mgr.sound->PlayEnvSounds();
    SleepModeManager::ScreenNeverSleep();
    mgr.LapFontReset();
    TutorialController* tc = mgr.raceUI ? mgr.raceUI->ShowHelp() : nullptr;
    // When the tutorial takes hold, nothing here moves the race on and it stays in Idle. Without a
    // UI or a tutorial the count-down follows at once.
    if (!tc || !tc->SuspendBeforePreview()) {
        MoveStatusNext();
        if (mgr.carCamera) mgr.carCamera->StartCountDownCarObserver();
    }
}

void RaceStatusCountDown::Enter(RaceStatus) {
    SleepModeManager::ScreenNeverSleep();
}

void RaceStatusCountDown::Leave(RaceStatus to) {
    // Music starts only when the race really begins; leaving for another status, such as a pause,
    // just silences the count-down's sounds.
    if (to == RaceStatus::Racing)
        PlayMusic(mgr);
    else if (mgr.sound)
        mgr.sound->StopToolSound();
    mgr.LapFontShow(0);
    if (mgr.carCamera) mgr.carCamera->StopCarObserver();
}

void RaceStatusRacing::Enter(RaceStatus from) {
    if (RaceManager::IsNormal() && mgr.Level()) UMengConstant::CheckFirstIntoRaceAfterAnim(mgr.Level()->GID());
    mgr.ResumeTheTime();
    // True only after the count-down, so a return from a pause or the start of a replay passes
    // false.
    if (mgr.raceUI) mgr.raceUI->ShowRacingWindow(from == RaceStatus::Ready);
    SleepModeManager::ScreenNeverSleep();
    mgr.FreezeCars();
    if (mgr.sound) mgr.sound->SetBackgroundMusicVol(mgr.sound->backgroundVolume);
    if (mgr.raceUI) mgr.raceUI->ContinueHelp();
    // The flag survives a pause, since only Continue clears it. A race paused during a held
    // tutorial step comes back held: time was let run above, so it has to be stopped again, after
    // everything else.
    if (suspended) Suspend();
}

void RaceStatusRacing::Leave(RaceStatus) {
    if (mgr.raceUI) mgr.raceUI->HideRacingWindow();
}

void RaceStatusRacing::Update() {
    mgr.UpdateStandings(false);
}

// Holds the race without leaving Racing, so Update keeps refreshing the standings while time
// stands still.
void RaceStatusRacing::Suspend() {
    suspended = true;
    mgr.StopTheTime();
}

void RaceStatusRacing::Continue() {
    suspended = false;
    mgr.ResumeTheTime();
}

void RaceStatusPaused::Enter(RaceStatus from) {
    // A pause can come during the 3-2-1, whose number and sound must go before the pause window
    // shows.
    if (mgr.raceUI) mgr.raceUI->resumeCountdown->Hide();
    if (mgr.sound) mgr.sound->StopResumeSound();
    mgr.StopTheTime();
    if (mgr.raceUI) {
        mgr.raceUI->HideRacingWindow();
        mgr.raceUI->ShowPauseWindow();
    }
    SleepModeManager::RestoreSleepMode();
    PauseMusic(mgr);
    if (mgr.raceUI) {
        // Help interrupted in the preview is ended for good; later on it is only suspended, and
        // Racing's Enter continues it.
        if (from == RaceStatus::Idle)
            mgr.raceUI->StopHelp();
        else
            mgr.raceUI->SuspendHelp();
    }
}

void RaceStatusResume::Enter(RaceStatus) {
    if (mgr.raceUI) mgr.raceUI->ShowRacingWindow(false);
    if (mgr.sound) mgr.sound->PlayResumeSound();
    resumeTime = RESUME_SECONDS;
    if (mgr.raceUI) mgr.raceUI->resumeCountdown->ShowNum(3);
}

void RaceStatusResume::Update() {
    resumeTime -= engine::Time::unscaledDeltaTime();
    if (resumeTime < 0.f) {
        if (mgr.raceUI) mgr.raceUI->resumeCountdown->ShowNum(0);
        mgr.SwitchStatus(RaceStatus::Racing);
    } else if (mgr.raceUI) {
        // Truncating and adding one rounds up: 2.4 seconds left shows 3 and 0.3 shows 1.
        mgr.raceUI->resumeCountdown->ShowNum(static_cast<int>(resumeTime) + 1);
    }
}

void RaceStatusResume::Leave(RaceStatus to) {
    // Going to Idle starts the run afresh, and the music then begins again when the count-down
    // ends, so the paused track is left alone.
    if (to == RaceStatus::Idle || !mgr.sound) return;
    if (RaceManager::IsNormal())
        mgr.sound->ResumeBackgroundMusic();
    else
        mgr.sound->ResumePlayBackMusic();
}

void RaceStatusStoped::Enter(RaceStatus) {
    // Must precede the registers: OnRaceStoped copies each car's standing into its result.
    mgr.UpdateStandings(true);
    // The registers of a run are filled once: a second stop would mark every racer finished with a partial time.
    if (RaceManager::IsNormal() && !mgr.runStopped) {
        mgr.runStopped = true;
        // Entry i belongs to cars[i], and ResultTable numbers its places by this order. When
        // IsNormal is false, the registers keep what they held.
        mgr.registers.resize(mgr.cars.size());
        for (size_t i = 0; i < mgr.cars.size(); ++i) {
            mgr.cars[i]->OnRaceStoped();
            mgr.registers[i] = mgr.cars[i]->Register();
        }
    }
    if (mgr.sound) {
        mgr.sound->StopAll();
        mgr.sound->SetBackgroundMusicVol(0.5f);
    }
    if (mgr.raceUI) mgr.raceUI->ShowFinishedWindow();
}

void RaceStatusStoped::Leave(RaceStatus) {
    if (mgr.carCamera) mgr.carCamera->StopCarObserver();
}

void RaceStatusWaitPB::Enter(RaceStatus) {
    mgr.BeginRun();
    SleepModeManager::ScreenNeverSleep();
    if (mgr.sound) mgr.sound->EngineSoundStep();
    // Time stands only for the switch itself: the next status is Racing, whose Enter lets it run
    // again.
    engine::Time::SetTimeScale(0.f);
    MoveStatusNext();
}

void RaceStatusWaitPB::Leave(RaceStatus) {
    if (mgr.sound) {
        mgr.sound->StopBackgroundMusic();
        mgr.sound->PlayPlayBackMusic(true);
        mgr.sound->SetBackgroundMusicVol(mgr.sound->backgroundVolume);
    }
    mgr.LapFontShow(0);
    if (mgr.carCamera) mgr.carCamera->StopCarObserver();
}

void RaceStatusStopPB::Enter(RaceStatus) {
    // The callback captures this object, so the controller must keep it alive until the flash
    // calls back. Without a UI, GotoCarView isn't called.
    if (mgr.raceUI) mgr.raceUI->FlashScreen([this] { GotoCarView(); });
}

void RaceStatusStopPB::GotoCarView() {
    if (mgr.sound) {
        mgr.sound->StopAll();
        mgr.sound->StopBackgroundMusic();
    }
    if (!SceneConstant::isAwardRank) {
        SceneConstant::ShowCommonScene(1);
    } else {
        // Static, so that the screen opened next can still read it after this race's objects are
        // gone.
        fromAwardRank = true;
        SceneConstant::ShowCommonScene(3);
    }
}

void RaceStatusStopPB::Leave(RaceStatus) {
    if (mgr.carCamera) mgr.carCamera->StopCarObserver();
}

// Stops the race as Paused does, but shows the match's own view and leaves the tutorial help
// untouched.
void RaceStatusARPaused::Enter(RaceStatus) {
    if (mgr.raceUI) mgr.raceUI->resumeCountdown->Hide();
    if (mgr.sound) mgr.sound->StopResumeSound();
    mgr.StopTheTime();
    if (mgr.raceUI) {
        mgr.raceUI->HideRacingWindow();
        mgr.raceUI->ShowMatchSuspendView();
    }
    SleepModeManager::RestoreSleepMode();
    if (mgr.sound) mgr.sound->PausePlayBackMusic();
}
