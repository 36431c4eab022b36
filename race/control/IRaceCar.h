// What the race controller, the rules and the AI strategy need of a race car: its place in the race, its result
// register, the speed factor of the rubber band and the calls of the race flow. The driven cars implement it; so
// does the stand-in racer the development entry point and the race tests run on.
#pragma once

#include <memory>

#include "profile/services/RaceServices.h"

namespace engine {
class GameObject;
}
class RaceRegister;
class VehicleInfo;
struct ZorSpawnPointInfo;

class IRaceCar {
public:
    using CarType = services::ZorCar::CarType;

    virtual ~IRaceCar() = default;

    virtual engine::GameObject* CarObject() const = 0;
    // The grid slot the car was made for.
    virtual int Id() const = 0;
    // The player's car (driven by the player, or by the auto-pilot for them).
    virtual bool IsHero() const = 0;
    // A computer opponent: the only kind whose nitro stock follows the player's.
    virtual bool IsAI() const = 0;
    virtual const VehicleInfo& Racer() const = 0;
    // The opponent's strategy group; NONE for the player.
    virtual CarType GetCarType() const = 0;

    // Metres since the start (negative behind the line): the key of the standings.
    virtual float PassDistance() const = 0;
    // Metres from the start line along the current lap.
    virtual float LapDistance() const = 0;
    // The lap being driven, from 0; stays on the last lap once the car has finished.
    virtual int CurrentLap() const = 0;
    virtual bool RaceFinished() const = 0;
    // Seconds of race time so far (frozen at the finish).
    virtual float TotalTime() const = 0;
    virtual int Standing() const = 0;
    virtual void UpdateStanding(int standing) = 0;
    // Times the car was put back on the road because it was stuck.
    virtual int RepositionCount() const { return 0; }

    // The rubber band's factor on the car's speed.
    virtual float VelocityRatio() const = 0;
    virtual void SetVelocityRatio(float ratio) = 0;
    // The heartbeat's chance for an opponent to fire nitro on its own.
    virtual void AutoN2O() {}
    // The player fired stock nitro (opponents whose stock follows the player's gain one).
    virtual void UpdateN2OCount() {}
    // Told to hit `target` (a computer car on its road line swerves into the target's); nothing by default.
    virtual void HitCar(IRaceCar& target) { (void)target; }

    // Out of an elimination race: an opponent leaves the road, the player's car ends the race (code 2).
    virtual void OnKickout() = 0;
    virtual bool IsKickedOut() const = 0;
    // The race stopped: fill the register from the car and mark the car finished. Once per run.
    virtual void OnRaceStoped() = 0;
    virtual std::shared_ptr<RaceRegister> Register() const = 0;
    // Back to the grid slot for a new run.
    virtual void Restart(const ZorSpawnPointInfo& spawn) = 0;
    virtual void OnPauseGame() = 0;
    virtual void OnResumeGame() = 0;
    // Only the lock of rotation about the vertical axis stays on the body.
    virtual void Freeze() {}

    // a comes after b in the standings: a finished later than b, or a runs while b finished, or neither finished
    // and a has covered less. Equal distances keep the order they had.
    static bool Behind(const IRaceCar& a, const IRaceCar& b) {
        if (a.RaceFinished()) return b.RaceFinished() && b.TotalTime() < a.TotalTime();
        if (b.RaceFinished()) return true;
        return a.PassDistance() < b.PassDistance();
    }
};
