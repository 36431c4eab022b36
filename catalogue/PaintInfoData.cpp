/*
 * Expands a few compact constant tables into the 112 paint rows. A paint's body colours come from
 * its name, its glass from its car, and its shop row from its place in the car's list. Build walks
 * the inner arrays and joins the three, giving ids that equal row positions. Inner depends on that
 * layout to cut out one car's seven paints, and the spans handed out view the table itself, so
 * changes made through them are changes to the shared records.
 */
#include "catalogue/PaintInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/ShopInfoData.h"

namespace {

// Channels are bytes from 0 to 255; the PaintInfo constructor turns them into floats, so 51
// becomes 0.2.
struct Rgb {
    int r, g, b;
};

// The three body colours of a paint follow from its name alone.
struct Preset {
    // Serves both as the search key of PresetOf and as the text id stored in the row.
    int nameId;
    Rgb block, matel1, matel2;
};

// Name ids must be unique, since the first match wins. Order matters only for the first entry,
// which is also the fallback of PresetOf.
constexpr Preset PRESETS[] = {
    {542, {166, 0, 0}, {255, 0, 0}, {255, 0, 0}},              // Flame
    {545, {199, 84, 183}, {221, 25, 194}, {255, 139, 239}},    // Rose
    {546, {255, 97, 57}, {200, 100, 21}, {255, 9, 0}},         // Orange
    {547, {253, 200, 102}, {253, 200, 102}, {255, 185, 29}},   // Extreme
    {548, {255, 230, 0}, {255, 230, 0}, {192, 156, 29}},       // Lightning
    {549, {50, 205, 50}, {0, 202, 0}, {50, 255, 0}},           // Lime
    {550, {39, 57, 50}, {78, 114, 100}, {18, 74, 74}},         // Racing
    {551, {67, 128, 215}, {0, 67, 234}, {80, 150, 249}},       // Jewelry
    {552, {24, 61, 152}, {0, 73, 255}, {26, 21, 55}},          // Sea
    {553, {25, 134, 179}, {8, 101, 139}, {3, 172, 201}},       // Lake
    {554, {31, 105, 102}, {66, 0, 255}, {10, 175, 78}},        // Royal
    {555, {19, 59, 98}, {24, 143, 167}, {0, 85, 201}},         // Dazzling
    {556, {189, 39, 178}, {38, 63, 164}, {255, 0, 155}},       // Violet
    {557, {207, 222, 244}, {207, 222, 244}, {157, 164, 174}},  // Silver
    {558, {230, 235, 241}, {230, 235, 241}, {230, 235, 241}},  // Pearl
    {559, {125, 125, 136}, {135, 135, 137}, {85, 88, 101}},    // Space
    {560, {33, 35, 44}, {48, 53, 70}, {30, 30, 30}},           // Sharply
    {561, {223, 210, 183}, {247, 216, 151}, {159, 155, 202}},  // Champaign
    {562, {198, 175, 133}, {194, 175, 145}, {118, 98, 65}},    // Luxury
    {563, {245, 211, 199}, {213, 143, 196}, {200, 188, 158}},  // Rose (the second one)
};

// Glass colours follow from the car alone; cars not listed share the default.
struct Glass {
    Rgb glass1, glass2;
};
constexpr Glass DEFAULT_GLASS = {{87, 85, 108}, {255, 255, 255}};
// Takes the car id, not the inner array index: inner array 4 holds car 5 and so gets 66, 75, 84.
// Cars 2, 4, 6, 8, 11, 13 and 15 fall through to the default.
constexpr Glass GlassOf(int car) {
    switch (car) {
        case 0:
            return {{4, 14, 23}, {153, 154, 156}};
        case 1:
            return {{49, 53, 65}, {255, 255, 255}};
        case 3:
            return {{105, 105, 105}, {255, 255, 255}};
        case 5:
            return {{66, 75, 84}, {255, 255, 255}};
        case 7:
            return {{57, 68, 88}, {255, 255, 255}};
        case 9:
            return {{0, 0, 0}, {82, 75, 70}};
        case 10:
            return {{0, 0, 0}, {26, 27, 34}};
        case 12:
            return {{110, 110, 126}, {255, 255, 255}};
        case 14:
            return {{25, 25, 25}, {255, 255, 255}};
        default:
            return DEFAULT_GLASS;
    }
}

// Maps inner array to car id. The two part ways at index 4, which holds car 5, and meet again at
// 11; car 7 sits at index 10. Reordering this list gives stored paint ids to other cars.
constexpr int CAR_OF_INNER[PaintInfoData::INNER_COUNT] = {0, 1, 2, 3, 5, 4, 6, 8, 9, 10, 7, 11, 12, 13, 14, 15};

// Name text ids of each inner array's seven paints.
constexpr int NAMES[PaintInfoData::INNER_COUNT][PaintInfoData::PAINTS_PER_CAR] = {
    {547, 542, 558, 546, 549, 553, 560}, {561, 542, 559, 552, 557, 546, 560}, {542, 551, 558, 548, 546, 559, 550},
    {546, 549, 557, 552, 560, 548, 556}, {542, 552, 547, 559, 549, 562, 553}, {548, 542, 552, 558, 560, 549, 561},
    {558, 542, 548, 556, 553, 559, 562}, {547, 559, 551, 549, 542, 557, 545}, {548, 546, 542, 558, 549, 553, 562},
    {546, 558, 547, 551, 556, 559, 554}, {542, 559, 547, 552, 549, 560, 563}, {561, 542, 559, 547, 546, 553, 562},
    {542, 546, 549, 547, 557, 555, 563}, {542, 553, 556, 557, 549, 563, 562}, {542, 557, 551, 547, 549, 560, 563},
    {558, 554, 545, 542, 561, 562, 563},
};

// The shop row by place in the car's list: the first paint is free, the last costs most.
constexpr int SHOP_ROW_BY_POSITION[PaintInfoData::PAINTS_PER_CAR] = {
    ShopInfoData::GOOD_PNT_0, ShopInfoData::GOOD_PNT_1, ShopInfoData::GOOD_PNT_2, ShopInfoData::GOOD_PNT_2,
    ShopInfoData::GOOD_PNT_3, ShopInfoData::GOOD_PNT_3, ShopInfoData::GOOD_PNT_4};

// Passed for both picture names of each row, so MatelPic and GlassPic return this text.
constexpr const char* NO_PICTURE = "PIC-NA";

// The reference points into the constant table, so it stays valid for the whole run.
const Preset& PresetOf(int nameId) {
    for (const Preset& p : PRESETS) {
        if (p.nameId == nameId) return p;
    }
    return PRESETS[0];  // every name of the table has a preset; a test holds the table to it
}

// For j = 4 and p = 2 the row gets id 7 * 4 + 2 = 30, car 5, name 547 with swatch 253, 200, 102,
// the glass of car 5 and shop row GOOD_PNT_2.
void Build(std::vector<PaintInfo>& rows) {
    rows.reserve(PaintInfoData::_ID_MAX);
    for (int j = 0; j < PaintInfoData::INNER_COUNT; ++j) {
        const int car = CAR_OF_INNER[j];
        const Glass glass = GlassOf(car);
        for (int p = 0; p < PaintInfoData::PAINTS_PER_CAR; ++p) {
            // Equals the row's position in the vector because rows are added in this same order;
            // Inner cuts its slices on that basis.
            const int id = PaintInfoData::PAINTS_PER_CAR * j + p;
            const Preset& c = PresetOf(NAMES[j][p]);
            rows.emplace_back(id, content::gid::PAINT + id, car, c.nameId, c.block.r, c.block.g, c.block.b, c.matel1.r,
                              c.matel1.g, c.matel1.b, c.matel2.r, c.matel2.g, c.matel2.b, NO_PICTURE, glass.glass1.r,
                              glass.glass1.g, glass.glass1.b, glass.glass2.r, glass.glass2.g, glass.glass2.b,
                              NO_PICTURE, SHOP_ROW_BY_POSITION[p]);
        }
    }
}

// The table is created at the first call, not during static initialization, so no PaintInfo
// constructor reads Prefs before some code asks for paints.
content::LazyTable<PaintInfo>& Table() {
    static content::LazyTable<PaintInfo> table(&Build);
    return table;
}
}  // namespace

std::span<PaintInfo> PaintInfoData::datas() {
    return Table().Rows();
}

std::span<PaintInfo> PaintInfoData::Inner(int index) {
    // The check must come first, because subspan with an offset past the end is undefined. Index
    // 15 gives ids 105 to 111, while 16 and -1 give an empty span.
    if (index < 0 || index >= INNER_COUNT) return {};
    return datas().subspan(static_cast<std::size_t>(index * PAINTS_PER_CAR), PAINTS_PER_CAR);
}
