// The compiled-in shop catalogue: 77 rows, one constant per row (its index). Every good the game sells is
// priced in coins. Rows of goods owned from the first launch and of offers the game never makes (coin and N2O
// packs, gift bundles, the hidden coin row) stay for their ids and GIDs, which other tables and prize awards
// name; they carry NOT_FOR_SALE so that no purchase of them can go through.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/ShopInfo.h"

class ShopInfoData : public content::ContentData<ShopInfoData, ShopInfo> {
public:
    // Pay type and price of the rows that are never offered: goods kind 0 pays for nothing, and the buy flow
    // refuses any request not paid in coins or priced below 0.
    static constexpr int NOT_FOR_SALE_PAY_TYPE = 0;
    static constexpr int NOT_FOR_SALE_PRICE = -1;

    static constexpr int GOOD_COIN_1 = 0;
    static constexpr int GOOD_COIN_2 = 1;
    static constexpr int GOOD_COIN_3 = 2;
    static constexpr int GOOD_N2O_1 = 3;
    static constexpr int GOOD_N2O_2 = 4;
    static constexpr int GOOD_N2O_3 = 5;
    static constexpr int GOOD_CAMARO = 6;
    static constexpr int GOOD_TESLA = 7;
    static constexpr int GOOD_PSCH911 = 8;
    static constexpr int GOOD_AUDIR8 = 9;
    static constexpr int GOOD_ASTNV8 = 10;
    static constexpr int GOOD_MSRT = 11;
    static constexpr int GOOD_BENZSLS = 12;
    static constexpr int GOOD_FERRARILA = 13;
    static constexpr int GOOD_LAMBO750 = 14;
    static constexpr int GOOD_MCLARENP1 = 15;
    static constexpr int GOOD_LAMBOVEN = 16;
    static constexpr int GOOD_PAGANI = 17;
    static constexpr int GOOD_KONEI = 18;
    static constexpr int GOOD_BUGATTI = 19;
    static constexpr int GOOD_LYKAN = 20;
    static constexpr int GOOD_SHELBY = 21;
    static constexpr int GOOD_TRY_CAMARO = 22;
    static constexpr int GOOD_TRY_TESLA = 23;
    static constexpr int GOOD_TRY_PSCH911 = 24;
    static constexpr int GOOD_TRY_AUDIR8 = 25;
    static constexpr int GOOD_TRY_ASTNV8 = 26;
    static constexpr int GOOD_TRY_MSRT = 27;
    static constexpr int GOOD_TRY_BENZSLS = 28;
    static constexpr int GOOD_TRY_FERRARILA = 29;
    static constexpr int GOOD_TRY_LAMBO750 = 30;
    static constexpr int GOOD_TRY_MCLARENP1 = 31;
    static constexpr int GOOD_TRY_LAMBOVEN = 32;
    static constexpr int GOOD_TRY_PAGANI = 33;
    static constexpr int GOOD_TRY_KONEI = 34;
    static constexpr int GOOD_TRY_BUGATTI = 35;
    static constexpr int GOOD_TRY_LYKAN = 36;
    static constexpr int GOOD_TRY_SHELBY = 37;
    static constexpr int GOOD_RUD_0 = 38;
    static constexpr int GOOD_URD_S13 = 39;
    static constexpr int GOOD_URD_S45 = 40;
    static constexpr int GOOD_URD_A13 = 41;
    static constexpr int GOOD_URD_A45 = 42;
    static constexpr int GOOD_URD_B13 = 43;
    static constexpr int GOOD_URD_B45 = 44;
    static constexpr int GOOD_URD_C13 = 45;
    static constexpr int GOOD_URD_C45 = 46;
    static constexpr int GOOD_PNT_0 = 47;
    static constexpr int GOOD_PNT_1 = 48;
    static constexpr int GOOD_PNT_2 = 49;
    static constexpr int GOOD_PNT_3 = 50;
    static constexpr int GOOD_PNT_4 = 51;
    static constexpr int GOOD_PNT_ALL = 52;
    static constexpr int GOOD_CPT_1 = 53;
    static constexpr int GOOD_CPT_2 = 54;
    static constexpr int GOOD_CPT_3 = 55;
    static constexpr int GOOD_CPT_4 = 56;
    static constexpr int GOOD_CPT_5 = 57;
    static constexpr int GOOD_CPT_6 = 58;
    static constexpr int GOOD_CPT_7 = 59;
    static constexpr int GOOD_CPT_8 = 60;
    static constexpr int GOOD_CPT_9 = 61;
    static constexpr int GOOD_CPT_EXAM = 62;
    static constexpr int GOOD_TKT_RANK1 = 63;
    static constexpr int GOOD_TKT_RANK2 = 64;
    static constexpr int GOOD_TKT_RANK3 = 65;
    static constexpr int GOOD_TKT_RANK4 = 66;
    static constexpr int GOOD_TKT_RANK5 = 67;
    static constexpr int GOOD_TKT_RANK6 = 68;
    static constexpr int GOOD_TKT_RANK7 = 69;
    static constexpr int GOOD_TKT_RANK8 = 70;
    static constexpr int GOOD_TKT_RANK9 = 71;
    static constexpr int GOOD_TKT_FREE = 72;
    static constexpr int GOOD_GIFT_1 = 73;
    static constexpr int GOOD_GIFT_2 = 74;
    static constexpr int GOOD_GIFT_3 = 75;
    static constexpr int GOOD_COIN_4 = 76;
    static constexpr int _ID_MAX = 77;
    // Lookups by GID search: rows 10/11, 13-17, 22-37 and 73-76 carry theirs out of row order.

private:
    friend class content::ContentData<ShopInfoData, ShopInfo>;
    static void Build(std::vector<ShopInfo>& rows);
};
