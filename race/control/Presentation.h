// What the race asks of its presentation: the HUD, the chase camera, the race sound, the small HUD widgets, the
// tutorial and the frame-rate sampler. Each is a small class whose defaults are harmless and behave as the race
// relies on, so a race runs to its end without a window: the HUD makes and ticks the race's rule object and runs
// its screen-flash callbacks, and the chase camera's count-down path moves the race on after its real-time length.
// The screens of the race presentation derive from these and add what is drawn and heard.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "race/car/RaceCarHost.h"

class IRaceCar;
class RaceManager;
class RaceMode;
class RaceResource;
class ZorRaceWay;

namespace engine {
class GameObject;
}

// The 3-2-1 light of the resume count-down.
class ReadyGo {
public:
    virtual ~ReadyGo() = default;
    // 3 to 1 shows that number, 0 hides the light; the number already shown changes nothing.
    virtual void ShowNum(int num) {
        if (num == shown) return;
        shown = num;
    }
    virtual void Hide() { shown = 0; }
    int Shown() const { return shown; }

private:
    int shown = 0;
};

// The HUD's last-ten-seconds count-down of a time race.
class TenSecondsCountDown {
public:
    virtual ~TenSecondsCountDown() = default;
    virtual bool IsShown() const { return shown; }
    // Starts the count-down at the given whole seconds.
    virtual void TenCountDown(int seconds) {
        shown = true;
        lastStart = seconds;
    }
    // The bonus of a checkpoint flies in.
    virtual void AddTime(float seconds) { lastBonus = seconds; }
    virtual void Hide() { shown = false; }
    int lastStart = 0;
    float lastBonus = 0.f;

private:
    bool shown = false;
};

// The 3D lap banner above the start line.
class LapFont {
public:
    explicit LapFont(ZorRaceWay* way) : raceWay(way) {}
    virtual ~LapFont();
    // Laps 0 to 2 show "GO", "LAP2", "LAP3"; the race's last lap + 1 shows "Finish"; nothing above 3 or for the
    // banner already shown.
    virtual void ShowLap(int lap);
    virtual void HideLap();
    // Destroys the banner and forgets its lap.
    virtual void Reset();
    int ShownLap() const { return shownLap; }
    // The banner's template path for a lap ("Prefab/Font/GO" ...), empty for none.
    static std::string BannerName(int lap, int circles);

protected:
    ZorRaceWay* raceWay = nullptr;
    int shownLap = -1;
    engine::GameObject* banner = nullptr;
};

// The in-race tutorial, as far as the race status machine asks it.
class TutorialController {
public:
    virtual ~TutorialController() = default;
    // True while a step must be shown before the count-down may start.
    virtual bool SuspendBeforePreview() { return false; }
    virtual void Suspend() {}
    virtual void Continue() {}
};

// The frame-rate sampler's figures.
class FPSCounter2 {
public:
    static inline int totalSamples = 0;
    static inline float minimumFPS = 0.f;
    static inline float averageFPS = 0.f;
};

// The HUD as the race drives it, and the player's input source. The default makes the race's rule object at set-up
// and ticks it every frame while the race counts down or races, runs screen-flash callbacks on real time, and gives
// no input (no key held, no tilt).
class RaceUI : public engine::Component, public PE_IUserInput {
public:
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
    // The tutorial controller when this level shows one; none by default.
    virtual TutorialController* ShowHelp() { return nullptr; }
    virtual void StopHelp() {}
    virtual void SuspendHelp() {}
    virtual void ContinueHelp() {}
    virtual void ShowRacingWindow(bool showGo) {
        (void)showGo;
        racingWindowShown = true;
    }
    virtual void HideRacingWindow() { racingWindowShown = false; }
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
    // The elimination notice ("you will be out").
    virtual void SetOutNoticeShown(bool shown) { outNotice = shown; }
    bool OutNoticeShown() const { return outNotice; }

