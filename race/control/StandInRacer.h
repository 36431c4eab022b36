// A racer that follows its lane of the road at its engine's speeds, without a body: the car the development entry
// point and the race tests run on while the driven cars are not in the race. It keeps to the lane of its grid
// slot, accelerates to its compressed top speed times the rubber band's factor (with a small seeded wobble, so
// places change), is tracked on the ring like any car and reports laps, the finish, checkpoints and elimination to
// the controller as a driven car does. The player's stand-in behaves as the auto-pilot.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "race/common/RaceRegister.h"
#include "race/common/VehicleInfo.h"
#include "race/control/IRaceCar.h"

class RaceManager;
class ZorRaceWay;
class ZorRaceWayAwareness;
struct ZorSpawnPointInfo;

class StandInRacer : public engine::Component, public IRaceCar {
public:
    static constexpr float WOBBLE_MIN = 0.95f;  // share of the target speed, drawn every second of race time
    static constexpr float LAP_FONT_DISTANCE = 600.f;

    // Makes one on a new object at the grid slot.
    static StandInRacer* Create(RaceManager& mgr, int id, const std::shared_ptr<VehicleInfo>& racer,
                                const ZorSpawnPointInfo& spawn, bool isAI);

    void FixedUpdate() override;

    engine::GameObject* CarObject() const override { return gameObject(); }
    int Id() const override { return id; }
    bool IsHero() const override { return !isAI; }
    bool IsAI() const override { return isAI; }
    const VehicleInfo& Racer() const override { return *racer; }
    CarType GetCarType() const override { return carType; }
    float PassDistance() const override;
    float LapDistance() const override;
    int CurrentLap() const override;
    bool RaceFinished() const override { return finished; }
    float TotalTime() const override { return raceTime; }
    int Standing() const override { return standing; }
    void UpdateStanding(int s) override { standing = s; }
    float VelocityRatio() const override { return velocityRatio; }
    void SetVelocityRatio(float r) override { velocityRatio = r; }
    void UpdateN2OCount() override { ++n2oStock; }
    void OnKickout() override;
    bool IsKickedOut() const override { return kickedOut; }
    void OnRaceStoped() override;
    std::shared_ptr<RaceRegister> Register() const override { return reg; }
    void Restart(const ZorSpawnPointInfo& spawn) override;
    void OnPauseGame() override { paused = true; }
    void OnResumeGame() override { paused = false; }

    // Line crossings counted from the distance driven, apart from the tracker's lap count.
    int LineCrossings() const { return crossings; }
    int CompletedLaps() const;
    float Speed() const { return speed; }
    bool Paused() const { return paused; }
    int n2oStock = 0;
    // Seconds of race time at each completed lap.
    std::array<float, 4> lapMarks{};

private:
    void Place(const ZorSpawnPointInfo& spawn);
    void Move(float dt);
    void OnLap(int completed);
    void CheckGates(float fromLap, float toLap);

    RaceManager* mgr = nullptr;
    ZorRaceWay* way = nullptr;
    ZorRaceWayAwareness* tracker = nullptr;
    std::shared_ptr<VehicleInfo> racer;
    std::shared_ptr<RaceRegister> reg;
    int id = 0;
    bool isAI = true;
    CarType carType = CarType::NONE;
    float topSpeedMS = 40.f;
    float accelMS2 = 8.f;
    float lane = 0.f;      // metres right of the road's middle
    float distance = 0.f;  // pass distance driven, metres
    float speed = 0.f;     // m/s
    float velocityRatio = 1.f;
    float wobble = 1.f;
    float wobbleClock = 0.f;
    float raceTime = 0.f;
    int standing = 0;
    int crossings = 0;
    int lastFontLap = -1;
    bool finished = false;
    bool kickedOut = false;
    bool stopReported = false;
    bool paused = true;
};
