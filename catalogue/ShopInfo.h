// One row of the shop catalogue: what a good costs, what it grants, which texts describe it, and the ready
// purchase request (BuyInfo) built from the row. Cars, upgrades, paints, chapters and exam tickets point at
// their row by index and hand its request, named for themselves, to the buy flow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/BuyInfo.h"
#include "catalogue/ContentRecord.h"

class TypeInfo;

class ShopInfo : public content::ContentRecord {
public:
    // Absent second and third goods are passed as 0, 0. Builds the row's request (Init).
    ShopInfo(int id, int gid, int nameStringId, std::string shopType, std::string platform, bool canBuyMulti,
             int pharseType, int pharseCurrency, std::optional<float> discount, int goodType1, int goodCount1,
             int goodType2, int goodCount2, int goodType3, int goodCount3, int descStringId, int successHintId);

    // A copy with a request of its own that no other copy shares (a paint owns one so that filling its name
    // leaves the other paints alone). The second and third goods are not copied.
    ShopInfo(const ShopInfo& other);
    ShopInfo& operator=(const ShopInfo&) = delete;

    int GoodNameId() const { return mNameStringId; }
    // Group key: "SHOP_COIN", "SHOP_CAR", ... or "SHOP_TRYCAR".
    const std::string& ShopType() const { return mShopType; }
    const std::string& Platform() const { return mPlatform; }
    bool CanBuyMulti() const { return bCanBuyMulti; }
    // Goods kind of the currency, as its record; PharseTypeId is the stored number.
    TypeInfo* PharseType() const;
    int PharseTypeId() const { return mPharseType; }
    // Price in coins.
    int PharseCurrency() const { return mPharseCurrency; }
    // The price in tenths of the full price (8: 8/10); none on every row that is sold.
    std::optional<float> Discount() const { return mDiscount; }
    TypeInfo* GoodType() const;
    TypeInfo* GoodType2() const;
    TypeInfo* GoodType3() const;
    int GoodTypeId() const { return mGoodType; }
    int GoodAmountOrId() const { return mGoodAmountOrId; }
    int GoodAmountOrId2() const { return mGoodAmountOrId2; }
    int GoodAmountOrId3() const { return mGoodAmountOrId3; }
    // Text id of the offer text.
    int DescId() const { return mDescStringId; }
    // Text id of the success message.
    int HintId() const { return mHintStringId; }
    // The row's request, shared by every reader.
    const std::shared_ptr<::BuyInfo>& BuyInfo() const { return mBuyInfo; }

    // Gift-received flag, saved under "is_gift_got" + GID (1 yes, -1 no, absent no). Nothing offers a gift.
    std::string GetKeyName() const;
    bool IsGot() const;
    void SetIsGot(bool got);

    // (Re)builds the request from the row: kind 8 for gift rows, else the first goods' kind; name and message
    // are the row's texts in the current language with their placeholders still open.
    void Init();

private:
    int mNameStringId;
    std::string mShopType;
    std::string mPlatform;
    bool bCanBuyMulti;
    int mPharseType;
    int mPharseCurrency;
    std::optional<float> mDiscount;
    int mGoodType;
    int mGoodAmountOrId;
    int mGoodType2;
    int mGoodAmountOrId2;
    int mGoodType3;
    int mGoodAmountOrId3;
    int mDescStringId;
    int mHintStringId;
    std::shared_ptr<::BuyInfo> mBuyInfo;
};
