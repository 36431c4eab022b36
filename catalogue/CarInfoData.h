// The sixteen cars of the garage in id order. Their GIDs, name texts and model names do not follow the id
// order in the same way (cars 3, 4, 5, 7 and 10), so lookups by GID search.
#pragma once

#include <span>

#include "catalogue/CarInfo.h"

class CarInfoData {
public:
    static constexpr int CAR_CAMARO = 0;
    static constexpr int CAR_TESLA = 1;
    static constexpr int CAR_PSCH911 = 2;
    static constexpr int CAR_AUDIR8 = 3;
    static constexpr int CAR_ASTNV8 = 4;
    static constexpr int CAR_MSRT = 5;
    static constexpr int CAR_BENZSLS = 6;
    static constexpr int CAR_FERRARILA = 7;
    static constexpr int CAR_LAMBO750 = 8;
    static constexpr int CAR_MCLARENP1 = 9;
    static constexpr int CAR_LAMBOVEN = 10;
    static constexpr int CAR_PAGANI = 11;
    static constexpr int CAR_KONEI = 12;
    static constexpr int CAR_BUGATTI = 13;
    static constexpr int CAR_LYKAN = 14;
    static constexpr int CAR_SHELBY = 15;
    static constexpr int _ID_MAX = 16;

    static std::span<CarInfo> datas();
};
