// The compiled-in table of the ten skill ranks, in index order.
#pragma once

#include <vector>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ContentTable.h"

// Gives the ranks their indexes and hands the row building to the shared table base, which reaches
// the private Build through the friend declaration. A RANK_n constant is the row index n - 1, so
// RANK_5 is row 4.
class ArchiveInfoData : public content::ContentData<ArchiveInfoData, ArchiveInfo> {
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

private:
    friend class content::ContentData<ArchiveInfoData, ArchiveInfo>;
    static void Build(std::vector<ArchiveInfo>& rows);
};
