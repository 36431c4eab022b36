/*
 * Drives a car along the road by arithmetic alone. Each fixed step advances a driven distance,
 * turns it into a point on the road's middle line, shifts that by the lane and places the object
 * there. The tracker then measures the new position, and its figures, not the driven distance,
 * decide laps, the finish and the checkpoints. Lap changes come back through OnLap, which informs
 * the controller. When the race stops, OnRaceStoped writes the result into the register, and
 * Restart clears it for another run.
 */
#include "race/control/StandInRacer.h"

#include <algorithm>
#include <cmath>

#include "catalogue/AIInfo.h"
#include "catalogue/LevelInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/common/RaceConst.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorRaceWayAwareness.h"
#include "race/track/ZorSection.h"
#include "race/track/ZorSectionManager.h"

namespace {
constexpr float KMH_TO_MS = 1.f / 3.6f;
constexpr float RIDE_HEIGHT = 0.4f;  // metres above the road's middle line
}  // namespace

StandInRacer* StandInRacer::Create(RaceManager& mgr, int id, const std::shared_ptr<VehicleInfo>& racer,
                                   const ZorSpawnPointInfo& spawn, bool isAI) {
    auto* go = engine::GameObject::Create(isAI ? "AI_" + std::to_string(id) : "Hero");
    go->layer = RaceConst::LAYER_CAR;
    auto* car = go->AddComponent<StandInRacer>();
    car->mgr = &mgr;
    car->way = mgr.raceway;
    car->id = id;
    car->isAI = isAI;
    car->racer = racer;
    car->reg = std::make_shared<RaceRegister>(racer);
    // Without AI data the type stays NONE.
    if (isAI && racer->aiInfo) car->carType = static_cast<CarType>(racer->aiInfo->AIGroup());
    // A copy, so the speed compression below doesn't alter the racer's own data, which a later
    // race could use again.
    ZorCar_EngineData engine = racer->engineData;
    engine.AdjustSpeedByGlobalRatio(isAI);
    // Never below 30 km/h, so even a car with no top speed set gets round. 180 km/h becomes 50
    // m/s.
    car->topSpeedMS = std::max(engine.topSpeed, 30.f) * KMH_TO_MS;
    // Seconds from 0 to 100 km/h, with 6 standing in for zero, negative or non-finite values. 5
    // seconds give about 5.56 m/s².
    const float accel = engine.accel100 > 0.f && std::isfinite(engine.accel100) ? engine.accel100 : 6.f;
    car->accelMS2 = 100.f * KMH_TO_MS / accel;
    car->tracker = go->AddComponent<ZorRaceWayAwareness>();
    car->tracker->SetLapChangedCallback([car](int completed) { car->OnLap(completed); });
    car->Place(spawn);
    return car;
}

// The object is moved first because the tracker measures from where it stands. The driven distance
// then starts from the tracker's figure, so the two agree at the grid.
void StandInRacer::Place(const ZorSpawnPointInfo& spawn) {
    gameObject()->transform().SetPositionAndRotation(spawn.position, spawn.rotation);
    tracker->Initalize(way);
    tracker->ForceUpdate();
    distance = tracker->passDistance;
    lane = 0.f;
    if (way) {
        ZorSectionPositionInfo info;
        // Projecting the offset from the middle line onto the road's right gives the lane: a slot
        // 2 m to the left yields -2, kept for the whole run.
        if (way->FindSection(tracker->lapDistance, info))
            lane = engine::Vector3::Dot(spawn.position - info.position, info.directionRight);
    }
}

float StandInRacer::PassDistance() const {
    return tracker->passDistance;
}
float StandInRacer::LapDistance() const {
    return tracker->lapDistance;
}
int StandInRacer::CompletedLaps() const {
    return tracker->currentLap;
}

// Zero-based and capped for display and results: in a three-lap race it stays 2 after the finish,
// while CompletedLaps gives 3.
int StandInRacer::CurrentLap() const {
    const int circles = mgr ? mgr->Circles() : 1;
    return std::min(tracker->currentLap, std::max(circles - 1, 0));
}

void StandInRacer::FixedUpdate() {
    // Cars are created paused, so none moves before OnResumeGame.
    if (paused || !way) return;
    Move(engine::Time::deltaTime());
}

