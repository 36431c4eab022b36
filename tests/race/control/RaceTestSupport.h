// A headless engine with physics, the content tables and the race set-up on the track scenes, and helpers to run
// a level to its end. Races run at the lowest quality (the longest physics step) with frames of two steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "race/control/RaceSession.h"
#include "race/control/RaceStatus.h"
#include "tests/support/EngineFixture.h"

class RaceManager;
class StandInRacer;

class RaceFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::Engine::Options MakeOptions() override;

    // Starts the level and steps until its controller exists; fails the test otherwise.
    RaceManager* StartRace(RaceSession::Options options);
    // Steps until the race status is `status` (or `maxSeconds` of game time ran); answers whether it got there.
    bool RunUntil(RaceStatus status, float maxSeconds = 2000.f);
    // The stand-in racers of the race, in grid order.
    std::vector<StandInRacer*> Racers() const;

    RaceManager* mgr = nullptr;
    std::vector<std::pair<RaceStatus, RaceStatus>> statusLog;
    // The time scale seen in the frame each status was entered.
    std::vector<float> scaleOnEnter;
};

// Levels whose race mode and track are the ones asked for (rank, time, elimination).
int LevelOf(int modeId, int trackId);