    RaceMode* Mode() const { return raceMode.get(); }
    IRaceCar* watchCar = nullptr;
    RaceManager* raceMgr = nullptr;
    // What the rule objects write.
    std::string spriteRaceMode;
    std::string labelTip;
    std::string labelPosition;
    int lapLabel = 0;
    std::unique_ptr<TenSecondsCountDown> label10sCountDown = std::make_unique<TenSecondsCountDown>();
    std::unique_ptr<ReadyGo> resumeCountdown = std::make_unique<ReadyGo>();
    bool racingWindowShown = false;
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

// The chase camera. The default's count-down path lasts `countDownSeconds` of real time and then moves the race
// on (Ready to Racing), as the scripted camera does at the end of its path.
class CarCamera : public engine::Component {
public:
    void Update() override;

    virtual void Setup(RaceResource& res, IRaceCar* car);
    virtual void Reset() {}
    // Toggles the third-person view; false when refused.
    virtual bool SwitchView() {
        thirdView = !thirdView;
        return true;
    }
    virtual void SetView(bool third, bool smooth) {
        (void)smooth;
        thirdView = third;
    }
    bool IsThirdView() const { return thirdView; }
    virtual void OnHeroNitroFired(bool fired) { (void)fired; }
    virtual void StartCountDownCarObserver();
    virtual void StartFinishedCarObserver() { observing = Observer::Finish; }
    virtual void StopCarObserver() { observing = Observer::None; }

    enum class Observer { None, CountDown, Finish };
    Observer Observing() const { return observing; }
    // Real seconds of the count-down path.
    float countDownSeconds = 3.f;
    IRaceCar* watchCar = nullptr;

protected:
    Observer observing = Observer::None;
    float observerTime = 0.f;
    bool thirdView = false;
};

// The race sound service. Every call is silent by default.
class SoundController : public engine::Component {
public:
    // Clip numbers the race plays by number.
    enum SoundType { AUIDO_OUT = 10, AUDIO_ADDTIME = 13 };
    static constexpr int SOUND_TYPE_COUNT = 15;

    virtual void Setup(RaceResource& res, IRaceCar* car) {
        (void)res;
        watchCar = car;
    }
    virtual void PlaySoundOneShot(int type, float volume, int limit) {
        (void)volume;
        (void)limit;
        if (type >= 0 && type < SOUND_TYPE_COUNT) ++played[type];
    }
    void PlayToolSound(int type) { PlaySoundOneShot(type, 1.f, 0); }
    virtual void StopToolSound() {}
    virtual void PlayEnvSounds() {}
    virtual void PlayBackgroundMusic(bool fromBegin) { (void)fromBegin; }
    virtual void PauseBackgroundMusic() {}
    virtual void ResumeBackgroundMusic() {}
    virtual void StopBackgroundMusic() {}
    virtual void PlayPlayBackMusic(bool fromBegin) { (void)fromBegin; }
    virtual void PausePlayBackMusic() {}
    virtual void ResumePlayBackMusic() {}
    virtual void StopPlayBackMusic() {}
    virtual void SetBackgroundMusicVol(float v) { musicVolume = v; }
    virtual void OnPauseGame() {}
    virtual void OnResumeGame() {}
    virtual void StopAll() {}
    virtual void PlayResumeSound() {}
    virtual void StopResumeSound() {}
    // One step of the engine sound model.
    virtual void EngineSoundStep() {}
    // What the player's car calls on the service; none by default (the car then plays nothing).
    virtual RaceCarSound* CarSound() { return nullptr; }

    float backgroundVolume = 1.f;
    float musicVolume = 0.f;
    std::array<int, SOUND_TYPE_COUNT> played{};
    IRaceCar* watchCar = nullptr;
};

// The trackside replay cameras; only replays use them.
class EnvCameraManager {
public:
    virtual ~EnvCameraManager() = default;
    virtual void Setup(IRaceCar* watchCar, std::function<void()> flashRequest) {
        (void)watchCar;
        (void)flashRequest;
    }
    virtual void Reset() {}
    virtual void Restart() {}
};
