/*
 * Keeps the flags that tell a driven race, its replay and a ghost game apart, and turns finishes,
 * pauses and restarts into answers the caller carries out. A start method sets the mode, then
 * FinishNormal or FinishPlayback picks the ending from it. ReplayLock bridges the gap between a
 * recorded finish and its replay, while needRecodeSave outlives the replay so that a restart can
 * record again.
 */
#include "race/replay/RaceGhostFlow.h"

void RaceGhostFlow::StartNornalLevel(bool pb) {
    IsNormal = true;
    needPlayBack = pb;
    needRecodeSave = pb;
    ReplayLock = false;
}

void RaceGhostFlow::OnCreated() {
    ForceFinish = false;
    HasFinishTouch = false;
    ReplayLock = false;
    ReplayPause = false;
    finishTaken = false;
}

// Leaves ReplayLock set, so Pause still refuses the base pause until the caller clears the lock,
// and keeps needRecodeSave for RestartGame.
void RaceGhostFlow::StartPlayback() {
    IsNormal = false;
    needPlayBack = false;
    AfterGame = true;
    TotalTime = DriftNitroProgress = NitroCoolTime = StockNitroProgress = 0.f;
}

void RaceGhostFlow::StartGhostsGame() {
    IsNormal = false;
    AfterGame = false;
    needPlayBack = false;
    needRecodeSave = false;
    ReplayLock = false;
    TotalTime = DriftNitroProgress = NitroCoolTime = StockNitroProgress = 0.f;
}

RaceGhostFlow::FinishAction RaceGhostFlow::FinishNormal(int code, bool isAwardRank) {
    // One finish per run: a second one would write a second end marker and build the replay twice.
    if (finishTaken || ReplayLock) {
        return FinishAction::Ignore;
    }
    finishTaken = true;
    finishedStatus = code;
    if (!needPlayBack) {
        return FinishAction::BaseFinish;
    }
    if (isAwardRank) {
        return FinishAction::CloseRecordingThenBase;
    }
    ReplayLock = true;
    finishState = code;
    return FinishAction::CloseRecordingAndReplay;
}

RaceGhostFlow::EndAction RaceGhostFlow::FinishPlayback(int code, bool statusIsStopAfterGamePB) {
    finishedStatus = code;
    if (statusIsStopAfterGamePB) {
        return EndAction::HideCarsAndStop;
    }
    if (AfterGame) {
        // ForceFinish is used up here: after ExitReplay the first finish answers
        // ResultsUnderReplay, and a later one hides the cars.
        const bool left = ForceFinish;
        ForceFinish = false;
        return left ? EndAction::ResultsUnderReplay : EndAction::HideCarsAndStop;
    }
    return EndAction::HideCarsAndStopPB;
}

int RaceGhostFlow::ExitReplay() {
    ForceFinish = true;
    // Stays set after ForceFinish is consumed, so a second touch cannot end the replay again.
    HasFinishTouch = true;
    return finishState;
}

bool RaceGhostFlow::Pause() {
    if (IsNormal && !ReplayLock) {
        return true;
    }
    ReplayPause = true;
    return false;
}

void RaceGhostFlow::RestartGame() {
    ReplayLock = false;
    ForceFinish = false;
    HasFinishTouch = false;
    finishTaken = false;
    if (!IsNormal) {
        IsNormal = true;
        // Only on leaving a playback, since StartPlayback cleared needPlayBack; a driven race
        // keeps its own value.
        needPlayBack = needRecodeSave;
    }
}

int RaceGhostFlow::PlaybackStep(Playback& playback, int playerCount, float playbackTime,
                                const std::function<void(int, const PBData&, bool)>& apply,
                                const std::function<void(const std::vector<int>&)>& bottles) {
    const int code = playback.ReadRecodeBody(playerCount, playbackTime, &pbFpsData, &nitroList, AfterGame);
    if (code != Playback::READ_ERROR_NONE || static_cast<int>(pbFpsData.size()) != playerCount) {
        return code;
    }
    // The player is the last sample: with playerCount 4, ids 0 to 2 go out as AI and 3 as the
    // player.
    const PBData& player = pbFpsData.back();
    TotalTime = player.currentTime;
    DriftNitroProgress = player.driftNitroProgress;
    NitroCoolTime = player.nitroCoolTime;
    StockNitroProgress = player.stockNitroProgress;
    for (int i = 0; i < playerCount; ++i) {
        if (apply) {
            apply(i, pbFpsData[static_cast<std::size_t>(i)], i != playerCount - 1);
        }
    }
    if (bottles) {
        bottles(nitroList);
    }
    return code;
}
