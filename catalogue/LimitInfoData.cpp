/*
 * Fills one row per limit kind so that index, id and GID offset agree; GetByGIDOrFree needs this,
 * as it falls back to index 0.
 */
#include "catalogue/LimitInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
constexpr int HINT_FREE = 380;
constexpr int HINT_ADVISED = 381;
constexpr int HINT_LIMITED = 382;

void BuildRows(std::vector<LimitInfo>& rows) {
    using content::gid::LIMIT;
    // Indexed by kind: kind 4 gets GID LIMIT + 4 and the limited hint, 382.
    const int hints[LimitInfoData::_ID_MAX] = {HINT_FREE,    HINT_ADVISED, HINT_ADVISED, HINT_LIMITED,
                                               HINT_LIMITED, HINT_LIMITED, HINT_LIMITED};
    rows.reserve(LimitInfoData::_ID_MAX);
    for (int id = 0; id < LimitInfoData::_ID_MAX; ++id) rows.emplace_back(id, LIMIT + id, hints[id]);
}
}  // namespace

void LimitInfoData::Build(std::vector<LimitInfo>& rows) {
    BuildRows(rows);
}

LimitInfo& LimitInfoData::GetByGIDOrFree(int gid) {
    LimitInfo* kind = GetByGID(gid);
    return kind ? *kind : datas()[LMT_FREE];
}
