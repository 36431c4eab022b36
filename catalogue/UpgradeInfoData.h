// The performance levels of every car: 16 inner arrays of six rows, inner array i for car i, element j for
// level j. The garage reads a car's rows through CarInfo::UpgradeInfos.
#pragma once

#include <span>

#include "catalogue/UpgradeInfo.h"

// Gives access to the performance rows, as one flat span or as six-row slices, and names each row
// id. A row id doubles as the position in datas(), so dividing it by 6 gives the car and the
// remainder gives the level: 40 is car 6, level 4. The constants therefore have to stay in the
// order of the CARS array that the rows are built from. The spans are not const because
// UpgradeBuyInfo stores its request in the row it is called on.
class UpgradeInfoData {
public:
    // Row ids: 6 x car id + level.
    // clang-format off
    static constexpr int URD_CAR_CAMARO_0 = 0; static constexpr int URD_CAR_CAMARO_1 = 1; static constexpr int URD_CAR_CAMARO_2 = 2;
    static constexpr int URD_CAR_CAMARO_3 = 3; static constexpr int URD_CAR_CAMARO_4 = 4; static constexpr int URD_CAR_CAMARO_5 = 5;
    // Car 1 starts at 6 x 1 + 0 = 6 and ends at 11, right before car 2.
    static constexpr int URD_CAR_TESLA_0 = 6; static constexpr int URD_CAR_TESLA_1 = 7; static constexpr int URD_CAR_TESLA_2 = 8;
    static constexpr int URD_CAR_TESLA_3 = 9; static constexpr int URD_CAR_TESLA_4 = 10; static constexpr int URD_CAR_TESLA_5 = 11;
    static constexpr int URD_CAR_PSCH911_0 = 12; static constexpr int URD_CAR_PSCH911_1 = 13; static constexpr int URD_CAR_PSCH911_2 = 14;
    static constexpr int URD_CAR_PSCH911_3 = 15; static constexpr int URD_CAR_PSCH911_4 = 16; static constexpr int URD_CAR_PSCH911_5 = 17;
    // Up to this car the GID is 31001 + row id: 18 goes with 31019.
    static constexpr int URD_CAR_AUDIR8_0 = 18; static constexpr int URD_CAR_AUDIR8_1 = 19; static constexpr int URD_CAR_AUDIR8_2 = 20;
    static constexpr int URD_CAR_AUDIR8_3 = 21; static constexpr int URD_CAR_AUDIR8_4 = 22; static constexpr int URD_CAR_AUDIR8_5 = 23;
    // Car 4 breaks that pattern: rows 24 to 29 carry GIDs 31031 to 31036, so a GID must be read
    // from the row and not computed from the id.
    static constexpr int URD_CAR_ASTNV8_0 = 24; static constexpr int URD_CAR_ASTNV8_1 = 25; static constexpr int URD_CAR_ASTNV8_2 = 26;
    static constexpr int URD_CAR_ASTNV8_3 = 27; static constexpr int URD_CAR_ASTNV8_4 = 28; static constexpr int URD_CAR_ASTNV8_5 = 29;
    // Car 5 has the lower GIDs 31025 to 31030 although its rows follow those of car 4.
    static constexpr int URD_CAR_MSRT_0 = 30; static constexpr int URD_CAR_MSRT_1 = 31; static constexpr int URD_CAR_MSRT_2 = 32;
    static constexpr int URD_CAR_MSRT_3 = 33; static constexpr int URD_CAR_MSRT_4 = 34; static constexpr int URD_CAR_MSRT_5 = 35;
    // Rows 36 to 41 carry GIDs 31043 to 31048.
    static constexpr int URD_CAR_BENZSLS_0 = 36; static constexpr int URD_CAR_BENZSLS_1 = 37; static constexpr int URD_CAR_BENZSLS_2 = 38;
    static constexpr int URD_CAR_BENZSLS_3 = 39; static constexpr int URD_CAR_BENZSLS_4 = 40; static constexpr int URD_CAR_BENZSLS_5 = 41;
    // Rows 42 to 47 carry GIDs 31061 to 31066, above those of cars 8 to 10.
    static constexpr int URD_CAR_FERRARILA_0 = 42; static constexpr int URD_CAR_FERRARILA_1 = 43; static constexpr int URD_CAR_FERRARILA_2 = 44;
    static constexpr int URD_CAR_FERRARILA_3 = 45; static constexpr int URD_CAR_FERRARILA_4 = 46; static constexpr int URD_CAR_FERRARILA_5 = 47;
    // Rows 48 to 53 carry GIDs 31037 to 31042.
    static constexpr int URD_CAR_LAMBO750_0 = 48; static constexpr int URD_CAR_LAMBO750_1 = 49; static constexpr int URD_CAR_LAMBO750_2 = 50;
    static constexpr int URD_CAR_LAMBO750_3 = 51; static constexpr int URD_CAR_LAMBO750_4 = 52; static constexpr int URD_CAR_LAMBO750_5 = 53;
    static constexpr int URD_CAR_MCLARENP1_0 = 54; static constexpr int URD_CAR_MCLARENP1_1 = 55; static constexpr int URD_CAR_MCLARENP1_2 = 56;
    static constexpr int URD_CAR_MCLARENP1_3 = 57; static constexpr int URD_CAR_MCLARENP1_4 = 58; static constexpr int URD_CAR_MCLARENP1_5 = 59;
    static constexpr int URD_CAR_LAMBOVEN_0 = 60; static constexpr int URD_CAR_LAMBOVEN_1 = 61; static constexpr int URD_CAR_LAMBOVEN_2 = 62;
    static constexpr int URD_CAR_LAMBOVEN_3 = 63; static constexpr int URD_CAR_LAMBOVEN_4 = 64; static constexpr int URD_CAR_LAMBOVEN_5 = 65;
    // From this car on, the GID is 31001 + row id again: 66 goes with 31067 and 95 with 31096.
    static constexpr int URD_CAR_PAGANI_0 = 66; static constexpr int URD_CAR_PAGANI_1 = 67; static constexpr int URD_CAR_PAGANI_2 = 68;
    static constexpr int URD_CAR_PAGANI_3 = 69; static constexpr int URD_CAR_PAGANI_4 = 70; static constexpr int URD_CAR_PAGANI_5 = 71;
    static constexpr int URD_CAR_KONEI_0 = 72; static constexpr int URD_CAR_KONEI_1 = 73; static constexpr int URD_CAR_KONEI_2 = 74;
    static constexpr int URD_CAR_KONEI_3 = 75; static constexpr int URD_CAR_KONEI_4 = 76; static constexpr int URD_CAR_KONEI_5 = 77;
    static constexpr int URD_CAR_BUGATTI_0 = 78; static constexpr int URD_CAR_BUGATTI_1 = 79; static constexpr int URD_CAR_BUGATTI_2 = 80;
    static constexpr int URD_CAR_BUGATTI_3 = 81; static constexpr int URD_CAR_BUGATTI_4 = 82; static constexpr int URD_CAR_BUGATTI_5 = 83;
    static constexpr int URD_CAR_LYKAN_0 = 84; static constexpr int URD_CAR_LYKAN_1 = 85; static constexpr int URD_CAR_LYKAN_2 = 86;
    static constexpr int URD_CAR_LYKAN_3 = 87; static constexpr int URD_CAR_LYKAN_4 = 88; static constexpr int URD_CAR_LYKAN_5 = 89;
    static constexpr int URD_CAR_SHELBY_0 = 90; static constexpr int URD_CAR_SHELBY_1 = 91; static constexpr int URD_CAR_SHELBY_2 = 92;
    static constexpr int URD_CAR_SHELBY_3 = 93; static constexpr int URD_CAR_SHELBY_4 = 94; static constexpr int URD_CAR_SHELBY_5 = 95;
    // clang-format on
    static constexpr int _ID_MAX = 96;
    // Length of the CARS array: a longer initialiser list would not compile, a shorter one would
    // leave zeroed cars at the end.
    static constexpr int INNER_COUNT = 16;
    // Factor between car and row id. The row constants above are plain literals, so they do not
    // follow a change of this value.
    static constexpr int LEVEL_COUNT = 6;

    // All 96 rows, car by car, level by level.
    static std::span<UpgradeInfo> datas();
    // Inner array `index` (0..15): that car's six levels; empty outside the table.
    static std::span<UpgradeInfo> Inner(int index);
};
