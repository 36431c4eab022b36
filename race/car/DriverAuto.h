// The auto-pilot: keeps off the walls, escapes a follower, swerves at a target and drifts through arcs. It never
// brakes; the speed is the motion model's and the AI strategy's. All its states run in the frame update: Check
// first, and Update when Check did not switch.
#pragma once

#include "race/car/AbstractDriver.h"

class ZorA1;

class AutoStateLF : public AbstractDriverState {
public:
    explicit AutoStateLF(AbstractDriver& driver);
    void EnableFollowEscape(bool enable) { followEscape = enable; }
    void CheckNeedDrift();
    float CaculatePassTime(float leftDistance) const;
    void OnEnter(int from, float a, float b, float c) override;
    bool Check(float time) override;
    void Update(float time) override;
    void OnSectionChanged(bool next) override;

    float widthCloseSide2Turn = 0.f;
    float width2Turn = 0.f;
    float roadSideWidth = 0.f;
    float roadWidth = 0.f;
    int nextDirection = 0;
    float leftDistance = 0.f;
    float driftDistanceAhead = 0.f;
    bool shouldDrift = false;
    bool followEscape = false;
};

class AutoStateLT : public AbstractDriverState {
public:
    static constexpr float TURN2ROAD_SPEED_MAX = 20.f;
    using AbstractDriverState::AbstractDriverState;
    // a: lateral offset (m), b: duration (s), c: share of the duration spent rising.
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float time) override;
    bool Check(float time) override;

    float turnSpeed = 0.f;
    float timeINC = 0.f;
    float timeDEC = 0.f;
};

class AutoStateDI : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    // a: the arc's drift direction (+-20).
    void OnEnter(int from, float a, float b, float c) override;
    void Update(float time) override;
    bool Check(float time) override;

    float angleFrom = 0.f;
    float angleTo = 0.f;
    float timeDuration = 0.f;
};

class AutoStateDD : public AbstractDriverState {
public:
    using AbstractDriverState::AbstractDriverState;
    void OnEnter(int from, float a, float b, float c) override;
    bool Check(float time) override;
    void Update(float time) override;
    void OnSectionChanged(bool next) override;

    float fromAngle = 0.f;
    float fromDistance = 0.f;
    float driftDecDistance = 0.f;
    float currentDistance = 0.f;
};

class AutoStateDS : public AbstractDriverState {
public:
    static constexpr float DRIFT_STOPTIME = 0.1f;
    using AbstractDriverState::AbstractDriverState;
    void Update(float time) override;
    bool Check(float time) override;
    void OnLeave(int to) override;
};

class DriverAuto : public AbstractDriver {
public:
    DriverAuto(ZorH1& car, ZorRaceWayAwareness* wayKnow, PE_IUserInput* userInput);
    void Update() override;

    // A lane change of twice the lateral gap toward the target, only while following the lane.
    void HitCar(const ZorA1& target);
    void FrontBlock(const ZorA1& target);
    void EscapeFollow(const ZorA1* follower);

    AutoStateLF* stateLF = nullptr;
};
