// The compiled-in table of the nine career chapters and the exam chapter.
#pragma once

#include <vector>

#include "catalogue/ChapterInfo.h"
#include "catalogue/ContentTable.h"

// Inherits the lazily built rows and both lookups from ContentData and adds the row constants and
// the builder. A chapter's id is also its row number, so CPT_2 can index datas() directly.
class ChapterInfoData : public content::ContentData<ChapterInfoData, ChapterInfo> {
public:
    static constexpr int CPT_1 = 0;
    static constexpr int CPT_2 = 1;
    static constexpr int CPT_3 = 2;
    static constexpr int CPT_4 = 3;
    static constexpr int CPT_5 = 4;
    static constexpr int CPT_6 = 5;
    static constexpr int CPT_7 = 6;
    static constexpr int CPT_8 = 7;
    static constexpr int CPT_9 = 8;
    static constexpr int CPT_EXAM = 9;
    static constexpr int _ID_MAX = 10;
    static constexpr int CPT_TYPE_NORMAL = 0;
    static constexpr int CPT_TYPE_EXAM = 1;

private:
    // ContentData takes the address of Build inside datas(), which needs access to this private
    // member.
    friend class content::ContentData<ChapterInfoData, ChapterInfo>;
    static void Build(std::vector<ChapterInfo>& rows);
};
