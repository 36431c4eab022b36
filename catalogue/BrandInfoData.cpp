/*
 * Builds the table of makes on demand from consecutive ids and looks up each name by its text id.
 */
#include "catalogue/BrandInfoData.h"

#include <vector>

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"

namespace {
constexpr int FIRST_NAME_ID = 409;

void Build(std::vector<BrandInfo>& rows) {
    rows.reserve(BrandInfoData::_ID_MAX);
    // All three numbers advance together: id 14 gets name text 423, so reordering the makes means
    // reordering their texts.
    for (int id = 0; id < BrandInfoData::_ID_MAX; ++id)
        rows.emplace_back(id, content::gid::BRAND + id, FIRST_NAME_ID + id);
}

content::LazyTable<BrandInfo>& Table() {
    static content::LazyTable<BrandInfo> table(&Build);
    return table;
}
}  // namespace

std::string BrandInfo::Name() const {
    return content::Text(mNameStringId);
}

std::span<BrandInfo> BrandInfoData::datas() {
    return Table().Rows();
}
