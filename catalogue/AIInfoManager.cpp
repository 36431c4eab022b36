/*
 * Finds a level's opponents by walking the table's per-level groups and comparing the level id of
 * each group's first row.
 */
#include "catalogue/AIInfoManager.h"

#include "catalogue/AIInfoData.h"

std::span<AIInfo> AIInfoManager::GetAIInfosByLevelId(int levelId) {
    if (levelId < 0 || levelId >= AIInfoData::LEVEL_COUNT) return {};
    for (int i = 0; i < AIInfoData::LEVEL_COUNT; ++i) {
        std::span<AIInfo> inner = AIInfoData::Inner(i);
        if (inner.front().LevelId() == levelId) return inner;
    }
    return {};
}
