// The seven sign-in days.
#pragma once

#include <span>

#include "catalogue/DailyInfo.h"

// Names the sign-in days by row number, counted from 0: DAY_3 is row 2, with 4000 coins before
// scaling.
class DailyInfoData {
public:
    static constexpr int DAY_1 = 0;
    static constexpr int DAY_2 = 1;
    static constexpr int DAY_3 = 2;
    static constexpr int DAY_4 = 3;
    static constexpr int DAY_5 = 4;
    static constexpr int DAY_6 = 5;
    static constexpr int DAY_7 = 6;
    static constexpr int _ID_MAX = 7;

    // Defined in DailyInfo.cpp, beside the reward table it serves.
    static std::span<DailyInfo> datas();
};
