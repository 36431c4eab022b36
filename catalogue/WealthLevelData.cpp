/*
 * Holds the wealth tiers as a constant array, in ascending order of lowest score. WealthManager
 * depends on that order: it scans from the end and takes the first tier that fits.
 */
#include "catalogue/WealthLevelData.h"

#include <array>

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"

namespace {
// The top multiple jumps to 7.
const std::array<WealthLevel, WealthLevelData::_ID_MAX> ROWS = {{
    {0, content::gid::WEALTH + 0, 564, 0, 1.f},
    {1, content::gid::WEALTH + 1, 565, 30000, 1.5f},
    {2, content::gid::WEALTH + 2, 566, 100000, 2.f},
    {3, content::gid::WEALTH + 3, 567, 300000, 2.5f},
    {4, content::gid::WEALTH + 4, 568, 500000, 3.f},
    {5, content::gid::WEALTH + 5, 569, 1000000, 3.5f},
    {6, content::gid::WEALTH + 6, 570, 1500000, 4.f},
    {7, content::gid::WEALTH + 7, 571, 3000000, 4.5f},
    {8, content::gid::WEALTH + 8, 572, 5000000, 5.f},
    {9, content::gid::WEALTH + 9, 573, 7000000, 7.f},
}};
}  // namespace

std::string WealthLevel::GetWealthName() const {
    return content::Text(name);
}

// The array has static storage, so callers may keep the span.
std::span<const WealthLevel> WealthLevelData::datas() {
    return ROWS;
}
