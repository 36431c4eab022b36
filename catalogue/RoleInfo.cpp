/*
 * Builds the driver table from a rank list and consecutive text ids, then serves it as a span or
 * by id; a row looks up its name and rank record only when asked.
 */
#include "catalogue/RoleInfo.h"

#include <vector>

#include "catalogue/ArchiveInfoData.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"
#include "catalogue/RoleInfoData.h"

namespace {
constexpr int FIRST_NAME_ID = 424;

void Build(std::vector<RoleInfo>& rows) {
    // Skill-rank index of each driver: the first three are the strongest.
    const int ranks[RoleInfoData::_ID_MAX] = {9, 9, 9, 7, 7, 7, 7, 6, 6, 6, 4, 4, 4, 2, 2, 2};
    rows.reserve(RoleInfoData::_ID_MAX);
    for (int id = 0; id < RoleInfoData::_ID_MAX; ++id) {
        // Driver 3 gets GID ROLE + 3, text id 427 and rank 7, so the name texts must stay in
        // driver order.
        rows.emplace_back(id, content::gid::ROLE + id, FIRST_NAME_ID + id, ranks[id]);
    }
}

content::LazyTable<RoleInfo>& Table() {
    static content::LazyTable<RoleInfo> table(&Build);
    return table;
}
}  // namespace

std::optional<std::string> RoleInfo::Name() const {
    return content::Text(mNameStringId);
}

::ArchiveInfo* RoleInfo::ArchiveInfo() const {
    // The rank number doubles as the record's id.
    return ArchiveInfoData::GetById(mRankId);
}

std::span<RoleInfo> RoleInfoData::datas() {
    return Table().Rows();
}

RoleInfo* RoleInfoData::GetById(int id) {
    return content::ById(datas(), id);
}
