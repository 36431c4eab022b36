// The recording, replay and ghost-game flags of the race controller and the decisions taken on them: which finish a
// race gets, how a replay or ghost game ends, whether a pause or a touch is taken, and one playback step. The race
// controller (RaceGhostManager) owns one and carries out the actions it answers (statuses, cars, HUD).
//
//   situation                IsNormal  AfterGame       NeedPlayBack
//   normal race, recorded    true      not consulted   true
//   after-race replay        false     true            false
//   ghost game               false     false           false
#pragma once

#include <functional>
#include <vector>

#include "race/replay/PBData.h"
#include "race/replay/Playback.h"

class RaceGhostFlow {
public:
    // What a finish of a driven race does.
    enum class FinishAction {
        Ignore,                   // a finish was already taken for this run (a time race can ask again every frame)
        BaseFinish,               // not recorded: the base finish
        CloseRecordingThenBase,   // a recorded online match: last frame, end, then the base finish (results at once)
        CloseRecordingAndReplay,  // last frame and end, registers kept, the finish flash, then the replay
    };
    // How a replay or ghost game ends.
    enum class EndAction {
        HideCarsAndStop,     // Stoped (the results)
        ResultsUnderReplay,  // StopAfterGamePB: the player left the replay; it goes on under the results
        HideCarsAndStopPB,   // a ghost game: StopPB, a flash and back to the menu
    };

    // Race starts.
    void StartNornalLevel(bool pb);  // a driven race, recorded when pb
    void StartPlayback();            // the after-race replay of the race just driven
    void StartGhostsGame();          // a ghost game from a downloaded recording; the race is not recorded
    // The controller's creation hook: the per-run flags cleared.
    void OnCreated();

    // Finish of a driven race with code (RaceConst RACE_FINISHED_*). Sets ReplayLock and finishState for a replay.
    FinishAction FinishNormal(int code, bool isAwardRank);
    // Finish of a replay or ghost game. statusIsStopAfterGamePB: the results are already up over the replay.
    EndAction FinishPlayback(int code, bool statusIsStopAfterGamePB);
    // The player ends the replay (a touch, the back key, the HUD's exit): the code to finish with.
    int ExitReplay();
    // A touch that began in this playback step: true when it ends the replay (once, and only in the after-race
    // replay: a ghost game is left through the HUD's exit button).
    bool TakeFinishTouch() const { return !IsNormal && AfterGame && !HasFinishTouch; }
    // True when the base pause runs; otherwise only ReplayPause is set (after the finish, and in any playback).
    bool Pause();
    // The playback step's start: true once after a pause was asked during the playback (the controller resumes the
    // replay music).
    bool TakeReplayPause() {
        const bool was = ReplayPause;
        ReplayPause = false;
        return was;
    }
    // A restart: a replay or ghost game becomes a driven race again, recorded as the replayed race was.
    void RestartGame();

    // One playback step (Racing or StopAfterGamePB, the reader not at its end): reads the frame for the replayed
    // player's clock and, when it holds playerCount samples, takes the player's clock and gauges and hands each
    // sample to `apply` (car id, sample, isAI) and the bottle states to `bottles`. Answers the read's code.
    int PlaybackStep(Playback& playback, int playerCount, float playbackTime,
                     const std::function<void(int, const PBData&, bool)>& apply,
                     const std::function<void(const std::vector<int>&)>& bottles);

    bool IsNormal = true;
    bool AfterGame = false;
    bool needPlayBack = false;
    bool needRecodeSave = false;
    bool ForceFinish = false;
    bool HasFinishTouch = false;
    bool ReplayLock = false;
    bool ReplayPause = false;
    int finishState = 0;     // the finish code of the recorded race, used again when its replay ends
    int finishedStatus = 0;  // the code the race ended with

    // The replayed player's clock and gauges of the current frame; the ghosts and the HUD read them.
    float TotalTime = 0.f;
    float DriftNitroProgress = 0.f;
    float NitroCoolTime = 0.f;
    float StockNitroProgress = 0.f;
    std::vector<PBData> pbFpsData;
    std::vector<int> nitroList;

private:
    bool finishTaken = false;  // a driven race's finish was taken for this run
};
