// The race controller of every track scene: the base race plus the recording of every race the player drives into
// "recode.bin". Its flags tell a driven race (recorded or not) from the after-race replay and a ghost game.
//
// A recorded race's finish closes the file, keeps the race's registers and, after the HUD's flash, replays the file
// with ghost cars (ZorCar_Ghost) placed from its frames; the replay ends with the replayed player's finish (the
// results), its first elimination, or the player leaving it (the results come up while it goes on under them). A
// ghost game plays a downloaded recording the same way and ends back at the Car screen. A restart from either gives
// a driven race again, with new cars.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "race/control/RaceManager.h"
#include "race/replay/GhostGameSetup.h"
#include "race/replay/Playback.h"
#include "race/replay/RaceGhostFlow.h"
#include "race/replay/RecodeSource.h"

class EnvCameraManager;
class ZorCar_Ghost;

class RaceGhostManager : public RaceManager, public RecodeRaceSource {
public:
    // The one recorder and reader of the process, made on first need; it outlives every scene.
    static Playback& GetPlayback();
    static bool HasPlayback() { return playback != nullptr; }
    static bool NeedPlayBack() { return flow.needPlayBack; }
    // The race about to start is recorded (and so is a restart of its replay).
    static void SetNeedPlayBack(bool on) { flow.needPlayBack = flow.needRecodeSave = on; }
    // The flags and end paths of the current race, replay or ghost game; they survive the scene loads.
    static const RaceGhostFlow& Flow() { return flow; }
    // A driven race with the flags of a fresh process (the menus' races set them through StartNornalLevel).
    static void ResetFlow() {
        flow = RaceGhostFlow{};
        SyncBaseFlags();
    }
    // Everything the replay keeps across scenes back to a fresh process: the flags, the recorder and reader, the
    // played file's head and clock, the ghost game's level. Only between races (no controller may be alive).
    static void ResetForTests();

    // A driven race from the menus, recorded when pb; loads the track scene (the answer is empty).
    static std::string StartNornalLevel(std::shared_ptr<RaceConfig> config, std::shared_ptr<VehicleInfo> vehicle,
                                        int position, bool pb);
    // A ghost game from the "recode.bin" in the data folder (a download just unpacked, or a saved file) for the
    // prize race matchId: the recorded names, cars and paints on the recorded track. Anything but READY starts
    // nothing (a file we cannot read, or one naming a track, car or paint we do not have).
    static GhostGameSetup::Result StartGhostsGame(int matchId = 0);
    // Loads the scene named by Constant::SceneName2Load at once, without the loading scene (a ghost game's track).
    static void LoadGhostsGame();

    RaceGhostManager();
    ~RaceGhostManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void CreateRacers() override;
    IRaceCar* CreateVehicle(int id, const std::shared_ptr<VehicleInfo>& info, const ZorSpawnPointInfo& spawn, bool isAI,
                            bool paused) override;
    void Finished(int code) override;
    void RestartGame() override;
    void NewLap(int lap) override;
    void Pause() override;
    void Resume() override;
    void ExitReplay() override;
    bool ReplayLock() const override { return flow.ReplayLock; }

    // The finish flash's callback: the after-race replay.
    void DoPlayback();
    void StartPlayback();
    // A touch (or the back key) went down: in the after-race replay the first one ends it.
    void OnTouchBegan();
    // True when a touch began or the back key went down in the current frame.
    static bool TouchBeganThisStep();

    // The cars of a replay or ghost game by car id (the base `cars` holds them in standing order).
    const std::vector<IRaceCar*>& GhostCars() const { return ghostCars; }
    // The recorded race's results in standing order, kept at its finish for the end of its replay.
    const std::vector<std::shared_ptr<RaceRegister>>& GhostRegister() const { return ghostRegister; }
    static ZorCar_Ghost* GhostOf(IRaceCar* car);
    // The track scene's trackside cameras (made when the controller wakes; idle in a driven race).
    std::unique_ptr<EnvCameraManager> envCameraManager;
    // After every playback step that placed the cars (for the log of a headless replay).
    std::function<void(const std::vector<PBData>& frame)> playbackListener;

    // What the recorder reads of this race.
    bool RecodeNeedPlayBack() const override;
    float RecodeStepTime() const override;
    RecodeRaceInfo RecodeRace() const override;
    std::vector<const RecodeCarSource*> RecodeCars() const override;
    const RecodeCarSource* RecodeRacer() const override;
    // Whether the chase camera's radial blur draws now (the nitro look); the same for every car of a frame.
    bool RecodeRadialBlur() const override;
    std::vector<float> RecodeBottleEatTimes() const override;

    // The replayed player's race clock of the current playback frame; every ghost car shows it.
    static inline float TotalTime = 0.f;
    // The replayed player's lap times from the recording's head.
    static inline std::vector<float> pbCirclesTime;
    // The head of the file being played (names, cars, paints, top speeds, lap times).
    static inline RecodeHead pbHead;
    // The lap time of `lap`, 0 for a lap the recording has none of.
    static float GetCircleTime(int lap) {
        return lap >= 0 && static_cast<std::size_t>(lap) < pbCirclesTime.size()
                   ? pbCirclesTime[static_cast<std::size_t>(lap)]
                   : 0.f;
    }

private:
    static inline std::unique_ptr<Playback> playback;
    static inline RaceGhostFlow flow;
    static void SyncBaseFlags() {
        isNormal = flow.IsNormal;
        afterGame = flow.AfterGame;
    }
    void HideCars();
    // The first model of the race's descriptions the car factory does not have; empty when it has them all.
    std::string MissingGhostModel() const;
    void DetachSound();
    void PlaybackStep();
    // Once the recording has no frame left or cannot be read, the replay waits a moment for the replayed finish
    // (the last frame stands on the line) and then ends by itself, so a cut, damaged or foreign recording never
    // leaves it running for good.
    void WaitOutRecordingEnd();
    static constexpr float RECORDING_END_GRACE = 0.5f;  // seconds of game time
    bool recordingOver = false;
    float recordingOverWait = 0.f;
    int recordingOverCode = 0;

    static inline std::shared_ptr<LevelInfo> ghostLevel;  // the ghost game's level; the race request points at it
    std::vector<IRaceCar*> ghostCars;
    std::vector<ZorCar_Ghost*> ghosts;  // GhostOf each of ghostCars, found once when they are made
    std::vector<std::shared_ptr<RaceRegister>> ghostRegister;

    // A car of the race as the recorder reads it: a driven car (ZorCar on the car's object) all its states,
    // any other racer what every race car tells (pose, distance, clock).
    struct CarSample;
    const RecodeCarSource* SourceOf(IRaceCar* car) const;
    mutable std::vector<std::unique_ptr<CarSample>> samples;
};
