/*
 * Builds the rank rows by joining a local list of medals, thresholds and bonuses with ids counted
 * up from fixed bases.
 */
#include "catalogue/ArchiveInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
void BuildRows(std::vector<ArchiveInfo>& rows) {
    struct Rank {
        const char* icon;
        int skillPoint;
        int n2oAddon;
    };
    // Thresholds must rise from row to row, because the rank lookup scans from the last row down
    // and takes the first that fits.
    const Rank ranks[ArchiveInfoData::_ID_MAX] = {
        {"medal_01", 0, 30},      {"medal_02", 1000, 35},   {"medal_03", 4000, 40},  {"medal_04", 8000, 45},
        {"medal_05", 15000, 50},  {"medal_06", 25000, 55},  {"medal_07", 40000, 60}, {"medal_08", 60000, 65},
        {"medal_09", 100000, 70}, {"medal_10", 200000, 75},
    };
    // Name texts are consecutive: index 4 gets text 535.
    constexpr int FIRST_NAME_ID = 531;
    rows.reserve(ArchiveInfoData::_ID_MAX);
    for (int i = 0; i < ArchiveInfoData::_ID_MAX; ++i) {
        rows.emplace_back(i, content::gid::ARCHIVE + i, FIRST_NAME_ID + i, ranks[i].icon, ranks[i].skillPoint,
                          ranks[i].n2oAddon);
    }
}
}  // namespace

void ArchiveInfoData::Build(std::vector<ArchiveInfo>& rows) {
    BuildRows(rows);
}
