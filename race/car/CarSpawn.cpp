/*
 * Builds a racer in two steps: the factory makes the model object, then a player or opponent
 * component goes on its root and gets its id, info and host. The batch form runs this once per
 * racer and keeps the cars in a local list until the whole field stands.
 */
#include "race/car/CarSpawn.h"

#include "catalogue/PaintInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/car/CarFacotry.h"
#include "race/car/ZorCar_AI.h"
#include "race/car/ZorCar_Hero.h"
#include "race/common/VehicleInfo.h"

ZorCar* CarSpawn::CreateRacer(int id, std::shared_ptr<VehicleInfo> info, const ZorSpawnPointInfo& slot,
                              RaceCarHost* host, bool paused) {
    if (!info) return nullptr;
    engine::GameObject* root =
        CarFacotry::CreateRaceCar(info->nameVehicle, slot.position, slot.rotation, info->paintInfo, !info->isHero);
    if (!root) {
        engine::Log("racer " + std::to_string(id) + " has no car model \"" + info->nameVehicle + "\"");
        return nullptr;
    }
    ZorCar* car = nullptr;
    if (info->isHero)
        car = root->AddComponent<ZorCar_Hero>();
    else
        car = root->AddComponent<ZorCar_AI>();
    car->Setup(id, info, host, !info->isHero);
    if (paused) car->OnPauseGame();
    return car;
}

bool CarSpawn::CreateRacers(const std::vector<std::shared_ptr<VehicleInfo>>& racers,
                            const std::vector<ZorSpawnPointInfo>& slots, RaceCarHost* host, bool paused,
                            std::vector<ZorCar*>& out) {
    std::vector<ZorCar*> made;
    for (std::size_t i = 0; i < racers.size(); ++i) {
        // A racer without a slot counts as a failure: with 8 racers and 6 slots, i = 6 gives null
        // and the six cars already made are destroyed.
        ZorCar* car = i < slots.size() ? CreateRacer(static_cast<int>(i), racers[i], slots[i], host, paused) : nullptr;
        if (!car) {
            for (ZorCar* c : made) engine::DestroyImmediate(c->gameObject());
            return false;
        }
        made.push_back(car);
    }
    // Appended only on full success, so a failed call leaves out as it was.
    out.insert(out.end(), made.begin(), made.end());
    return true;
}
