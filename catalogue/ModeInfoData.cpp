/*
 * Fills the mode rows in id order, each with a name text id and then a description text id.
 */
#include "catalogue/ModeInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
void BuildRows(std::vector<ModeInfo>& rows) {
    using content::gid::MODE;
    rows.reserve(ModeInfoData::_ID_MAX);
    rows.emplace_back(ModeInfoData::RACE_RANK, MODE + 0, 374, 377);
    rows.emplace_back(ModeInfoData::RACE_TIME, MODE + 1, 375, 378);
    rows.emplace_back(ModeInfoData::RACE_LAP, MODE + 2, 376, 379);
    // The text ids jump from 379 to 383 here because 380 to 382 are the limit hints.
    rows.emplace_back(ModeInfoData::RACE_EXAM, MODE + 3, 383, 384);
}
}  // namespace

void ModeInfoData::Build(std::vector<ModeInfo>& rows) {
    BuildRows(rows);
}