void StandInRacer::Move(float dt) {
    if (dt <= 0.f) return;
    // The clock stops at the finish, but the car drives on.
    if (!finished) raceTime += dt;
    wobbleClock += dt;
    if (wobbleClock >= 1.f) {
        // Subtracting keeps the remainder, so the draws average one a second at any step length.
        wobbleClock -= 1.f;
        wobble = engine::Random::Range(WOBBLE_MIN, 1.f);
    }
    const float target = topSpeedMS * velocityRatio * wobble;
    // Speed closes in on the target without overshooting and falls twice as fast as it rises: at 8
    // m/s² and a 0.02 s step, up by 0.16 or down by 0.32.
    if (speed < target)
        speed = std::min(target, speed + accelMS2 * dt);
    else
        speed = std::max(target, speed - 2.f * accelMS2 * dt);
    const float length = way->RoadLength();
    if (length <= 0.f) return;
    const float before = distance;
    distance += speed * dt;
    // A line crossing each time the distance passes a whole lap (the grid's crossing only balances the line).
    const int lapsBefore = static_cast<int>(std::floor(before / length));
    const int lapsAfter = static_cast<int>(std::floor(distance / length));
    // On a 1000 m ring, -20 to 5 goes from lap -1 to 0 and counts nothing, while 990 to 1010
    // counts one.
    if (lapsAfter > lapsBefore && lapsAfter >= 1) crossings += lapsAfter - std::max(lapsBefore, 0);
    float lap = std::fmod(distance, length);
    // fmod keeps the sign, so a car 20 m behind the line of a 1000 m ring gets -20, turned here
    // into 980.
    if (lap < 0.f) lap += length;
    ZorSectionPositionInfo info;
    if (!way->FindSection(lap, info)) return;
    const engine::Vector3 at = info.position + info.directionRight * lane + engine::Vector3(0.f, RIDE_HEIGHT, 0.f);
    gameObject()->transform().SetPositionAndRotation(at, engine::Quaternion::LookRotation(info.directionForward));
    // Read before the update overwrites it; CheckGates needs both ends of the step.
    const float lapBefore = tracker->lapDistance;
    tracker->ForceUpdate();
    if (!isAI && !finished && mgr) {
        CheckGates(lapBefore, tracker->lapDistance);
        const int next = tracker->currentLap + 1;
        // Shows the number of the lap being driven once, when the car is more than 600 m into it;
        // lastFontLap prevents a repeat on the following steps.
        if (tracker->lapDistance > LAP_FONT_DISTANCE && lastFontLap != next && tracker->reachCounter >= 0) {
            lastFontLap = next;
            mgr->LapFontShow(next);
        }
    }
}

void StandInRacer::CheckGates(float fromLap, float toLap) {
    CheckPoint_Manager* cpm = mgr->cpm;
    if (!cpm || tracker->reachCounter < 0) return;
    const int active = cpm->ActiveIndex();
    if (active < 0) return;
    const float gate = cpm->checkpointDistances[active];
    const bool wrapped = toLap < fromLap;
    // The start is excluded and the end included, so a gate hit exactly isn't counted twice. A
    // step from 990 to 10 wraps, crossing a gate at 995 or 5 but not one at 500. A gate at 0 or
    // less counts only on a wrap.
    const bool crossed =
        gate <= 0.f ? wrapped : (wrapped ? (gate > fromLap || gate <= toLap) : (gate > fromLap && gate <= toLap));
    if (crossed) mgr->NextCheckPoint();
}

void StandInRacer::OnLap(int completed) {
    if (!mgr || finished) return;
    const int circles = mgr->Circles();
    // Completing 0 laps leaves no mark, nor does a lap beyond the four slots.
    if (completed >= 1 && completed <= static_cast<int>(lapMarks.size())) lapMarks[completed - 1] = raceTime;
    if (completed >= circles) {
        // Set before the controller is told, so that it already sees this car as finished.
        finished = true;
        if (isAI)
            mgr->OnPassLap(*this);
        else
            mgr->Finished(RaceConst::RACE_FINISHED_SUCCESS);
        return;
    }
    if (!isAI) mgr->NewLap(completed);
    mgr->OnPassLap(*this);
}

void StandInRacer::OnKickout() {
    kickedOut = true;
    if (!isAI) {
        // The auto-pilot drives the player's car on; the race is over for the player.
        if (mgr) mgr->Finished(RaceConst::RACE_FINISHED_OUT);
        return;
    }
    // Restart switches the object on again.
    gameObject()->SetActive(false);
}

void StandInRacer::OnRaceStoped() {
    if (stopReported) return;
    stopReported = true;
    RaceRegister::RacerResult car;
    car.isHero = !isAI;
    car.currentLap = CurrentLap();
    // Copied before the flag is forced to true at the end, so a racer stopped midway is still
    // reported as unfinished.
    car.raceFinished = finished;
    car.passDistance = PassDistance();
    car.standing = standing;
    float previous = 0.f;
    for (size_t i = 0; i < car.lapTimes.size(); ++i) {
        if (static_cast<int>(i) < tracker->currentLap) {
            // Marks are times since the start, so each lap is a difference: 60, 125 and 185 give
            // 60, 65 and 60. Uncompleted laps keep the result's default.
            car.lapTimes[i] = lapMarks[i] - previous;
            previous = lapMarks[i];
        }
    }
    car.totalTime = raceTime;
    RaceRegister::RaceRules rules;
    rules.finishCode = mgr ? mgr->finishedStatus : 0;
    rules.modeId = mgr ? mgr->ModeId() : 0;
    rules.circles = mgr ? mgr->Circles() : 1;
    rules.roadLength = way ? way->RoadLength() : 0.f;
    if (mgr && mgr->GetWatchCar()) {
        rules.heroFinished = mgr->GetWatchCar()->RaceFinished();
        rules.heroStanding = mgr->GetWatchCar()->Standing();
    }
    reg->UpdateResult(car, rules);
    // Freezes the race time and makes OnLap ignore later laps, though the car may still roll.
    finished = true;
}

void StandInRacer::Restart(const ZorSpawnPointInfo& spawn) {
    speed = 0.f;
    velocityRatio = 1.f;
    wobble = 1.f;
    wobbleClock = 0.f;
    raceTime = 0.f;
    standing = 0;
    crossings = 0;
    lastFontLap = -1;
    finished = kickedOut = stopReported = false;
    lapMarks.fill(0.f);
    // Reset in place, so the controller's list, which shares this register, sees it cleared too.
    reg->Reset();
    gameObject()->SetActive(true);
    // Last, because the tracker may report a lap while being placed, and OnLap relies on the
    // fields cleared above. The paused flag is left as the controller set it.
    Place(spawn);
}
