/*
 * Generates the ten goods kinds in a loop, since id, GID and name id all rise by one per row.
 */
#include "catalogue/TypeInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"

namespace {
constexpr int FIRST_NAME_ID = 440;

void BuildRows(std::vector<TypeInfo>& rows) {
    rows.reserve(TypeInfoData::_ID_MAX);
    // Kind 3 gets name id 443.
    for (int k = 0; k < TypeInfoData::_ID_MAX; ++k) rows.emplace_back(k, content::gid::TYPE + k, FIRST_NAME_ID + k);
}
}  // namespace

void TypeInfoData::Build(std::vector<TypeInfo>& rows) {
    BuildRows(rows);
}
