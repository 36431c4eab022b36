/*
 * Builds the fixed table of sixteen cars, in which a car's position is its id and also fixes its
 * two shop rows.
 */
#include "catalogue/CarInfoData.h"

#include <vector>

#include "catalogue/ClassInfoData.h"
#include "catalogue/ContentTable.h"

namespace {
void Build(std::vector<CarInfo>& rows) {
    // The array below has room for _ID_MAX entries; leaving one out would still compile but give a
    // null alias, from which std::string cannot be built.
    struct Car {
        int gid;
        int nameId;
        int classType;
        const char* alias;
    };
    constexpr int S = ClassInfoData::CLASS_S, A = ClassInfoData::CLASS_A, B = ClassInfoData::CLASS_B,
                  C = ClassInfoData::CLASS_C;
    // Cars 4 and 5 swap GIDs, names and models; car 7 carries GID 30011 and model "V10".
    const Car cars[CarInfoData::_ID_MAX] = {
        {30001, 393, C, "V01"}, {30002, 394, C, "V02"}, {30003, 395, C, "V03"}, {30004, 396, B, "V06"},
        {30006, 398, B, "V05"}, {30005, 397, B, "V04"}, {30007, 399, A, "V07"}, {30011, 403, A, "V10"},
        {30008, 400, A, "V08"}, {30009, 401, A, "V09"}, {30010, 402, A, "V11"}, {30012, 404, S, "V12"},
        {30013, 405, S, "V13"}, {30014, 406, S, "V14"}, {30015, 407, S, "V15"}, {30016, 408, S, "V16"},
    };
    constexpr int FIRST_BUY_ROW = 6;   // shop rows 6..21 sell the cars
    constexpr int FIRST_TRY_ROW = 22;  // rows 22..37 are their test drives
    rows.reserve(CarInfoData::_ID_MAX);
    // Car 7 gets purchase row 13 and test-drive row 29. The two blocks touch, so a seventeenth car
    // would take row 22, car 0's test drive. Saved state is keyed by id too, so reordering cars
    // would hand one car's progress to another.
    for (int id = 0; id < CarInfoData::_ID_MAX; ++id) {
        const Car& c = cars[id];
        rows.emplace_back(id, c.gid, c.nameId, c.classType, c.alias, FIRST_BUY_ROW + id, FIRST_TRY_ROW + id);
    }
}

content::LazyTable<CarInfo>& Table() {
    static content::LazyTable<CarInfo> table(&Build);
    return table;
}
}  // namespace

std::span<CarInfo> CarInfoData::datas() {
    return Table().Rows();
}
