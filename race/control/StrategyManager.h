// The rubber band that keeps the computer cars near the player. The opponents are split by their strategy group
// (low, middle, hard); once a second a heartbeat lets each group's cars fire nitro on their own and sets the
// group's speed mode from the gap between the player and the group's leading or trailing car. The speed mode is a
// factor on the cars' speed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "race/control/IRaceCar.h"

class RaceManager;

class StrategyGroup {
public:
    enum SpeedMode { UP = 0, NORMAL = 1, DOWN1 = 2, DOWN2 = 3, DOWN3 = 4 };
    static constexpr std::array<float, 5> speedRatios = {1.1f, 1.0f, 0.9f, 0.8f, 0.7f};

    static constexpr float SPEED_DISTANCE_UP = 30.f;
    static constexpr float SPEED_DISTANCE_UP_RESTORE = 10.f;
    static constexpr float SPEED_DISTANCE_DOWN1 = 50.f;
    static constexpr float SPEED_DISTANCE_DOWN2 = 75.f;
    static constexpr float SPEED_DISTANCE_DOWN3 = 100.f;
    static constexpr float CHECKPOINT_DISTANCE_NORMAL = 2.f / 3.f;
    static constexpr float CHECKPOINT_DISTANCE_OUT = 5.f / 9.f;
    static constexpr float CHECKPOINT_NEER_ENDPOINT = 300.f;  // metres
    static constexpr int MAX_CARS = 8;

    // The group of the controller's cars in play whose strategy group is `type`.
    StrategyGroup(IRaceCar::CarType type, RaceManager& mgr);

    void Reset() { speedMode = NORMAL; }
    void SetSpeedMode(SpeedMode mode);
    void SetVelocityRatio(float r);
    void AutoN2OTest();
    void Update();
    void UpdateStanding();
    void UpdateFollow();
    void StopFollow();
    void UpdateWait();
    void StopWait();

    static const char* SpeedModeName(SpeedMode mode);
    static const char* TypeName(IRaceCar::CarType type);

    SpeedMode speedMode = NORMAL;
    std::array<IRaceCar*, MAX_CARS> cars{};
    int carCount = 0;
    int firstAiIndex = -1;
    int lastAiIndex = -1;
    IRaceCar* hero = nullptr;
    float checkPointDistance = 0.f;
    float neerEndPointDistance = 0.f;
    IRaceCar::CarType groupType;
};

class StrategyManager : public engine::Component {
public:
    // What the player's car reports to the race (passed on to the AI strategy and the HUD). Overtake and Behind
    // are never sent: the race reports no passing.
    enum class HeroEvent : int {
        NONE = 0,
        FireNitro = 1,
        FireNitroEnd = 2,
        CrashRoadSide = 3,
        CrashAI = 4,
        Overtake = 5,
        Behind = 6,
        DriftStart = 7,
        DriftStop = 8,
        DriftNitro = 9,
        DriftNitroEnd = 10,
    };

    static constexpr float STRATEGRY_HEARTBEAT_TIMEBEGIN = 10.f;
    // Metres of pass distance within which HitHeroTest nudges the player's neighbour.
    static constexpr float HIT_HERO_DISTANCE = 3.f;
    float STRATEGRY_HEARTBEAT_TIMEOUT_INTERVAL = 1.f;

    // Adds the strategy to the controller's object and sets it up.
    static StrategyManager* Init(RaceManager& mgr);

    virtual void Setup(RaceManager& mgr);
    // Speed modes back to NORMAL; the heartbeat starts over (first after 10 s).
    virtual void Reset();
    // Autonomous nitro, then the speed modes of the hard, middle and low groups. Nothing while a replay or a
    // ghost game plays: those cars are placed from the recording.
    virtual void HeartBeatTest();
    virtual void OnNewLap(int lap) { (void)lap; }
    void OnHeroEvent(int heroEvent) { (void)heroEvent; }
    void AutoN2OTest();
    // The groups again from the controller's current cars (made anew at every restart from a replay).
    void Rebuild();
    // A nudge for the player's neighbour (not used by the race flow): when the player is not last, the car right
    // behind it is told to hit the player's car if their pass distances differ by less than 3 m; when the player
    // is last, the car right ahead of it under the same test.
    void HitHeroTest();

    RaceManager* raceMgr = nullptr;
    IRaceCar* hero = nullptr;
    std::vector<StrategyGroup> groups;  // hard, middle, low
};
