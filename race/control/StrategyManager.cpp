/*
 * Turns race distances into a speed factor for each group of computer cars. A heartbeat in a
 * normal race runs each group's Update, which finds the leading and trailing car, compares their
 * pass distance with the hero's and switches speedMode at set thresholds. Catching up and waiting
 * share that mode, and each acts only from NORMAL or from the mode it set itself. Groups copy car
 * pointers and distances when built, so Rebuild must run again when the cars change.
 */
#include "race/control/StrategyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/control/RaceManager.h"
#include "race/track/ZorRaceWay.h"

const char* StrategyGroup::SpeedModeName(SpeedMode mode) {
    switch (mode) {
        case UP:
            return "UP";
        case NORMAL:
            return "NORMAL";
        case DOWN1:
            return "DOWN1";
        case DOWN2:
            return "DOWN2";
        case DOWN3:
            return "DOWN3";
    }
    return "NORMAL";
}

const char* StrategyGroup::TypeName(IRaceCar::CarType type) {
    switch (type) {
        case IRaceCar::CarType::AI_LOW:
            return "AI_LOW";
        case IRaceCar::CarType::AI_MID:
            return "AI_MID";
        case IRaceCar::CarType::AI_HARD:
            return "AI_HARD";
        default:
            return "NONE";
    }
}

StrategyGroup::StrategyGroup(IRaceCar::CarType type, RaceManager& mgr) : groupType(type) {
    hero = mgr.GetWatchCar();
    const float length = mgr.raceway ? mgr.raceway->RoadLength() : 0.f;
    // With a 1000 m track and 3 laps, d is 3000, the near-end mark 2700 and the check point 2000,
    // or about 1667 for middle cars when the mode id is 2.
    const float d = length * static_cast<float>(mgr.Circles());
    checkPointDistance = d;
    neerEndPointDistance = d - CHECKPOINT_NEER_ENDPOINT;
    engine::Log("StrategyGroup:" + std::to_string(d) + ", neer:" + std::to_string(d - CHECKPOINT_NEER_ENDPOINT));
    checkPointDistance *=
        (type == IRaceCar::CarType::AI_MID && mgr.ModeId() == 2) ? CHECKPOINT_DISTANCE_OUT : CHECKPOINT_DISTANCE_NORMAL;
    const int n = std::min<int>(mgr.PlayerCount(), static_cast<int>(mgr.cars.size()));
    // Empty slots and the hero are passed over and cars beyond MAX_CARS left out, so entries below
    // carCount are non-null.
    for (int i = 0; i < n && carCount < MAX_CARS; ++i)
        if (mgr.cars[i] && mgr.cars[i] != hero && mgr.cars[i]->GetCarType() == type) cars[carCount++] = mgr.cars[i];
    engine::Log(std::string("StrategyGroup:") + TypeName(type) + " =  " + std::to_string(carCount) + "," +
                std::to_string(checkPointDistance) + "," + std::to_string(length));
}

void StrategyGroup::SetSpeedMode(SpeedMode mode) {
    engine::Log(std::string("SetSpeedMode:") + SpeedModeName(mode));
    speedMode = mode;
    // The enum value indexes speedRatios, so both must keep the same order.
    SetVelocityRatio(speedRatios[mode]);
}

void StrategyGroup::SetVelocityRatio(float r) {
    for (int i = 0; i < carCount; ++i) cars[i]->SetVelocityRatio(r);
}

void StrategyGroup::AutoN2OTest() {
    if (speedMode != NORMAL) return;
    for (int i = 0; i < carCount; ++i) cars[i]->AutoN2O();
}

void StrategyGroup::UpdateStanding() {
    firstAiIndex = lastAiIndex = -1;
    int i = 0;
    // Both indices start at the first car still racing, so a lone car is leader and trailer at
    // once; if all have finished they stay -1 and Update stops there.
    for (; i < carCount; ++i)
        if (!cars[i]->RaceFinished()) {
            firstAiIndex = lastAiIndex = i;
            break;
        }
    if (firstAiIndex < 0) return;
    for (++i; i < carCount; ++i) {
        if (cars[i]->Standing() > cars[lastAiIndex]->Standing())
            lastAiIndex = i;
        else if (cars[i]->Standing() < cars[firstAiIndex]->Standing())
            firstAiIndex = i;
    }
}

