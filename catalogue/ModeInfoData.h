// The compiled-in table of race modes.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/ModeInfo.h"

class ModeInfoData : public content::ContentData<ModeInfoData, ModeInfo> {
public:
    static constexpr int RACE_RANK = 0;  // finish in the top three (an exam: only a win passes)
    static constexpr int RACE_TIME = 1;  // beat the clock past every checkpoint
    static constexpr int RACE_LAP = 2;   // elimination: the last two drop out each lap
    static constexpr int RACE_EXAM = 3;  // named but used by no level
    static constexpr int _ID_MAX = 4;

private:
    friend class content::ContentData<ModeInfoData, ModeInfo>;
    static void Build(std::vector<ModeInfo>& rows);
};
