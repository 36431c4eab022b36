// The 112 paints: 16 inner arrays of seven, one per car. The inner arrays follow the car order
// 0, 1, 2, 3, 5, 4, 6, 8, 9, 10, 7, 11..15, and paint ids run on over that order (inner array j holds 7j..7j+6).
#pragma once

#include <span>

#include "catalogue/PaintInfo.h"

// Names and bounds for the paint ids. The suffix counts from 1 while places count from 0, so
// suffix n of inner array j has id 7j + n - 1. Ids are part of the stored owned key and must not
// be renumbered, or saved flags would move to other paints.
class PaintInfoData {
public:
    // clang-format off
    static constexpr int COLOR_CAMARO_1 = 0; static constexpr int COLOR_CAMARO_2 = 1; static constexpr int COLOR_CAMARO_3 = 2; static constexpr int COLOR_CAMARO_4 = 3;
    static constexpr int COLOR_CAMARO_5 = 4; static constexpr int COLOR_CAMARO_6 = 5; static constexpr int COLOR_CAMARO_7 = 6;
    // Inner array 1, car 1: the first id is 7 * 1 = 7, the last 7 * 1 + 6 = 13.
    static constexpr int COLOR_TESLA_1 = 7; static constexpr int COLOR_TESLA_2 = 8; static constexpr int COLOR_TESLA_3 = 9; static constexpr int COLOR_TESLA_4 = 10;
    static constexpr int COLOR_TESLA_5 = 11; static constexpr int COLOR_TESLA_6 = 12; static constexpr int COLOR_TESLA_7 = 13;
    // Inner array 2, car 2, which uses the default glass.
    static constexpr int COLOR_PSCH911_1 = 14; static constexpr int COLOR_PSCH911_2 = 15; static constexpr int COLOR_PSCH911_3 = 16; static constexpr int COLOR_PSCH911_4 = 17;
    static constexpr int COLOR_PSCH911_5 = 18; static constexpr int COLOR_PSCH911_6 = 19; static constexpr int COLOR_PSCH911_7 = 20;
    // Inner array 3, car 3, the last place before car ids and array indexes part.
    static constexpr int COLOR_AUDIR8_1 = 21; static constexpr int COLOR_AUDIR8_2 = 22; static constexpr int COLOR_AUDIR8_3 = 23; static constexpr int COLOR_AUDIR8_4 = 24;
    static constexpr int COLOR_AUDIR8_5 = 25; static constexpr int COLOR_AUDIR8_6 = 26; static constexpr int COLOR_AUDIR8_7 = 27;
    // Inner array 4 belongs to car 5, so dividing a paint id by seven does not give the car: 28 /
    // 7 is 4.
    static constexpr int COLOR_MSRT_1 = 28; static constexpr int COLOR_MSRT_2 = 29; static constexpr int COLOR_MSRT_3 = 30; static constexpr int COLOR_MSRT_4 = 31;
    static constexpr int COLOR_MSRT_5 = 32; static constexpr int COLOR_MSRT_6 = 33; static constexpr int COLOR_MSRT_7 = 34;
    // Inner array 5 belongs to car 4, the other half of that swap.
    static constexpr int COLOR_ASTNV8_1 = 35; static constexpr int COLOR_ASTNV8_2 = 36; static constexpr int COLOR_ASTNV8_3 = 37; static constexpr int COLOR_ASTNV8_4 = 38;
    static constexpr int COLOR_ASTNV8_5 = 39; static constexpr int COLOR_ASTNV8_6 = 40; static constexpr int COLOR_ASTNV8_7 = 41;
    // Inner array 6 and car 6 agree again, for this one array.
    static constexpr int COLOR_BENZSLS_1 = 42; static constexpr int COLOR_BENZSLS_2 = 43; static constexpr int COLOR_BENZSLS_3 = 44; static constexpr int COLOR_BENZSLS_4 = 45;
    static constexpr int COLOR_BENZSLS_5 = 46; static constexpr int COLOR_BENZSLS_6 = 47; static constexpr int COLOR_BENZSLS_7 = 48;
    // Inner array 7 holds car 8, because car 7 comes three arrays later.
    static constexpr int COLOR_LAMBO750_1 = 49; static constexpr int COLOR_LAMBO750_2 = 50; static constexpr int COLOR_LAMBO750_3 = 51; static constexpr int COLOR_LAMBO750_4 = 52;
    static constexpr int COLOR_LAMBO750_5 = 53; static constexpr int COLOR_LAMBO750_6 = 54; static constexpr int COLOR_LAMBO750_7 = 55;
    // Inner array 8 holds car 9.
    static constexpr int COLOR_MCLARENP1_1 = 56; static constexpr int COLOR_MCLARENP1_2 = 57; static constexpr int COLOR_MCLARENP1_3 = 58; static constexpr int COLOR_MCLARENP1_4 = 59;
    static constexpr int COLOR_MCLARENP1_5 = 60; static constexpr int COLOR_MCLARENP1_6 = 61; static constexpr int COLOR_MCLARENP1_7 = 62;
    // Inner array 9 holds car 10, the last of the three cars moved up by one array.
    static constexpr int COLOR_LAMBOVEN_1 = 63; static constexpr int COLOR_LAMBOVEN_2 = 64; static constexpr int COLOR_LAMBOVEN_3 = 65; static constexpr int COLOR_LAMBOVEN_4 = 66;
    static constexpr int COLOR_LAMBOVEN_5 = 67; static constexpr int COLOR_LAMBOVEN_6 = 68; static constexpr int COLOR_LAMBOVEN_7 = 69;
    // Inner array 10 holds car 7, so PaintInfoManager::GetPaintList(7) returns ids 70 to 76.
    static constexpr int COLOR_FERRARILA_1 = 70; static constexpr int COLOR_FERRARILA_2 = 71; static constexpr int COLOR_FERRARILA_3 = 72; static constexpr int COLOR_FERRARILA_4 = 73;
    static constexpr int COLOR_FERRARILA_5 = 74; static constexpr int COLOR_FERRARILA_6 = 75; static constexpr int COLOR_FERRARILA_7 = 76;
    // Inner array 11 holds car 11; from here to the end index and car id are the same.
    static constexpr int COLOR_PAGANI_1 = 77; static constexpr int COLOR_PAGANI_2 = 78; static constexpr int COLOR_PAGANI_3 = 79; static constexpr int COLOR_PAGANI_4 = 80;
    static constexpr int COLOR_PAGANI_5 = 81; static constexpr int COLOR_PAGANI_6 = 82; static constexpr int COLOR_PAGANI_7 = 83;
    static constexpr int COLOR_KONEI_1 = 84; static constexpr int COLOR_KONEI_2 = 85; static constexpr int COLOR_KONEI_3 = 86; static constexpr int COLOR_KONEI_4 = 87;
    static constexpr int COLOR_KONEI_5 = 88; static constexpr int COLOR_KONEI_6 = 89; static constexpr int COLOR_KONEI_7 = 90;
    // Inner array 13, car 13, with the default glass.
    static constexpr int COLOR_BUGATTI_1 = 91; static constexpr int COLOR_BUGATTI_2 = 92; static constexpr int COLOR_BUGATTI_3 = 93; static constexpr int COLOR_BUGATTI_4 = 94;
    static constexpr int COLOR_BUGATTI_5 = 95; static constexpr int COLOR_BUGATTI_6 = 96; static constexpr int COLOR_BUGATTI_7 = 97;
    static constexpr int COLOR_LYKAN_1 = 98; static constexpr int COLOR_LYKAN_2 = 99; static constexpr int COLOR_LYKAN_3 = 100; static constexpr int COLOR_LYKAN_4 = 101;
    static constexpr int COLOR_LYKAN_5 = 102; static constexpr int COLOR_LYKAN_6 = 103; static constexpr int COLOR_LYKAN_7 = 104;
    // Inner array 15, car 15. The last id, 7 * 15 + 6 = 111, is one below _ID_MAX.
    static constexpr int COLOR_SHELBY_1 = 105; static constexpr int COLOR_SHELBY_2 = 106; static constexpr int COLOR_SHELBY_3 = 107; static constexpr int COLOR_SHELBY_4 = 108;
    static constexpr int COLOR_SHELBY_5 = 109; static constexpr int COLOR_SHELBY_6 = 110; static constexpr int COLOR_SHELBY_7 = 111;
    // clang-format on
    static constexpr int _ID_MAX = 112;
    // Sizes the car and name tables of the .cpp file. A raised count without new entries leaves
    // zeros there, which would mean car 0 and name id 0. INNER_COUNT * PAINTS_PER_CAR must stay
    // equal to _ID_MAX.
    static constexpr int INNER_COUNT = 16;
    // Also the stride of the ids, so changing it shifts the paints of each car after the first.
    static constexpr int PAINTS_PER_CAR = 7;

    // All paints in id order.
    static std::span<PaintInfo> datas();
    // Inner array `index` (0..15), or empty outside the table.
    static std::span<PaintInfo> Inner(int index);
};
