// Process-wide queries on the car table: the cars by class, the current car (saved as the profile's
// current-car setting), the range of cars the garage may browse under the selected level's or the current
// prize race's car limit, the car that fits a prize race, lookups, and the owned cars for the online profile
// and the wealth score. Its start-up grants the cars every player owns from the first launch.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "catalogue/CarInfo.h"

class CarInfoManager {
public:
    // Start-up, from the profile load after the level manager: groups the cars by class, grants the cars owned
    // from the first launch and restores the current car (a saved id outside the table reads as car 0).
    static void Init();

    // The four class lists, weakest class first: list position p holds the cars of class id 3 - p.
    static const std::vector<std::vector<CarInfo*>>& GetCarList();
    // The list of class id 0..3 (empty before Init or for another id).
    static const std::vector<CarInfo*>& GetCurrentCarClassListInfo(int classTypeId);

    static int CurrentCarId();
    // Place of the current car in its class list.
    static int CurrentCarIndex();
    // After ChangeCarById the class id, after ChangeCarByClassId the list position.
    static int CurrentCarClassIndex();
    static CarInfo* GetCurrentCarInfo();
    // Previous (-1) or next (+1) car within the browsing range, wrapping at either end.
    static void ChangeCar(int move);
    // Selects a car by id and saves it; an id outside 0..15 changes nothing.
    static void ChangeCarById(int id);
    // Selects the first car of the class list at position 0..3 (0 C, 1 B, 2 A, 3 S) and saves it.
    static void ChangeCarByClassId(int classTypeId);

    // Lowest and highest car id the garage may browse; recomputed (and remembered) on every read.
    static int CarMinIndex();
    static int CarMaxIndex();
    // The browsing range a car limit allows: kind 3 cars up to car v, 4 up to the last car of class v, 5 car v
    // only, 6 the cars of class v; every other kind, and a car v outside the table, allows 0..15.
    static std::pair<int, int> BrowseRangeForLimit(int limitKind, int limitValue);
    // The car the garage selects when it opens for a prize race.
    static int AwardRankFitCarIndex();

    static CarInfo* GetCarInfoById(int carId);
    static CarInfo* GetCarInfoByGID(int gid);
    // The id of the car with that GID, or 0.
    static int GetCarIdByGID(int gid);
    // Top speed and acceleration number of a car at an upgrade level, or 0 when there is no such row.
    static int GetCarMaxSpeed(int carid, int level);
    static int GetCarAccele(int carid, int level);

    // GIDs of the owned cars among ids 1..15 in id order (car 0 is never listed); none when there is none.
    static std::optional<std::vector<int>> GetUnlockCars();
    // Worth of the owned cars among ids 1..15 for the wealth score.
    static int GetUnlockCarsWealth();

    // The lowest and highest id of a class (class id 0..3); 0 and 15 for another id.
    static int FirstCarOfClass(int classId);
    static int LastCarOfClass(int classId);
};