void StrategyGroup::UpdateFollow() {
    // The thresholds differ so the mode does not flicker: a gap of 31 gives UP, which holds at 0
    // and ends only past -10, with the group's leader ahead of the hero.
    const float gap = hero->PassDistance() - cars[firstAiIndex]->PassDistance();
    if (speedMode == NORMAL && gap > SPEED_DISTANCE_UP)
        SetSpeedMode(UP);
    else if (speedMode == UP && gap < -SPEED_DISTANCE_UP_RESTORE)
        SetSpeedMode(NORMAL);
}

void StrategyGroup::StopFollow() {
    if (speedMode == UP) SetSpeedMode(NORMAL);
}

void StrategyGroup::UpdateWait() {
    // Measured to the trailing car, so the group slows only when even its last car is over 50 m
    // ahead.
    const float gap = hero->PassDistance() - cars[lastAiIndex]->PassDistance();
    if (speedMode == NORMAL && gap < -SPEED_DISTANCE_DOWN1)
        SetSpeedMode(DOWN1);
    else if (speedMode == DOWN1 && gap > SPEED_DISTANCE_UP_RESTORE)
        SetSpeedMode(NORMAL);
}

void StrategyGroup::StopWait() {
    if (speedMode > NORMAL) SetSpeedMode(NORMAL);
}

void StrategyGroup::Update() {
    if (carCount == 0 || !hero) return;
    UpdateStanding();
    if (firstAiIndex == -1) return;
    switch (groupType) {
        case IRaceCar::CarType::AI_LOW:
            UpdateWait();
            break;
        case IRaceCar::CarType::AI_MID:
            // Waiting is tested first, so a group released from DOWN1 can go UP in the same
            // heartbeat.
            UpdateWait();
            if (hero->PassDistance() < checkPointDistance)
                UpdateFollow();
            else
                StopFollow();
            break;
        case IRaceCar::CarType::AI_HARD:
            if (cars[firstAiIndex]->PassDistance() < neerEndPointDistance)
                UpdateFollow();
            else
                StopFollow();
            if (hero->PassDistance() < checkPointDistance)
                UpdateWait();
            else if (speedMode == DOWN1)
                SetSpeedMode(NORMAL);
            break;
        default:
            break;
    }
}

StrategyManager* StrategyManager::Init(RaceManager& mgr) {
    auto* sm = mgr.gameObject()->AddComponent<StrategyManager>();
    sm->Setup(mgr);
    return sm;
}

void StrategyManager::Setup(RaceManager& mgr) {
    raceMgr = &mgr;
    // Rebuild returns early unless raceMgr is set, and Reset needs the groups it makes.
    Rebuild();
    Reset();
}

void StrategyManager::Rebuild() {
    if (!raceMgr) return;
    hero = raceMgr->GetWatchCar();
    groups.clear();
    groups.emplace_back(IRaceCar::CarType::AI_HARD, *raceMgr);
    groups.emplace_back(IRaceCar::CarType::AI_MID, *raceMgr);
    groups.emplace_back(IRaceCar::CarType::AI_LOW, *raceMgr);
}

void StrategyManager::Reset() {
    for (auto& g : groups) g.Reset();
    // Dropping the earlier schedule first keeps a repeated Reset from stacking heartbeats.
    CancelInvoke("HeartBeatTest");
    InvokeRepeating("HeartBeatTest", STRATEGRY_HEARTBEAT_TIMEBEGIN, STRATEGRY_HEARTBEAT_TIMEOUT_INTERVAL,
                    &StrategyManager::HeartBeatTest);
}

void StrategyManager::AutoN2OTest() {
    for (auto& g : groups) g.AutoN2OTest();
}

void StrategyManager::HeartBeatTest() {
    if (!RaceManager::IsNormal()) return;
    // Nitro is judged by the mode left from the previous heartbeat.
    AutoN2OTest();
    for (auto& g : groups) g.Update();
}

void StrategyManager::HitHeroTest() {
    if (!raceMgr || !hero) return;
    const int standing = hero->Standing();
    const int inPlay = std::min(raceMgr->PlayerCount(), static_cast<int>(raceMgr->cars.size()));
    int neighbour = -1;
    // The standing serves as an index, which relies on the cars being in race order. With 6 in
    // play, standing 2 picks 3 and standing 5 picks 4; a lone car finds no neighbour.
    if (standing + 1 < inPlay)
        neighbour = standing + 1;
    else if (standing > 0)
        neighbour = standing - 1;
    if (neighbour < 0 || neighbour >= inPlay) return;
    IRaceCar* other = raceMgr->cars[static_cast<std::size_t>(neighbour)];
    if (other && std::fabs(other->PassDistance() - hero->PassDistance()) < HIT_HERO_DISTANCE) other->HitCar(*hero);
}
