// The ten wealth tiers, poorest first.
#pragma once

#include <span>

#include "catalogue/WealthLevel.h"

// Names the tier indices and hands out the read-only rows. FORTUNE_n stands for index n - 1, which
// is both the row's id and its position.
class WealthLevelData {
public:
    static constexpr int FORTUNE_1 = 0;
    static constexpr int FORTUNE_2 = 1;
    static constexpr int FORTUNE_3 = 2;
    static constexpr int FORTUNE_4 = 3;
    static constexpr int FORTUNE_5 = 4;
    static constexpr int FORTUNE_6 = 5;
    static constexpr int FORTUNE_7 = 6;
    static constexpr int FORTUNE_8 = 7;
    static constexpr int FORTUNE_9 = 8;
    static constexpr int FORTUNE_10 = 9;
    // Also the length of the tier array.
    static constexpr int _ID_MAX = 10;

    static std::span<const WealthLevel> datas();
};
