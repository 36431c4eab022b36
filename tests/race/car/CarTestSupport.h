// Cars on a test track: a headless engine with physics, the car models registered, a track built from a
// description, and helpers to make racers, a host that records what the cars tell the race, and scripted input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "race/car/RaceCarHost.h"
#include "race/common/VehicleInfo.h"
#include "tests/race/track/TrackTestSupport.h"

class ZorCar;
class ZorCar_Ghost;
class ZorRaceWay;

// Records the cars' calls on the race.
class RecordingHost : public RaceCarHost {
public:
    int Circles() const override { return circles; }
    bool IsRacing() const override { return racing; }
    // The quality level the test set, as the race's own host answers it.
    bool IsFastest() const override;
    ZorCar* Hero() const override { return hero; }
    void Finished(int code) override { finished.push_back(code); }
    void OnPassLap(ZorCar&) override { ++passes; }
    void OnHeroEvent(StrategyManager::HeroEvent e) override { events.push_back(e); }
    void EatNitro(engine::GameObject&) override { ++bottles; }
    void Vibrate(int) override { ++vibrations; }

    int circles = 3;
    bool racing = true;
    ZorCar* hero = nullptr;
    std::vector<int> finished;
    std::vector<StrategyManager::HeroEvent> events;
    int passes = 0;
    int bottles = 0;
    int vibrations = 0;
};

// The HUD's input, set by the test.
class ScriptedInput : public PE_IUserInput {
public:
    bool BrakeKey() override { return brake; }
    float CarSteer() override { return steer; }
    int CarSteerPressed() override { return pressed; }
    bool brake = false;
    float steer = 0.f;
    int pressed = 0;
};

// A touch of `other` at the world point `at`, as the physics hands it to a car's collision handlers.
engine::Collision ContactWith(engine::Collider& other, const engine::Vector3& at);

class CarFixture : public TrackFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Frames of `frame` seconds with physics steps of `step` seconds.
    void SetSteps(float step, float frame);
    ZorRaceWay* BuildOval(bool reverse = false);
    static std::shared_ptr<VehicleInfo> Vehicle(const std::string& alias, float topSpeed, float accel, bool hero);
    // A racer on grid slot `slot` of the built track.
    ZorCar* Spawn(std::shared_ptr<VehicleInfo> info, int slot);
    // A replayed car on grid slot `slot`: the player's ("V12") or an opponent's ("V06").
    ZorCar_Ghost* SpawnGhost(int slot, bool player);

    RecordingHost host;
    ZorRaceWay* way = nullptr;
};
