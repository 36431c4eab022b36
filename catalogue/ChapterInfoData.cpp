/*
 * Fills the chapter table by arithmetic: ids of texts, shop goods and the record itself are a
 * first value plus the row number. Chapter 2 gets global id 10003, name 352, hint 362 and shop row
 * 55, so inserting a row shifts these for every later chapter.
 */
#include "catalogue/ChapterInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
constexpr int FIRST_NAME_ID = 350;
constexpr int FIRST_HINT_ID = 360;
constexpr int FIRST_SHOP_ROW = 53;

void BuildRows(std::vector<ChapterInfo>& rows) {
    rows.reserve(ChapterInfoData::_ID_MAX);
    for (int id = 0; id < ChapterInfoData::_ID_MAX; ++id) {
        // A career chapter's rank id is its own id; the exam chapter takes 0 instead of 9.
        const int rankId = id == ChapterInfoData::CPT_EXAM ? 0 : id;
        rows.emplace_back(id, content::gid::CHAPTER + id, FIRST_NAME_ID + id, FIRST_HINT_ID + id,
                          ChapterInfoData::CPT_TYPE_NORMAL, FIRST_SHOP_ROW + id, rankId);
    }
}
}  // namespace

void ChapterInfoData::Build(std::vector<ChapterInfo>& rows) {
    BuildRows(rows);
}
