#include "catalogue/LimitInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
constexpr int HINT_FREE = 380;
constexpr int HINT_ADVISED = 381;
constexpr int HINT_LIMITED = 382;

void Build(std::vector<LimitInfo>& rows) {
    using content::gid::LIMIT;
    const int hints[LimitInfoData::_ID_MAX] = {HINT_FREE,    HINT_ADVISED, HINT_ADVISED, HINT_LIMITED,
                                               HINT_LIMITED, HINT_LIMITED, HINT_LIMITED};
    rows.reserve(LimitInfoData::_ID_MAX);
    for (int id = 0; id < LimitInfoData::_ID_MAX; ++id) rows.emplace_back(id, LIMIT + id, hints[id]);
}

content::LazyTable<LimitInfo>& Table() {
    static content::LazyTable<LimitInfo> table(&Build);
    return table;
}
}  // namespace

std::span<LimitInfo> LimitInfoData::datas() { return Table().Rows(); }

LimitInfo* LimitInfoData::GetById(int id) { return content::ById(datas(), id); }

LimitInfo* LimitInfoData::GetByGID(int gid) { return content::ByGID(datas(), gid); }

LimitInfo& LimitInfoData::GetByGIDOrFree(int gid) {
    LimitInfo* kind = GetByGID(gid);
    return kind ? *kind : datas()[LMT_FREE];
}
