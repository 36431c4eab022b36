/*
 * Fills the shop table with its 77 rows, group by group. Single offers are written out, while
 * cars, upgrades, paints, chapters and tickets come from loops over small lists. Each row passes
 * through Add, which rearranges the fields for the ShopInfo constructor. Rows must be appended in
 * id order, since the ids serve as row indices, and rows of one shop type must stay adjacent for
 * the grouping in ShopInfoManager.
 */
#include "catalogue/ShopInfoData.h"

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/TypeInfoData.h"

namespace {
using T = TypeInfoData;
using S = ShopInfoData;
constexpr auto NONE = std::nullopt;
constexpr int COIN = T::T_COIN;
constexpr int NOT_SOLD = S::NOT_FOR_SALE_PAY_TYPE;
constexpr int NO_PRICE = S::NOT_FOR_SALE_PRICE;

// The defaults 0, 0 mean no good, so an empty {} in a row fills an absent second or third one. For
// T_CAR the second number is a car id, for coins and N2O a quantity.
struct Goods {
    int type = 0;
    int amountOrId = 0;
};

// Filled by position, so the field order must match the braces in BuildRows. The text ids come
// last here, though the constructor takes the name id third.
struct Row {
    int id;
    int gid;
    const char* shopType;
    bool multi;
    int payType;
    int price;
    std::optional<float> discount;
    Goods first, second, third;
    int nameId, descId, successId;
};

void Add(std::vector<ShopInfo>& rows, const Row& r) {
    rows.emplace_back(r.id, r.gid, r.nameId, r.shopType, "All", r.multi, r.payType, r.price, r.discount, r.first.type,
                      r.first.amountOrId, r.second.type, r.second.amountOrId, r.third.type, r.third.amountOrId,
                      r.descId, r.successId);
}

void BuildRows(std::vector<ShopInfo>& rows) {
    // With room for all rows up front the vector never reallocates. A reallocation would run the
    // ShopInfo copy constructor, which drops the second and third goods that the gift rows carry.
    // Raise _ID_MAX together with any added row.
    rows.reserve(S::_ID_MAX);
    // Coin and N2O packs: never offered.
    Add(rows,
        {S::GOOD_COIN_1, 40001, "SHOP_COIN", true, NOT_SOLD, NO_PRICE, NONE, {COIN, 60000}, {}, {}, 450, 451, 453});
    Add(rows,
        {S::GOOD_COIN_2, 40002, "SHOP_COIN", true, NOT_SOLD, NO_PRICE, 8.f, {COIN, 150000}, {}, {}, 450, 451, 453});
    Add(rows,
        {S::GOOD_COIN_3, 40003, "SHOP_COIN", true, NOT_SOLD, NO_PRICE, 6.f, {COIN, 500000}, {}, {}, 450, 451, 453});
    Add(rows,
        {S::GOOD_N2O_1, 40004, "SHOP_N2O", true, NOT_SOLD, NO_PRICE, NONE, {T::T_N2O, 30}, {}, {}, 454, 455, 457});
    Add(rows, {S::GOOD_N2O_2, 40005, "SHOP_N2O", true, NOT_SOLD, NO_PRICE, 8.f, {T::T_N2O, 75}, {}, {}, 454, 455, 457});
    Add(rows,
        {S::GOOD_N2O_3, 40006, "SHOP_N2O", true, NOT_SOLD, NO_PRICE, 6.f, {T::T_N2O, 150}, {}, {}, 454, 455, 457});

    // Cars. Car 0 is everyone's from the start, so its row grants 0 coins; the cars owned from the first
    // launch are never sold.
    struct Car {
        int row, gid, price, carId;
        bool sold;
    };
    // Listed in row order 6 to 21, so carId is row - 6. The GIDs are spelled out because they do
    // not follow: rows 10 and 11 have 40012 and 40011, and row 13 has 40017.
    const Car cars[] = {
        {S::GOOD_CAMARO, 40007, 0, 0, true},        {S::GOOD_TESLA, 40008, 29000, 1, true},
        {S::GOOD_PSCH911, 40009, 0, 2, false},      {S::GOOD_AUDIR8, 40010, 99000, 3, true},
        {S::GOOD_ASTNV8, 40012, 0, 4, false},       {S::GOOD_MSRT, 40011, 190000, 5, true},
        {S::GOOD_BENZSLS, 40013, 220000, 6, true},  {S::GOOD_FERRARILA, 40017, 0, 7, false},
        {S::GOOD_LAMBO750, 40014, 260000, 8, true}, {S::GOOD_MCLARENP1, 40015, 290000, 9, true},
        {S::GOOD_LAMBOVEN, 40016, 0, 10, false},    {S::GOOD_PAGANI, 40018, 0, 11, false},
        {S::GOOD_KONEI, 40019, 0, 12, false},       {S::GOOD_BUGATTI, 40020, 790000, 13, true},
        {S::GOOD_LYKAN, 40021, 0, 14, false},       {S::GOOD_SHELBY, 40022, 0, 15, false},
    };
    for (const Car& c : cars) {
        // Row 6 counts as sold at price 0, so it keeps the coin pay type; only its good differs
        // from the other cars.
        const Goods goods = c.row == S::GOOD_CAMARO ? Goods{COIN, 0} : Goods{T::T_CAR, c.carId};
        // Row 7 costs 29000 coins and grants car 1. Row 8 is not sold, so its listed price 0 gives
        // way to pay type 0 and price -1, each of which makes the buy flow refuse it.
        Add(rows, {c.row,
                   c.gid,
                   "SHOP_CAR",
                   false,
                   c.sold ? COIN : NOT_SOLD,
                   c.sold ? c.price : NO_PRICE,
                   NONE,
                   goods,
                   {},
                   {},
                   458,
                   459,
                   461});
    }

    // Trial cars: priced, but nothing buys them.
    const int tryPrices[16] = {0,     4000,  6000,  8000,  8000,  8000,  18000, 18000,
                               18000, 18000, 18000, 28000, 28000, 28000, 28000, 28000};
    // Each trial GID is the full car's GID plus 16, so the same cars are out of order: car 7 has
    // 40017 there and 40033 here.
    const int tryGids[16] = {40023, 40024, 40025, 40026, 40028, 40027, 40029, 40033,
                             40030, 40031, 40032, 40034, 40035, 40036, 40037, 40038};
    // Car 7 becomes row 29 at 18000 coins.
    for (int car = 0; car < 16; ++car) {
        Add(rows, {S::GOOD_TRY_CAMARO + car,
                   tryGids[car],
                   "SHOP_TRYCAR",
                   true,
                   COIN,
                   tryPrices[car],
                   NONE,
                   {T::T_CAR, car},
                   {},
                   {},
                   462,
                   463,
                   465});
    }

    // Performance upgrades: the free level, then class S, A, B, C for levels 1-3 and 4-5.
    const int upgradePrices[9] = {0, 5000, 10000, 3000, 5000, 1000, 2000, 500, 1000};
    // After the free level each class takes two indices. Index 4 is class A, levels 4-5: row 42,
    // GID 40043, 5000 coins.
    for (int i = 0; i < 9; ++i) {
        Add(rows, {S::GOOD_RUD_0 + i,
                   40039 + i,
                   "SHOP_URD",
                   true,
                   COIN,
                   upgradePrices[i],
                   NONE,
                   {T::T_URD, 1},
                   {},
                   {},
                   467,
                   468,
                   470});
    }

    // Paints, then the all-paints set that every player owns.
    const int paintPrices[5] = {0, 19000, 29000, 49000, 79000};
    // Index 3 becomes row 50, GID 40051, at 49000 coins. Good and texts are the same for all five,
    // so only id, GID and price tell these rows apart.
    for (int i = 0; i < 5; ++i) {
        Add(rows, {S::GOOD_PNT_0 + i,
                   40048 + i,
                   "SHOP_PNT",
                   true,
                   COIN,
                   paintPrices[i],
                   NONE,
                   {T::T_PNT, 1},
                   {},
                   {},
                   479,
                   480,
                   482});
    }
    // Grants the same kind and amount as a single paint; its own texts and the unsold price set it
    // apart.
    Add(rows,
        {S::GOOD_PNT_ALL, 40053, "SHOP_PNT", true, NOT_SOLD, NO_PRICE, NONE, {T::T_PNT, 1}, {}, {}, 483, 484, 486});

    // Chapter unlocks, chapters 0..9.
    const int chapterPrices[10] = {0, 8000, 8000, 18000, 18000, 28000, 28000, 38000, 38000, 0};
    // Chapter 3 is row 56, GID 40057, at 18000 coins. Chapters 0 and 9 cost 0 but are still paid
    // in coins, so they do not count as unsold the way a price of -1 does.
    for (int i = 0; i < 10; ++i) {
        Add(rows, {S::GOOD_CPT_1 + i,
                   40054 + i,
                   "SHOP_CPT",
                   false,
                   COIN,
                   chapterPrices[i],
                   NONE,
                   {T::T_CPT, 1},
                   {},
                   {},
                   487,
                   488,
                   490});
    }

    // Exam tickets for exams 54..62, then the free ticket of every career level.
    const int ticketPrices[9] = {2800, 2800, 3800, 3800, 4800, 4800, 4800, 4800, 4800};
    // Exam 58 has index 4: row 67, GID 40068, 4800 coins.
    for (int i = 0; i < 9; ++i) {
        Add(rows, {S::GOOD_TKT_RANK1 + i,
                   40064 + i,
                   "SHOP_TKT",
                   true,
                   COIN,
                   ticketPrices[i],
                   NONE,
                   {T::T_TKT, 1},
                   {},
                   {},
                   491,
                   492,
                   494});
    }
    // Price 0 in coins, not -1, keeps this ticket obtainable. Name and offer text share id 495.
    Add(rows, {S::GOOD_TKT_FREE, 40073, "SHOP_TKT", true, COIN, 0, NONE, {T::T_TKT, 1}, {}, {}, 495, 495, 516});

    // Gift bundles and the hidden coin row: never offered.
    Add(rows, {S::GOOD_GIFT_1,
               40074,
               "SHOP_GIFT",
               false,
               NOT_SOLD,
               NO_PRICE,
               4.f,
               {COIN, 300000},
               {T::T_N2O, 70},
               {},
               507,
               509,
               516});
    Add(rows, {S::GOOD_GIFT_2,
               40075,
               "SHOP_GIFT",
               true,
               NOT_SOLD,
               NO_PRICE,
               5.f,
               {COIN, 200000},
               {T::T_N2O, 20},
               {},
               508,
               510,
               516});
    // The only row with three goods: cars 10, 14 and 15, none of which is sold on its own. Its GID
    // 40077 lies after the 40076 of the next row.
    Add(rows, {S::GOOD_GIFT_3,
               40077,
               "SHOP_GIFT",
               false,
               NOT_SOLD,
               NO_PRICE,
               3.f,
               {T::T_CAR, 10},
               {T::T_CAR, 14},
               {T::T_CAR, 15},
               528,
               529,
               530});
    // Grants 500000 coins like row 2 but under its own key: a second run of SHOP_COIN would
    // replace the coin packs in the grouping.
    Add(rows,
        {S::GOOD_COIN_4, 40076, "SHOP_HIDE", true, NOT_SOLD, NO_PRICE, 6.f, {COIN, 500000}, {}, {}, 450, 451, 453});
}
}  // namespace

void ShopInfoData::Build(std::vector<ShopInfo>& rows) {
    BuildRows(rows);
}
