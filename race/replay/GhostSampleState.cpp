/*
 * Puts one recorded sample onto a car's transform and keeps the last values seen, so that Apply
 * can report brake, nitro and drift only when they change. GhostLapTimes separately fills the lap
 * table from the recorded laps and the running total.
 */
#include "race/replay/GhostSampleState.h"

#include "engine/core/Transform.h"

GhostSampleState::Changes GhostSampleState::Apply(const PBData& sample, bool isAI, bool carIsAutoDriver,
                                                  engine::Transform& root, float stepTime) {
    Changes changes;
    // A sample of the other kind of car changes nothing, and the caller sees applied still false.
    if (isAI != carIsAutoDriver) {
        return changes;
    }
    changes.applied = true;
    root.SetPosition(sample.world);
    if (sample.hide) {
        root.SetPosition(sample.world - engine::Vector3(0.f, HIDE_DEPTH, 0.f));
        // The kept state is not updated while hidden, so a nitro that ended meanwhile is reported
        // with the first visible sample.
        return changes;
    }
    root.SetEulerAngles(sample.rotate);
    bodyRotationAngle = sample.driftAngle;
    carSteer = sample.carSteer;
    carSpeed = sample.currentSpeed;
    if (sample.carBrake != carBrakeState) {
        carBrakeState = sample.carBrake;
        changes.brakeChanged = true;
    }
    // The whole value is compared: going from 1 to 3 is a change although carNitro stays true.
    if (sample.flagNitro != currentEffectNitros) {
        currentEffectNitros = sample.flagNitro;
        carNitro = sample.flagNitro != 0;
        changes.nitroChanged = true;
    }
    if (sample.isDrift && !drifting) {
        drifting = true;
        driftTime = 0.f;
        changes.driftStarted = true;
    } else if (!sample.isDrift && drifting) {
        drifting = false;
        driftTime = 0.f;
        changes.driftStopped = true;
    }
    // The starting sample counts too: with steps of 0.02 driftTime reads 0.02 after it, then 0.04.
    if (drifting) {
        driftTime += stepTime;
    }
    return changes;
}

void GhostSampleState::Reset() {
    carBrakeState = false;

    bodyRotationAngle = 0.f;
    carSteer = 0.f;
    carSpeed = 0.f;
    currentEffectNitros = 0;
    carNitro = false;
    drifting = false;
    driftTime = 0.f;
}

void GhostLapTimes(const std::vector<float>& recordedLaps, int currentLap, float totalTime,
                   std::array<float, RaceConst::MAX_CIRCLES>& timeRecords) {
    float finished = 0.f;
    for (int lap = 0; lap < currentLap && lap < RaceConst::MAX_CIRCLES; ++lap) {
        const auto i = static_cast<std::size_t>(lap);
        // A lap missing from the recording counts as 0, so its time falls into the current lap
        // below.
        timeRecords[i] = i < recordedLaps.size() ? recordedLaps[i] : 0.f;
        finished += timeRecords[i];
    }
    if (currentLap >= 0 && currentLap < RaceConst::MAX_CIRCLES) {
        // Recorded laps of 30 and 32 with currentLap 2 and a total of 70 give 30, 32 and 8. Later
        // entries are left untouched.
        timeRecords[static_cast<std::size_t>(currentLap)] = totalTime - finished;
    }
}
