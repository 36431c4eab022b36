// The HUD as the race drives it, and the player's input source. The default makes the race's rule object at set-up
// and ticks it every frame while the race counts down or races, runs screen-flash callbacks on real time, and gives
// no input (no key held, no tilt). The presentation's HUD derives from it, calls the base where it needs the rule
// object and the flash timing, and adds what is drawn.
//
// Lifecycle: made once per race controller by `RacePresentation::CreateRaceUI` (after the cars exist), then
// `Setup` again whenever the controller makes new cars or a replay starts, `Reset` for a new run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "race/car/RaceCarHost.h"
#include "race/presentation/ReadyGo.h"
#include "race/presentation/TenSecondsCountDown.h"

class IRaceCar;
class RaceManager;
class RaceMode;
class TutorialController;

class RaceUI : public engine::Component, public PE_IUserInput {
public:
    // Out of line: the rule object's class stays out of this header.
    RaceUI();
    ~RaceUI() override;

    bool BrakeKey() override { return false; }
    float CarSteer() override { return 0.f; }
    int CarSteerPressed() override { return 0; }

    void Update() override;

    // Binds the HUD to the race and the watched car; makes the rule object of the level's race mode.
    virtual void Setup(RaceManager& mgr);
    // Clears the HUD for a new run (hides the ten-second count-down, resets the rule object).
    virtual void Reset();
    // The player's car began this lap: lap display of the rule object.
    virtual void NewLap(int lap);
    // The tutorial controller when this level shows one; none by default. The HUD owns it.
    virtual TutorialController* ShowHelp() { return nullptr; }
    virtual void StopHelp() {}
    virtual void SuspendHelp() {}
    virtual void ContinueHelp() {}
    virtual void ShowRacingWindow(bool showGo) {
        (void)showGo;
        racingWindowShown = true;
    }
    virtual void HideRacingWindow() { racingWindowShown = false; }
    // The level hint panel (the race's mode and what it pays), shown over the bird's-eye view of the start.
    virtual void ShowAwardWindow(bool show) { awardWindowShown = show; }
    virtual void ShowPauseWindow() { pauseWindowShown = true; }
    virtual void HidePauseWindow() { pauseWindowShown = false; }
    // Flash, finish camera, then the result screen.
    virtual void ShowFinishedWindow() { finishedWindowShown = true; }
    // Queues the callback on the flash overlay: its alpha rises from 0.1 by 4 a second of real time and in the
    // frame after it reaches 1 every waiting callback runs once; then it falls and hides itself below 0.
    virtual void FlashScreen(std::function<void()> callback);
    virtual void ShowShitMessage(int heroEvent) { (void)heroEvent; }
    // The prize match's "leave the race" alert.
    virtual void ShowMatchSuspendView() {}
    // Elimination race: two racers went out (their names) after `lap` laps; `standing` racers stay in play.
    virtual void OnKickout(int lap, int standing, const std::string& name1, const std::string& name2);
    // The lap label: lap of the race's laps.
    virtual void UpdateLapInfo(int lap) { lapLabel = lap; }
    // The position label: the watched car's place of the racers in play.
    virtual void UpdatePositionInfo();
    // What the position label shows: the place ("2/8"), or the whole seconds left in a time race. The HUD's
    // label shows it from the same call on.
    virtual void SetLabelPosition(const std::string& text) { labelPosition = text; }
    // The elimination notice ("you will be out").
    virtual void SetOutNoticeShown(bool shown) { outNotice = shown; }
    bool OutNoticeShown() const { return outNotice; }

    RaceMode* Mode() const { return raceMode.get(); }
    IRaceCar* watchCar = nullptr;
    RaceManager* raceMgr = nullptr;
    // What the rule objects write.
    std::string spriteRaceMode;
    std::string labelTip;
    std::string labelPosition;  // written through SetLabelPosition
    int lapLabel = 0;
    // The HUD's own kinds replace these two in their Awake.
    std::unique_ptr<TenSecondsCountDown> label10sCountDown = std::make_unique<TenSecondsCountDown>();
    std::unique_ptr<ReadyGo> resumeCountdown = std::make_unique<ReadyGo>();
    bool racingWindowShown = false;
    bool awardWindowShown = false;
    bool pauseWindowShown = false;
    bool finishedWindowShown = false;
    // The kick-out panel's lines ("7 name").
    std::vector<std::string> kickoutLines;
    // The flash overlay: -1 when hidden.
    float flashAlpha = -1.f;

protected:
    std::unique_ptr<RaceMode> raceMode;
    std::vector<std::function<void()>> flashWaiting;
    bool flashPeaked = false;
    bool flashFalling = false;
    int shownStanding = -1;  // the watched car's standing the position label shows
    bool outNotice = false;
};
