// A race car as the recorder reads it: its identity for the car table, its pose and effect states for each frame,
// and, for the player's car, the clock, the nitro gauges, the shown speed and the lap times.
#pragma once

#include "race/replay/RecodeSource.h"

class ZorCar;

class ZorCarRecode : public RecodeCarSource {
public:
    // The car must outlive this reader (the race controller keeps one per car while the race runs).
    explicit ZorCarRecode(const ZorCar& car) : car(&car) {}

    int RecodeCarId() const override;
    RecodeCarInfo RecodeInfo() const override;
    RecodeCarPose RecodePose() const override;
    RecodeCarPose RecodePlace() const override;
    engine::Vector3 RecodeTurn() const override;
    RecodePlayerGauges RecodeGauges() const override;

    const ZorCar* Car() const { return car; }

private:
    const ZorCar* car;
};
