// One racer as the race builds it: the player or a computer opponent, with the car, paint and engine numbers the
// car is built with. Made by the screens that start a race (player form) and by RaceConfig (opponent form).
#pragma once

#include <memory>
#include <string>

#include "race/common/ZorEngineData.h"

class AIInfo;
class CarInfo;
class PaintInfo;

class VehicleInfo {
public:
    // Top speed (km/h) and 0-100 time (s) an opponent races with.
    struct EngineNumbers {
        float topSpeed = 0.f;
        float accel100 = 0.f;
    };

    VehicleInfo() = default;
    // Player form: the car at its current upgrades and paint.
    VehicleInfo(bool isHero, std::string namePlayer, std::string imgHead, CarInfo* car);
    // Opponent form: the opponent record, pulled toward the player's car when the record asks for it. The record
    // must outlive the racer (a table row), or be handed over in `ownedAiInfo` (an opponent built for one race).
    VehicleInfo(const AIInfo& ai, const VehicleInfo& player, std::shared_ptr<const AIInfo> ownedAiInfo = nullptr);

    // An opponent loses 80 % of its lead over the player's car in each number, but keeps at least 80 % of its car's
    // base top speed and a 0-100 time no longer than its car's base time / 0.8. A slower opponent keeps its numbers.
    // Speeds are whole km/h, as the tables hold them.
    static EngineNumbers CompensateOpponent(int opponentSpeed, float opponentAccel, int playerSpeed, float playerAccel,
                                            int baseSpeed, float baseAccel);

    bool isHero = false;
    std::string namePlayer;   // shown on the racer card
    std::string nameVehicle;  // the car's model alias: its template is "Prefab/Vehicles/" + this
    int carId = 0;
    std::string carName;
    std::string imgHead;             // the player's avatar picture; empty for opponents
    PaintInfo* paintInfo = nullptr;  // a table row; null when the tables know none
    ZorCar_EngineData engineData;
    CarInfo* carInfo = nullptr;                 // a table row; null when the tables know none
    const AIInfo* aiInfo = nullptr;             // opponents only
    std::shared_ptr<const AIInfo> ownedAiInfo;  // keeps an opponent built for one race alive
};
