// The controller of one race in a track scene. Its statics carry the race request from the menu screens across
// the scene load; the instance builds the racers, the HUD, the bottle and checkpoint managers, the status machine
// and the AI strategy, keeps the cars in standing order, runs the elimination rule and takes the finish, pause,
// resume and restart requests. The replay manager derives from it and adds recording and replays through the
// virtual operations and the fixed-step hook.
//
// Lifecycle: made by the track scene's RaceResource, which calls Setup; Idle -> Ready -> Racing -> Stoped (see
// RaceStatusItem.h); destroyed with the scene, which clears the request and sets the time scale back to 1.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceStatus.h"
#include "race/control/RaceStatusItem.h"

class CarCamera;
class RaceCarHost;
class CheckPoint_Manager;
class LapFont;
class LevelInfo;
class NitroPoint_Manager;
class RaceConfig;
class RaceRegister;
class RaceResource;
class RaceUI;
class SoundController;
class StrategyManager;
class VehicleInfo;
class ZorRaceWay;
struct ZorSpawnPointInfo;
namespace engine {
class Material;
}

class RaceManager : public engine::Component {
public:
    static constexpr int SPAWN_ROW_SPACE = 10;
    static constexpr float STANDING_UPDATE_INTERVAL = 0.3f;  // seconds between two standings sorts
    static constexpr const char* MSG_PAUSE = "OnPauseGame";
    static constexpr const char* MSG_RESUME = "OnResumeGame";
    static constexpr float FIXED_DELTATIME_FAST = 0.01f;
    static constexpr float FIXED_DELTATIME_FASTEST = 0.018f;

    // The request, kept across the scene load.
    static inline RaceManager* instance = nullptr;
    static inline std::shared_ptr<RaceConfig> levelConfig;
    static inline std::shared_ptr<VehicleInfo> heroVehicle;
    static inline int heroPosition = 0;
    static inline bool isNormal = true;    // a race is driven (false while a replay or a ghost game plays)
    static inline bool afterGame = false;  // the replay that follows a race is playing
    static bool IsNormal() { return isNormal; }
    static bool AfterGame() { return afterGame; }

    // Keeps the request; the grid slot is clamped to 0..the opponent count. With `isStartImmediately` the loading
    // scene is asked to load the track scene and the answer is empty; otherwise the track scene's name.
    static std::string StartLevel(std::shared_ptr<RaceConfig> config, std::shared_ptr<VehicleInfo> vehicle,
                                  int position, bool isStartImmediately = true);
    static int GetStartPlayerCount();

    RaceManager();
    ~RaceManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Setup(RaceResource& res, SoundController* sound);

    virtual void CreateRacers();
    virtual IRaceCar* CreateVehicle(int id, const std::shared_ptr<VehicleInfo>& info, const ZorSpawnPointInfo& spawn,
                                    bool isAI, bool paused);
    virtual void RestartGame();
    // The player's car began lap 1 or 2.
    virtual void NewLap(int lap);
    // The race ends with this code (0 finished, 1 out of time, 2 eliminated). Acts once per run.
    virtual void Finished(int code);
    virtual void Pause();
    virtual void Resume();
    virtual void ExitReplay() {}
    // While a replay is being prepared the race clock and the rules stand still.
    virtual bool ReplayLock() const { return false; }
    // Once per physics step, after every car's step: where the replay records or plays its frames.
    virtual void OnPhysicsStep() {}

    // A car crossed the line (see the elimination rule).
    void OnPassLap(IRaceCar& car);
    void OnHeroEvent(int heroEvent);
    void EatNitro(engine::GameObject* bottle);
    void NextCheckPoint();
    void UpdateAIN2OCount();
    void LapFontShow(int lap);
    void LapFontReset();
    void Suspend();
    void Continue();
    bool IsSuspended() const;
    void StopTheTime();
    void ResumeTheTime();
    void FreezeCars();
    void UpdateStandings(bool force);
    void SwitchStatus(RaceStatus next);
    void KickoutRacers(int lap, int num);
    bool SwitchCameraView();
    void SetCameraView(bool third, bool smooth);
    // The slipstream search: the nearest car in play that the player's car is right behind (2 m either side, 5 to
    // 50 m back, 5 m below to 2 m above in that car's frame) becomes the player's followed car, or none.
    void UpdateFollow();
    // Sends `msg` by name to every object that handles it; the others are skipped without a word.
    void SendMessageAll(const std::string& msg);
    // The award car's show: every other car goes, the award car stands still, and behind a flash the camera looks
    // at it beside the start line. Nothing without an award car.
    void ShowAwardCar();
    void ShowAwardCarImp();
    // Hooks the race flow never calls; they do nothing.
    void UnlockNitros() {}
    void OnRaceStart() {}

    RaceStatus Status() const { return status; }
    RaceStatus PrevStatus() const { return prevStatus; }
    RaceStatusItem* CurrentStatus() const;
    RaceStatusItem* StatusItem(RaceStatus s) const;
    RaceResource* Resource() const { return res; }
    IRaceCar* GetWatchCar() const { return racer; }
    int PlayerCount() const { return playerCount; }
    // The level being raced (the request's), or null.
    LevelInfo* Level() const;
    // The level's race mode: 0 rank, 1 time, 2 elimination; -1 without a level.
    int ModeId() const;
    int Circles() const;
    bool RunStopped() const { return runStopped; }

    // Every status switch (old, new), for the log of a headless race.
    std::function<void(RaceStatus, RaceStatus)> statusListener;

    // The direction arrows' material: its texture is mirrored in a reverse race.
    std::shared_ptr<engine::Material> roadDirMaterital;
    RaceResource* res = nullptr;
    ZorRaceWay* raceway = nullptr;
    SoundController* sound = nullptr;
    CarCamera* carCamera = nullptr;
    RaceUI* raceUI = nullptr;
    std::unique_ptr<LapFont> lapFont;
    std::vector<IRaceCar*> cars;  // in standing order during the race; the first playerCount are in play
    std::vector<std::shared_ptr<RaceRegister>> registers;
    IRaceCar* racer = nullptr;
    std::array<std::unique_ptr<RaceStatusItem>, RACE_STATUS_COUNT> statusItems;
    StrategyManager* strategyMgr = nullptr;
    NitroPoint_Manager* npm = nullptr;
    CheckPoint_Manager* cpm = nullptr;
    int finishedStatus = 0;
    float updateInterval = 2.f;
    std::string awardCarName;
    IRaceCar* awardCar = nullptr;
    int playerCount = 0;
    // What the driven cars call on the race (made by the driven cars' maker).
    std::unique_ptr<RaceCarHost> carHost;

protected:
    friend class RaceStatusStoped;
    friend class RaceStatusPreview;
    friend class RaceStatusWaitPB;
    // A new run begins (set-up, restart, a replay): the finish, the stop and the elimination events may act again.
    void BeginRun();

    RaceStatus status = RaceStatus::Invalid;
    RaceStatus prevStatus = RaceStatus::Invalid;
    bool finishTaken = false;           // Finished acted in this run
    bool runStopped = false;            // the registers of this run were filled
    std::array<bool, 4> kickoutDone{};  // elimination events of this run, by completed laps
    engine::GameObject* stepTail = nullptr;
};
