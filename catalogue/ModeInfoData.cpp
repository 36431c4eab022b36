#include "catalogue/ModeInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
void Build(std::vector<ModeInfo>& rows) {
    using content::gid::MODE;
    rows.reserve(ModeInfoData::_ID_MAX);
    rows.emplace_back(ModeInfoData::RACE_RANK, MODE + 0, 374, 377);
    rows.emplace_back(ModeInfoData::RACE_TIME, MODE + 1, 375, 378);
    rows.emplace_back(ModeInfoData::RACE_LAP, MODE + 2, 376, 379);
    rows.emplace_back(ModeInfoData::RACE_EXAM, MODE + 3, 383, 384);
}

content::LazyTable<ModeInfo>& Table() {
    static content::LazyTable<ModeInfo> table(&Build);
    return table;
}
}  // namespace

std::span<ModeInfo> ModeInfoData::datas() { return Table().Rows(); }

ModeInfo* ModeInfoData::GetById(int id) { return content::ById(datas(), id); }

ModeInfo* ModeInfoData::GetByGID(int gid) { return content::ByGID(datas(), gid); }
