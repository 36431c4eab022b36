// The compiled-in table of the ten skill ranks, in index order.
#pragma once

#include <span>

#include "catalogue/ArchiveInfo.h"

class ArchiveInfoData {
public:
    static constexpr int RANK_1 = 0;
    static constexpr int RANK_2 = 1;
    static constexpr int RANK_3 = 2;
    static constexpr int RANK_4 = 3;
    static constexpr int RANK_5 = 4;
    static constexpr int RANK_6 = 5;
    static constexpr int RANK_7 = 6;
    static constexpr int RANK_8 = 7;
    static constexpr int RANK_9 = 8;
    static constexpr int RANK_10 = 9;
    static constexpr int _ID_MAX = 10;

    static std::span<ArchiveInfo> datas();
    static ArchiveInfo* GetById(int id);
    static ArchiveInfo* GetByGID(int gid);
};
