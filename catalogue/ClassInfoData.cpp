/*
 * Builds the four class rows and answers lookups over them. All access goes through Table(), so
 * whichever of datas(), GetById or GetByGID is called first builds the rows.
 */
#include "catalogue/ClassInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
void Build(std::vector<ClassInfo>& rows) {
    // The position in this array is the class id, so its order must match CLASS_S to CLASS_C: id 2
    // gets "B" and global id 33003.
    const char* letters[ClassInfoData::_ID_MAX] = {"S", "A", "B", "C"};
    rows.reserve(ClassInfoData::_ID_MAX);
    for (int id = 0; id < ClassInfoData::_ID_MAX; ++id) rows.emplace_back(id, content::gid::CLASS + id, letters[id]);
}

content::LazyTable<ClassInfo>& Table() {
    static content::LazyTable<ClassInfo> table(&Build);
    return table;
}
}  // namespace

std::span<ClassInfo> ClassInfoData::datas() {
    return Table().Rows();
}

ClassInfo* ClassInfoData::GetById(int id) {
    return content::ById(datas(), id);
}

ClassInfo* ClassInfoData::GetByGID(int gid) {
    return content::ByGID(datas(), gid);
}
