// The race controller of every track scene: the base race plus the recording of every race the player drives into
// "recode.bin". Its flags tell a driven race (recorded or not) from the after-race replay and a ghost game.
//
// Built so far: the recording (every physics step while NeedPlayBack, the last frame, the end marker and the lap
// times at the finish, a new recording at a restart). The after-race replay and ghost games build on the ghost cars
// and come with them; until then a recorded race ends with the base finish (the results at once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/control/RaceManager.h"
#include "race/replay/Playback.h"
#include "race/replay/RecodeSource.h"

class RaceGhostManager : public RaceManager, public RecodeRaceSource {
public:
    // The one recorder and reader of the process, made on first need; it outlives every scene.
    static Playback& GetPlayback();
    static bool HasPlayback() { return playback != nullptr; }
    static bool NeedPlayBack() { return needPlayBack; }
    static void SetNeedPlayBack(bool on) { needPlayBack = on; }

    // A driven race from the menus, recorded when pb; loads the track scene (the answer is empty).
    static std::string StartNornalLevel(std::shared_ptr<RaceConfig> config, std::shared_ptr<VehicleInfo> vehicle,
                                        int position, bool pb);

    RaceGhostManager();
    ~RaceGhostManager() override;
    void Awake() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void Finished(int code) override;
    void RestartGame() override;

    // What the recorder reads of this race.
    bool RecodeNeedPlayBack() const override;
    float RecodeStepTime() const override;
    RecodeRaceInfo RecodeRace() const override;
    std::vector<const RecodeCarSource*> RecodeCars() const override;
    const RecodeCarSource* RecodeRacer() const override;
    bool RecodeRadialBlur() const override { return false; }  // the chase camera reports its blur with the cars
    std::vector<float> RecodeBottleEatTimes() const override;

    static inline bool needRecodeSave = false;  // the recording flag of the last race start
    // The replayed player's race clock of the current playback frame; every ghost car shows it.
    static inline float TotalTime = 0.f;
    // The replayed player's lap times from the recording's head.
    static inline std::vector<float> pbCirclesTime;
    // The lap time of `lap`, 0 for a lap the recording has none of.
    static float GetCircleTime(int lap) {
        return lap >= 0 && static_cast<std::size_t>(lap) < pbCirclesTime.size()
                   ? pbCirclesTime[static_cast<std::size_t>(lap)]
                   : 0.f;
    }

private:
    static inline std::unique_ptr<Playback> playback;
    static inline bool needPlayBack = false;

    // A car of the race as the recorder reads it: a driven car (ZorCar on the car's object) all its states,
    // any other racer what every race car tells (pose, distance, clock).
    struct CarSample;
    const RecodeCarSource* SourceOf(IRaceCar* car) const;
    mutable std::vector<std::unique_ptr<CarSample>> samples;
};
