// A racer's engine numbers: the plain record and the per-racer copy that is compressed once toward 100 km/h before
// the race. VehicleInfo carries one; the car's motion layer reads it at set-up.
#pragma once

class ZorEngineData {
public:
    virtual ~ZorEngineData() = default;

    float maximumTurn = 7.f;  // low-speed turn limits of the manual branch
    float minimumTurn = 5.f;
    float topSpeed = 250.f;  // km/h
    float accel100 = 3.f;    // seconds from 0 to 100 km/h
};

class ZorCar_EngineData : public ZorEngineData {
public:
    ZorCar_EngineData() = default;
    // The table values: the record keeps topSpeed + 0.1 (so a 250 km/h car never sits exactly on a band edge).
    ZorCar_EngineData(float topSpeedKmh, float accelSeconds) {
        topSpeed = topSpeedKmh + 0.1f;
        accel100 = accelSeconds;
    }

    // Compresses the speeds once: topSpeed = 100 + (T - 100) x 0.5, accel100 x 1.25. For the player's car (not
    // auto-driven) it also sets RaceConst::GLOBAL_SPEED_RATIO_DIV = T / compressed top speed. A second call (a
    // restarted race) changes nothing.
    void AdjustSpeedByGlobalRatio(bool autoDrive);

    bool isAdjusted = false;
};
