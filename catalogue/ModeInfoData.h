// The compiled-in table of race modes.
#pragma once

#include <span>

#include "catalogue/ModeInfo.h"

class ModeInfoData {
public:
    static constexpr int RACE_RANK = 0;  // finish in the top three (an exam: only a win passes)
    static constexpr int RACE_TIME = 1;  // beat the clock past every checkpoint
    static constexpr int RACE_LAP = 2;   // elimination: the last two drop out each lap
    static constexpr int RACE_EXAM = 3;  // named but used by no level
    static constexpr int _ID_MAX = 4;

    static std::span<ModeInfo> datas();
    static ModeInfo* GetById(int id);
    static ModeInfo* GetByGID(int gid);
};
