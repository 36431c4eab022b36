// The shop catalogue: its 77 rows and their global ids, the requests the rows build, the grouping by shop type
// and the coin-pack advice.
#include <gtest/gtest.h>

#include <set>

#include "CatalogueFixture.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/ShopInfoManager.h"
#include "catalogue/TypeInfoData.h"
#include "engine/store/Prefs.h"

namespace {

using ShopCatalogue = CatalogueFixture;
using S = ShopInfoData;

TEST_F(ShopCatalogue, HoldsSeventySevenRowsWithUniqueGidsFromTheShopRun) {
    auto rows = S::datas();
    ASSERT_EQ(rows.size(), static_cast<size_t>(S::_ID_MAX));
    std::set<int> gids;
    for (int i = 0; i < S::_ID_MAX; ++i) {
        EXPECT_EQ(rows[i].Id(), i);
        // The set drops duplicates. 77 distinct ids between 40001 and 40077 leave no gap, so the
        // three checks below prove a full run without saying anything about the order of the rows.
        gids.insert(rows[i].GID());
    }
    ASSERT_EQ(gids.size(), 77u);
    EXPECT_EQ(*gids.begin(), 40001);
    EXPECT_EQ(*gids.rbegin(), 40077);
}

TEST_F(ShopCatalogue, LookupsByGidFindRowsListedOutOfOrder) {
    // Some rows do not stand in global id order, so subtracting 40001 from an id would give the
    // wrong row for them. A lookup has to compare the stored ids. The null cases after the loop
    // sit directly beside both ends of the run.
    struct Case {
        int gid, row;
    } cases[] = {{40012, S::GOOD_ASTNV8},   {40011, S::GOOD_MSRT},       {40017, S::GOOD_FERRARILA},
                 {40016, S::GOOD_LAMBOVEN}, {40028, S::GOOD_TRY_ASTNV8}, {40033, S::GOOD_TRY_FERRARILA},
                 {40076, S::GOOD_COIN_4},   {40077, S::GOOD_GIFT_3},     {40001, S::GOOD_COIN_1}};
    for (const auto& c : cases) {
        ASSERT_NE(S::GetByGID(c.gid), nullptr) << c.gid;
        EXPECT_EQ(S::GetByGID(c.gid)->Id(), c.row) << c.gid;
    }
    EXPECT_EQ(S::GetByGID(40078), nullptr);
    EXPECT_EQ(S::GetByGID(40000), nullptr);
    EXPECT_EQ(S::GetById(77), nullptr);
}

TEST_F(ShopCatalogue, RowsForSaleAddUpToTheCataloguePrices) {
    long long soldTotal = 0;
    long long tryTotal = 0;
    int sold = 0;
    for (const auto& row : S::datas()) {
        // Rows with another pay type, including the placeholder for goods not on sale, stay out of
        // both sums.
        if (row.PharseTypeId() != TypeInfoData::T_COIN) continue;
        EXPECT_GE(row.PharseCurrency(), 0) << row.Id();
        EXPECT_FALSE(row.Discount().has_value()) << row.Id();
        // Trial rows are summed apart, so a price that moves between trial and full sale changes
        // both totals. A single mistyped price changes one of them.
        if (row.ShopType() == "SHOP_TRYCAR") {
            tryTotal += row.PharseCurrency();
        } else {
            soldTotal += row.PharseCurrency();
            ++sold;
        }
    }
    EXPECT_EQ(sold, 42);
    EXPECT_EQ(soldTotal, 2302700);
    EXPECT_EQ(tryTotal, 264000);
}

TEST_F(ShopCatalogue, OwnedAndNeverOfferedRowsCannotBePaidFor) {
    // Nineteen row ids are listed, and the comparison in the loop works both ways: a listed row
    // that carries a real pay type fails, and so does an unlisted row that carries the
    // placeholder.
    const std::set<int> notForSale = {S::GOOD_COIN_1,    S::GOOD_COIN_2,   S::GOOD_COIN_3,  S::GOOD_N2O_1,
                                      S::GOOD_N2O_2,     S::GOOD_N2O_3,    S::GOOD_PSCH911, S::GOOD_ASTNV8,
                                      S::GOOD_FERRARILA, S::GOOD_LAMBOVEN, S::GOOD_PAGANI,  S::GOOD_KONEI,
                                      S::GOOD_LYKAN,     S::GOOD_SHELBY,   S::GOOD_PNT_ALL, S::GOOD_GIFT_1,
                                      S::GOOD_GIFT_2,    S::GOOD_GIFT_3,   S::GOOD_COIN_4};
    for (const auto& row : S::datas()) {
        const bool placeholder = row.PharseTypeId() == S::NOT_FOR_SALE_PAY_TYPE;
        EXPECT_EQ(placeholder, notForSale.count(row.Id()) == 1) << row.Id();
        if (placeholder) {
            EXPECT_EQ(row.PharseCurrency(), S::NOT_FOR_SALE_PRICE) << row.Id();
            // The request is checked as well as the row, because it holds its own currency kind. A
            // row that is not for sale must not produce a request payable in coins.
            EXPECT_NE(row.BuyInfo()->TypeCurrency(), TypeInfoData::T_COIN) << row.Id();
        }
    }
}

TEST_F(ShopCatalogue, ARowBuildsItsRequestWithTheOpenNameAndSuccessText) {
    // Name and success text are expected with {0} still in them, so the row builds the request
    // without filling in what is being unlocked. An unused low item stays -1.
    const auto& tesla = *S::datas()[S::GOOD_TESLA].BuyInfo();
    EXPECT_EQ(tesla.Id(), S::GOOD_TESLA);
    EXPECT_EQ(tesla.GID(), 40008);
    EXPECT_EQ(tesla.TypeCurrency(), TypeInfoData::T_COIN);
    EXPECT_EQ(tesla.Currency(), 29000);
    EXPECT_EQ(tesla.TypeItem(), TypeInfoData::T_CAR);
    EXPECT_EQ(tesla.Item(), 1);
    EXPECT_EQ(tesla.ItemLow(), -1);
    EXPECT_EQ(tesla.DescId(), 461);
    EXPECT_EQ(tesla.Name(), "Unlock {0}");
    EXPECT_EQ(tesla.Desc(), "Succeed in unlocking {0}!");
}

TEST_F(ShopCatalogue, GiftRowsRequestTheGiftKindWithTheirFirstGoodsOnly) {
    struct Case {
        int row, amount;
    } cases[] = {{S::GOOD_GIFT_1, 300000}, {S::GOOD_GIFT_2, 200000}, {S::GOOD_GIFT_3, 10}};
    for (const auto& c : cases) {
        const auto& request = *S::datas()[c.row].BuyInfo();
        EXPECT_EQ(request.TypeItem(), TypeInfoData::T_GIFT) << c.row;
        EXPECT_EQ(request.Item(), c.amount) << c.row;
        EXPECT_EQ(request.ItemLow(), -1) << c.row;
    }
    // The third goods amount can be read from the row only. The request for the same gift carries
    // 10, its first amount, and nothing of the 15.
    EXPECT_EQ(S::datas()[S::GOOD_GIFT_3].GoodAmountOrId3(), 15);
}

TEST_F(ShopCatalogue, ItemCountIsOneForCarsAndPaintsAndTheAmountOtherwiseFixedAtFirstRead) {
    // Leaving out the trailing arguments gives -1 for item and description id. The count is still
    // 1, because for a car the kind decides it and not the item.
    BuyInfo car(0, 0, "", 1, 0, TypeInfoData::T_CAR);
    EXPECT_EQ(car.Item(), -1);
    EXPECT_EQ(car.DescId(), -1);
    EXPECT_EQ(car.ItemCount(), 1);

    // The request is copied, so the count is first read on the local object and not on the one
    // held by the table.
    BuyInfo upgrade = *S::datas()[S::GOOD_URD_S13].BuyInfo();
    EXPECT_EQ(upgrade.ItemCount(), 1);
    BuyInfo carRow = *S::datas()[S::GOOD_BUGATTI].BuyInfo();
    // For a car the item is a number that picks the car and not an amount, so item 13 still counts
    // as one.
    EXPECT_EQ(carRow.Item(), 13);
    EXPECT_EQ(carRow.ItemCount(), 1);

    BuyInfo coins(0, 0, "", 1, 0, TypeInfoData::T_COIN, 500);
    EXPECT_EQ(coins.ItemCount(), 500);
    // The count was already read as 500, so changing the item to 9 no longer affects it. Code that
    // needs another count has to set the item before the first read.
    coins.SetItem(9);
    EXPECT_EQ(coins.ItemCount(), 500);
}

TEST_F(ShopCatalogue, ACopiedRowOwnsARequestNoOtherCopyShares) {
    const ShopInfo& row = S::datas()[S::GOOD_PNT_2];
    ShopInfo copy(row);
    // If both rows pointed at one request, the rename below would write into the shared table, so
    // the test stops here in that case.
    ASSERT_NE(copy.BuyInfo(), row.BuyInfo());
    copy.BuyInfo()->SetName("Red Paint");
    EXPECT_EQ(row.BuyInfo()->Name(), "{0} Paint");
    EXPECT_EQ(copy.BuyInfo()->Currency(), 29000);
    EXPECT_EQ(copy.GID(), row.GID());
}

TEST_F(ShopCatalogue, GroupingGivesTenKeysOfConsecutiveRowsAndIsRepeatable) {
    // First and last are row ids, both included, so "SHOP_CAR" from 6 to 21 holds 16 rows.
    // Together the ten groups cover rows 0 to 76 with no gap or overlap.
    struct Group {
        const char* key;
        int first, last;
    } groups[] = {{"SHOP_COIN", 0, 2},   {"SHOP_N2O", 3, 5},   {"SHOP_CAR", 6, 21},  {"SHOP_TRYCAR", 22, 37},
                  {"SHOP_URD", 38, 46},  {"SHOP_PNT", 47, 52}, {"SHOP_CPT", 53, 62}, {"SHOP_TKT", 63, 72},
                  {"SHOP_GIFT", 73, 75}, {"SHOP_HIDE", 76, 76}};
    // The second pass prepares the grouping again over a filled dictionary. If preparing appended
    // instead of starting afresh, "SHOP_COIN" would hold 6 rows and not 3.
    for (int pass = 0; pass < 2; ++pass) {
        ShopInfoManager::PrepareShopInfoDictionary();
        ASSERT_EQ(ShopInfoManager::Dictionary().size(), 10u);
        for (const auto& g : groups) {
            const auto& list = ShopInfoManager::GetShopInfoByShopType(g.key);
            ASSERT_EQ(static_cast<int>(list.size()), g.last - g.first + 1) << g.key;
            for (int i = 0; i < static_cast<int>(list.size()); ++i) EXPECT_EQ(list[i]->Id(), g.first + i) << g.key;
        }
    }
    // Equal addresses show that the stored list is returned by reference. An unknown key gets an
    // empty list, so callers can loop without a check.
    EXPECT_EQ(&ShopInfoManager::GetShopInfoByShopType("SHOP_CPT"), &ShopInfoManager::GetShopInfoByShopType("SHOP_CPT"));
    EXPECT_TRUE(ShopInfoManager::GetShopInfoByShopType("SHOP_NONE").empty());
    EXPECT_TRUE(ShopInfoModel::shopInfoDictionary().empty()) << "the grouping must not land in the model's map";
}

TEST_F(ShopCatalogue, CoinPackAdviceCoversTheShortfall) {
    // The advice searches the grouped rows, so the grouping is prepared first.
    ShopInfoManager::PrepareShopInfoDictionary();
    struct Case {
        const char* key;
        int lack;
        // The advice moves up only when the smaller pack falls short: 60000 coins still give row
        // 0, and 60001 give row 1. A shortfall of zero or less, one that no row covers, and an
        // unknown key all give null, written here as -1.
        int row;  // -1: none
    } cases[] = {{"SHOP_COIN", 1, 0},      {"SHOP_COIN", 60000, 0}, {"SHOP_COIN", 60001, 1}, {"SHOP_COIN", 150000, 1},
                 {"SHOP_COIN", 500001, 2}, {"SHOP_COIN", 0, -1},    {"SHOP_COIN", -5, -1},   {"SHOP_N2O", 75, 4},
                 {"SHOP_N2O", 151, -1},    {"SHOP_NONE", 10, -1}};
    for (const auto& c : cases) {
        ShopInfo* advice = ShopInfoManager::GetSuitedShopInfo(c.key, c.lack);
        EXPECT_EQ(advice ? advice->Id() : -1, c.row) << c.key << " " << c.lack;
    }
}

TEST_F(ShopCatalogue, GiftReceivedFlagIsSavedUnderTheRowGid) {
    ShopInfo& gift = S::datas()[S::GOOD_GIFT_1];
    EXPECT_EQ(gift.GetKeyName(), "is_gift_got40074");
    EXPECT_FALSE(gift.IsGot());
    gift.SetIsGot(true);
    EXPECT_EQ(engine::Prefs::GetInt("is_gift_got40074"), 1);
    EXPECT_TRUE(gift.IsGot());
    gift.SetIsGot(false);
    // Clearing the flag stores -1 and does not remove the key. A missing value and -1 therefore
    // both have to read as not received, and only the 1 stored above as received.
    EXPECT_EQ(engine::Prefs::GetInt("is_gift_got40074"), -1);
    EXPECT_FALSE(gift.IsGot());
}

}  // namespace
