// Which controller and which cars a track scene's race is built with. Left empty, the race makes the plain
// RaceManager and the stand-in racer (enough for the rules, the strategy and the race tests). `DrivenCars::Install`
// sets the driven cars; the race flow sets the recording controller (RaceGhostManager), and tests set their own.
// Settings stay until changed or until the race's reset for tests.
#pragma once

#include <functional>
#include <memory>

class IRaceCar;
class RaceManager;
class VehicleInfo;
struct ZorSpawnPointInfo;

namespace engine {
class GameObject;
}

class RaceParts {
public:
    // Adds the controller to the scene's "RaceManager" object and answers it (null: no race in this scene).
    using ControllerMaker = std::function<RaceManager*(engine::GameObject& controllerObject)>;
    // Makes the car of grid slot `id` (its object is the scene's) and answers it; null leaves the slot empty.
    using CarMaker = std::function<IRaceCar*(RaceManager& mgr, int id, const std::shared_ptr<VehicleInfo>& racer,
                                             const ZorSpawnPointInfo& spawn, bool isAI)>;

    ControllerMaker controller;
    CarMaker car;

    // The parts every race of this process is built with, to read or to change.
    static RaceParts& Current();
    // Back to the plain controller and the stand-in racers.
    static void ResetForTests();
};
