/*
 * Expands sixteen compact car records into 96 UpgradeInfo rows. Build walks CARS car by car and
 * level by level, so a row's position equals 6 x car + level, and Inner relies on that order to
 * cut out one car's six rows. datas and Inner share the one LazyTable inside Table.
 */
#include "catalogue/UpgradeInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/ShopInfoData.h"

namespace {

// What the six rows of one car are made from; the level is added to firstGid and serves as index
// into the value arrays.
struct CarLevels {
    int firstGid;
    int maxSpeed[UpgradeInfoData::LEVEL_COUNT];
    int accele[UpgradeInfoData::LEVEL_COUNT];
    int maxSpeedRows[2];  // shop rows of the top-speed steps to levels 1-3 and 4-5
    int acceleRows[2];    // the same for acceleration
};

// Short names for the shop rows; the digits give the levels a row covers, 1 to 3 or 4 to 5.
constexpr int S13 = ShopInfoData::GOOD_URD_S13, S45 = ShopInfoData::GOOD_URD_S45;
constexpr int A13 = ShopInfoData::GOOD_URD_A13, A45 = ShopInfoData::GOOD_URD_A45;
constexpr int B13 = ShopInfoData::GOOD_URD_B13, B45 = ShopInfoData::GOOD_URD_B45;
constexpr int C13 = ShopInfoData::GOOD_URD_C13, C45 = ShopInfoData::GOOD_URD_C45;

// The GID runs are not in car order (cars 4/5 and 6/8 swap theirs, car 7 comes last of class A). Car 2, a C car,
// is priced as a B car; car 6 pays A prices for speed and B prices for acceleration.
constexpr CarLevels CARS[UpgradeInfoData::INNER_COUNT] = {
    {31001, {221, 224, 227, 230, 235, 240}, {19, 20, 21, 22, 23, 24}, {C13, C45}, {C13, C45}},
    {31007, {244, 247, 250, 253, 258, 263}, {21, 22, 23, 24, 25, 26}, {C13, C45}, {C13, C45}},
    {31013, {268, 271, 274, 277, 282, 287}, {21, 23, 25, 27, 30, 33}, {B13, B45}, {B13, B45}},
    {31019, {281, 284, 287, 290, 295, 300}, {23, 25, 27, 29, 32, 35}, {B13, B45}, {B13, B45}},
    {31031, {291, 294, 297, 300, 305, 310}, {25, 27, 29, 31, 34, 37}, {B13, B45}, {B13, B45}},
    {31025, {301, 304, 307, 310, 315, 320}, {27, 29, 31, 33, 36, 39}, {B13, B45}, {B13, B45}},
    {31043, {314, 318, 322, 326, 333, 340}, {29, 32, 34, 36, 39, 42}, {A13, A45}, {B13, B45}},
    {31061, {319, 323, 327, 331, 338, 345}, {31, 34, 37, 40, 45, 50}, {A13, A45}, {A13, A45}},
    {31037, {324, 328, 332, 336, 343, 350}, {33, 36, 39, 42, 47, 52}, {A13, A45}, {A13, A45}},
    {31049, {324, 328, 332, 336, 343, 350}, {35, 38, 41, 44, 49, 54}, {A13, A45}, {A13, A45}},
    {31055, {329, 333, 337, 341, 348, 355}, {35, 38, 41, 44, 49, 54}, {A13, A45}, {A13, A45}},
    {31067, {337, 342, 347, 352, 361, 370}, {35, 38, 41, 44, 49, 54}, {S13, S45}, {S13, S45}},
    {31073, {357, 362, 367, 372, 381, 390}, {37, 40, 43, 46, 51, 56}, {S13, S45}, {S13, S45}},
    {31079, {374, 379, 384, 389, 398, 407}, {41, 44, 47, 50, 55, 60}, {S13, S45}, {S13, S45}},
    {31085, {387, 392, 397, 402, 411, 420}, {41, 44, 47, 50, 55, 60}, {S13, S45}, {S13, S45}},
    {31091, {410, 415, 420, 425, 434, 443}, {41, 44, 47, 50, 55, 60}, {S13, S45}, {S13, S45}},
};

// Level 0 is never bought; it names the free row for both values.
int StepRow(const int (&rows)[2], int level) {
    if (level == 0) return ShopInfoData::GOOD_RUD_0;
    // Level 3 still takes the first row and level 4 the second, so steps within one band share a
    // shop row.
    return level <= 3 ? rows[0] : rows[1];
}

void Build(std::vector<UpgradeInfo>& rows) {
    rows.reserve(UpgradeInfoData::_ID_MAX);
    for (int car = 0; car < UpgradeInfoData::INNER_COUNT; ++car) {
        const CarLevels& c = CARS[car];
        for (int level = 0; level < UpgradeInfoData::LEVEL_COUNT; ++level) {
            // Car 6 at level 4 becomes row 40 with GID 31047, top speed 333, acceleration 39 and
            // the shop rows A45 and B45.
            rows.emplace_back(UpgradeInfoData::LEVEL_COUNT * car + level, c.firstGid + level, car, level,
                              c.maxSpeed[level], c.accele[level], StepRow(c.maxSpeedRows, level),
                              StepRow(c.acceleRows, level));
        }
    }
}

// The function-local static is constructed at the first call, so the table does not depend on the
// initialisation order of other source files.
content::LazyTable<UpgradeInfo>& Table() {
    static content::LazyTable<UpgradeInfo> table(&Build);
    return table;
}
}  // namespace

std::span<UpgradeInfo> UpgradeInfoData::datas() {
    return Table().Rows();
}

std::span<UpgradeInfo> UpgradeInfoData::Inner(int index) {
    // Checked first, because a subspan beyond the end is undefined behaviour.
    if (index < 0 || index >= INNER_COUNT) return {};
    // Index 2 gives offset 12, so rows 12 to 17.
    return datas().subspan(static_cast<std::size_t>(index * LEVEL_COUNT), LEVEL_COUNT);
}
