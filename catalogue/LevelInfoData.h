// The compiled-in table of the 63 levels: 54 career levels in nine chapters of six, then the nine grade exams.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfo.h"

// Names the level ids, which are also the row positions in the table: LEVEL_34 is chapter index 2
// and position 3, so 2 * 6 + 3 = 15. LevelInfoManager cuts its pages and the exam list out of the
// table by this arithmetic, so the rows must stay in id order.
class LevelInfoData : public content::ContentData<LevelInfoData, LevelInfo> {
public:
    // LEVEL_<chapter + 1><position + 1> for the career, LEVEL_L<rank> for the exams.
    static constexpr int LEVEL_11 = 0, LEVEL_12 = 1, LEVEL_13 = 2, LEVEL_14 = 3, LEVEL_15 = 4, LEVEL_16 = 5;
    static constexpr int LEVEL_21 = 6, LEVEL_22 = 7, LEVEL_23 = 8, LEVEL_24 = 9, LEVEL_25 = 10, LEVEL_26 = 11;
    static constexpr int LEVEL_31 = 12, LEVEL_32 = 13, LEVEL_33 = 14, LEVEL_34 = 15, LEVEL_35 = 16, LEVEL_36 = 17;
    static constexpr int LEVEL_41 = 18, LEVEL_42 = 19, LEVEL_43 = 20, LEVEL_44 = 21, LEVEL_45 = 22, LEVEL_46 = 23;
    static constexpr int LEVEL_51 = 24, LEVEL_52 = 25, LEVEL_53 = 26, LEVEL_54 = 27, LEVEL_55 = 28, LEVEL_56 = 29;
    static constexpr int LEVEL_61 = 30, LEVEL_62 = 31, LEVEL_63 = 32, LEVEL_64 = 33, LEVEL_65 = 34, LEVEL_66 = 35;
    static constexpr int LEVEL_71 = 36, LEVEL_72 = 37, LEVEL_73 = 38, LEVEL_74 = 39, LEVEL_75 = 40, LEVEL_76 = 41;
    static constexpr int LEVEL_81 = 42, LEVEL_82 = 43, LEVEL_83 = 44, LEVEL_84 = 45, LEVEL_85 = 46, LEVEL_86 = 47;
    static constexpr int LEVEL_91 = 48, LEVEL_92 = 49, LEVEL_93 = 50, LEVEL_94 = 51, LEVEL_95 = 52, LEVEL_96 = 53;
    static constexpr int LEVEL_L1 = 54, LEVEL_L2 = 55, LEVEL_L3 = 56, LEVEL_L4 = 57, LEVEL_L5 = 58, LEVEL_L6 = 59;
    static constexpr int LEVEL_L7 = 60, LEVEL_L8 = 61, LEVEL_L9 = 62;
    // One past the last id: it ends the manager's exam loop and bounds the selected level.
    static constexpr int _ID_MAX = 63;

private:
    // Lets the base template reach the private Build.
    friend class content::ContentData<LevelInfoData, LevelInfo>;
    // LevelInfoManager::Init keeps the addresses of rows, so the table must not move or grow
    // afterwards.
    static void Build(std::vector<LevelInfo>& rows);
};
