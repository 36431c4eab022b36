#include "catalogue/TypeInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
constexpr int FIRST_NAME_ID = 440;

void Build(std::vector<TypeInfo>& rows) {
    rows.reserve(TypeInfoData::_ID_MAX);
    for (int k = 0; k < TypeInfoData::_ID_MAX; ++k) rows.emplace_back(k, content::gid::TYPE + k, FIRST_NAME_ID + k);
}

content::LazyTable<TypeInfo>& Table() {
    static content::LazyTable<TypeInfo> table(&Build);
    return table;
}
}  // namespace

std::span<TypeInfo> TypeInfoData::datas() { return Table().Rows(); }

TypeInfo* TypeInfoData::GetById(int id) { return content::ById(datas(), id); }

TypeInfo* TypeInfoData::GetByGID(int gid) { return content::ByGID(datas(), gid); }
