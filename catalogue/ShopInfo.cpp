/*
 * Turns a catalogue row into a ready purchase request and looks up its goods kinds on demand. Both
 * constructors fill the fields first and then run Init, which reads them to build the request. The
 * gift flag lives in the preferences, not in the object, so a row and its copies share it through
 * their common GID.
 */
#include "catalogue/ShopInfo.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"
#include "catalogue/ShopInfoManager.h"
#include "catalogue/TypeInfoData.h"
#include "engine/store/Prefs.h"
#include "profile/Constant.h"

ShopInfo::ShopInfo(int id, int gid, int nameStringId, std::string shopType, std::string platform, bool canBuyMulti,
                   int pharseType, int pharseCurrency, std::optional<float> discount, int goodType1, int goodCount1,
                   int goodType2, int goodCount2, int goodType3, int goodCount3, int descStringId, int successHintId)
    : ContentRecord(id, gid),
      mNameStringId(nameStringId),
      mShopType(std::move(shopType)),
      mPlatform(std::move(platform)),
      bCanBuyMulti(canBuyMulti),
      mPharseType(pharseType),
      mPharseCurrency(pharseCurrency),
      mDiscount(discount),
      mGoodType(goodType1),
      mGoodAmountOrId(goodCount1),
      mGoodType2(goodType2),
      mGoodAmountOrId2(goodCount2),
      mGoodType3(goodType3),
      mGoodAmountOrId3(goodCount3),
      mDescStringId(descStringId),
      mHintStringId(successHintId) {
    Init();
}

// mBuyInfo starts null here and Init makes a new request; copying the pointer would let a name set
// on one copy show on the other. Declaring this constructor also rules out an implicit move, so a
// vector of rows that reallocates copies them and loses their second and third goods.
ShopInfo::ShopInfo(const ShopInfo& other)
    : ContentRecord(other.mId, other.mGID),
      mNameStringId(other.mNameStringId),
      mShopType(other.mShopType),
      mPlatform(other.mPlatform),
      bCanBuyMulti(other.bCanBuyMulti),
      mPharseType(other.mPharseType),
      mPharseCurrency(other.mPharseCurrency),
      mDiscount(other.mDiscount),
      mGoodType(other.mGoodType),
      mGoodAmountOrId(other.mGoodAmountOrId),
      mGoodType2(0),
      mGoodAmountOrId2(0),
      mGoodType3(0),
      mGoodAmountOrId3(0),
      mDescStringId(other.mDescStringId),
      mHintStringId(other.mHintStringId) {
    Init();
}

void ShopInfo::Init() {
    // Row 73 grants coins first, yet its request carries T_GIFT, still with the first amount,
    // 300000.
    const int kind = mShopType == ShopInfoManager::ShopTypeName(ShopInfoManager::ShopType::SHOP_GIFT)
                         ? TypeInfoData::T_GIFT
                         : mGoodType;
    // A repeated Init replaces the pointer, so whoever holds the earlier request keeps the old
    // object and its texts.
    mBuyInfo = std::make_shared<::BuyInfo>(mId, mGID, std::string(), mPharseType, mPharseCurrency, kind,
                                           mGoodAmountOrId, std::nullopt, mHintStringId);
    mBuyInfo->SetName(content::Text(mNameStringId));
    mBuyInfo->SetDesc(content::Text(mHintStringId));
}

TypeInfo* ShopInfo::PharseType() const {
    return TypeInfoData::GetById(mPharseType);
}
TypeInfo* ShopInfo::GoodType() const {
    return TypeInfoData::GetById(mGoodType);
}
TypeInfo* ShopInfo::GoodType2() const {
    return TypeInfoData::GetById(mGoodType2);
}
TypeInfo* ShopInfo::GoodType3() const {
    return TypeInfoData::GetById(mGoodType3);
}

std::string ShopInfo::GetKeyName() const {
    return content::Key(Constant::KEY_IS_GIFT_GOT, mGID);
}

bool ShopInfo::IsGot() const {
    // The default -1 makes an absent key read like a stored no.
    return engine::Prefs::GetInt(GetKeyName(), -1) == 1;
}

void ShopInfo::SetIsGot(bool got) {
    engine::Prefs::SetInt(GetKeyName(), got ? 1 : -1);
}
