// The sixteen drivers of the computer opponents, in id order.
#pragma once

#include <span>

#include "catalogue/RoleInfo.h"

// Ids run from 0 without gaps, because the builder derives each driver's GID, name text id and
// rank from the id alone.
class RoleInfoData {
public:
    static constexpr int ROLE_01 = 0;
    static constexpr int ROLE_02 = 1;
    static constexpr int ROLE_03 = 2;
    static constexpr int ROLE_04 = 3;
    static constexpr int ROLE_05 = 4;
    static constexpr int ROLE_06 = 5;
    static constexpr int ROLE_07 = 6;
    static constexpr int ROLE_08 = 7;
    static constexpr int ROLE_09 = 8;
    static constexpr int ROLE_10 = 9;
    static constexpr int ROLE_11 = 10;
    static constexpr int ROLE_12 = 11;
    static constexpr int ROLE_13 = 12;
    static constexpr int ROLE_14 = 13;
    static constexpr int ROLE_15 = 14;
    static constexpr int ROLE_16 = 15;
    // Also sizes the rank list: raising it without adding a rank there would give the new driver
    // rank 0.
    static constexpr int _ID_MAX = 16;

    static std::span<RoleInfo> datas();
    static RoleInfo* GetById(int id);
};
