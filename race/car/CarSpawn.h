// How the race controller makes its racers: one call per racer on its grid slot, or one for the whole field that
// builds every car or none. A racer whose model template is missing gives no car (logged): the race start must fail
// cleanly then, and CreateRacers has already removed the cars it made.
//
// What the controller calls on the cars it made (in this order where it matters):
//   at set-up    CreateRacers / CreateRacer (body set-up, Setup; OnPauseGame when created paused);
//                the player's car: SetDriver(ScreenMode or SensorMode, the HUD as PE_IUserInput)
//   racing       Freeze (every entry into Racing); OnResumeGame / OnPauseGame with the time scale;
//                AutoN2O of the opponents (AI strategy heartbeat), VelocityRatio / SetVelocityRatio (rubber band);
//                ZorCar_AI::UpdateN2OCount of the opponents when the player fires a bought nitro;
//                UpdateStanding with the sorted standings (Behind is the comparator);
//                HitCar / BlockCar / FollowCar where the strategy asks for them
//   stop / out   OnKickout (elimination), OnRaceStoped (every car when the race stops)
//   restart      Restart(spawn pose) for every car
//   the HUD      stockNitro->FireProp, TurnOnBlackLights, the props' gauges, carSpeedKM
// The controller implements RaceCarHost (Finished, NewLap, OnPassLap, OnHeroEvent, EatNitro, ...) and passes it.
#pragma once

#include <memory>
#include <vector>

#include "race/track/ZorSectionPositionInfo.h"

class RaceCarHost;
class VehicleInfo;
class ZorCar;

class CarSpawn {
public:
    // The player's car (VehicleInfo::isHero) is a ZorCar_Hero, every other racer a ZorCar_AI.
    static ZorCar* CreateRacer(int id, std::shared_ptr<VehicleInfo> info, const ZorSpawnPointInfo& slot,
                               RaceCarHost* host, bool paused);
    // Racer i on slots[i]; false (and no cars left behind) when any racer cannot be built.
    static bool CreateRacers(const std::vector<std::shared_ptr<VehicleInfo>>& racers,
                             const std::vector<ZorSpawnPointInfo>& slots, RaceCarHost* host, bool paused,
                             std::vector<ZorCar*>& out);
};
