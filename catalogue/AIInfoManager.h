// The one query on the opponent table: a level's seven opponents.
#pragma once

#include <span>

#include "catalogue/AIInfo.h"

class AIInfoManager {
public:
    // The level's seven opponents in slot order (the table's own array; read, never change), or an empty span
    // for a level id outside 0..62 (a prize race's level has id 63 and no table opponents).
    static std::span<AIInfo> GetAIInfosByLevelId(int levelId);
};
