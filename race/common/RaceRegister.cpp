/*
 * Copies a car's final figures into its racer's record and, where the mode allows, replaces
 * missing times with a projected finish. UpdateResult copies first, then asks GetsEstimate about
 * an unfinished racer; the nitro, crash and drift counts in the lap records are left alone. The
 * clamps keep lap numbers inside the fixed array of records.
 */
#include "race/common/RaceRegister.h"

#include <algorithm>
#include <cmath>

namespace {
int ClampLaps(int circles) {
    return std::clamp(circles, 0, RaceConst::MAX_CIRCLES);
}
int ClampLapIndex(int lap) {
    return std::clamp(lap, 0, RaceConst::MAX_CIRCLES - 1);
}
}  // namespace

bool RaceRegister::GetsEstimate(const RacerResult& car, const RaceRules& rules) {
    if (car.raceFinished) return false;
    switch (rules.modeId) {
        case 0:
            return true;
        case 1:
            if (car.isHero) return false;
            // With the player in standing 2, a finished player gives estimates to standings 3 and
            // up, an unfinished one to standings 0 and 1.
            return rules.heroFinished ? car.standing > rules.heroStanding : car.standing < rules.heroStanding;
        case 2:
            return car.standing == 0 || car.standing == 1;
        default:
            return false;
    }
}

void RaceRegister::UpdateResult(const RacerResult& car, const RaceRules& rules) {
    currentLap = car.currentLap;
    isFinishedLaps = car.raceFinished;
    passDistance = car.passDistance;
    standing = car.standing;
    for (int i = 0; i < RaceConst::MAX_CIRCLES; ++i) laps[i].time = car.lapTimes[i];
    totalTime = car.totalTime;
    finishedStatus = rules.finishCode;
    if (isFinishedLaps) return;

    const int circles = ClampLaps(rules.circles);
    bool estimated = false;
    if (GetsEstimate(car, rules) && circles > 0 && car.passDistance > 0.f && car.totalTime > 0.f) {
        // With 1000 m laps, 3 laps and 1500 m covered in 60 s, the estimate is 3000 x 60 / 1500 =
        // 120 s. Laps from the current one on get 40 s each; earlier laps keep their measured
        // times, so the laps need not add up to the total.
        const float estimate = rules.roadLength * static_cast<float>(circles) * car.totalTime / car.passDistance;
        // A tiny distance can push the division to infinity; such a racer is treated as having no
        // estimate.
        if (std::isfinite(estimate) && estimate > 0.f) {
            totalTime = estimate;
            for (int lap = std::max(currentLap, 0); lap < circles; ++lap)
                laps[lap].time = estimate / static_cast<float>(circles);
            currentLap = circles - 1;
            isFinishedLaps = true;
            estimated = true;
        }
    }
    if (!estimated) {
        totalTime = -1.f;
        laps[ClampLapIndex(currentLap)].time = 0.f;
    }
}

// Totals, standing and finish state stay as they were until the next UpdateResult.
void RaceRegister::Reset() {
    laps.fill(LapInfo{});
}

int RaceRegister::TotalN2OFireCount(int circles) const {
    int sum = 0;
    for (int i = 0; i < ClampLaps(circles); ++i) sum += laps[i].n2oFireCount;
    return sum;
}

int RaceRegister::TotalCrashRoadCount(int circles) const {
    int sum = 0;
    for (int i = 0; i < ClampLaps(circles); ++i) sum += laps[i].crashRoadSideCount;
    return sum;
}
