// The compiled rows of the computer-opponent table, as tools/aigen/aigen.py writes them.
#pragma once

namespace catalogue {

inline constexpr int AI_INFO_ROW_COUNT = 441;

// One opponent, columns in the record's field order.
struct AIInfoRow {
    int id;
    int gid;
    int levelId;
    int roleInfoId;
    int aiLevel;
    int carId;
    int carPaintId;
    int aiGroup;
    const char* aiRhythmType;
    int aiRotate;
    int aiCompensate;
    int aiN2OAmount;
    int aiUnfollow;
    int aiCrush;
    int aiBlock;
    int maxSpeed;
    int accele;
};

extern const AIInfoRow kAIInfoRows[AI_INFO_ROW_COUNT];

}  // namespace catalogue
