// The compiled-in table of car-limit kinds.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/LimitInfo.h"

class LimitInfoData : public content::ContentData<LimitInfoData, LimitInfo> {
public:
    static constexpr int LMT_FREE = 0;      // every car
    static constexpr int LMT_RMD_CAR = 1;   // a car is advised
    static constexpr int LMT_RMD_LVL = 2;   // a class is advised
    static constexpr int LMT_CAR = 3;       // cars 0 up to the named car
    static constexpr int LMT_LVL = 4;       // cars up to the last car of the named class
    static constexpr int LMT_CAR_ONLY = 5;  // only the named car
    static constexpr int LMT_LVL_ONLY = 6;  // only the cars of the named class
    static constexpr int _ID_MAX = 7;

    // The kind a prize race names by GID; kind 0 (free) when no row carries it.
    static LimitInfo& GetByGIDOrFree(int gid);

private:
    friend class content::ContentData<LimitInfoData, LimitInfo>;
    static void Build(std::vector<LimitInfo>& rows);
};
