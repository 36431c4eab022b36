/*
 * Turns one car level into a purchase: the two shop rows are looked up by id and merged into a
 * single BuyInfo.
 */
#include "catalogue/UpgradeInfo.h"

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ShopInfoData.h"
#include "profile/Format.h"

ShopInfo* UpgradeInfo::MaxSpeedShopInfo() const {
    return ShopInfoData::GetById(mMaxSpeedShopInfoId);
}

ShopInfo* UpgradeInfo::AcceleShopInfo() const {
    return ShopInfoData::GetById(mAcceleShopInfoId);
}

std::shared_ptr<BuyInfo> UpgradeInfo::UpgradeBuyInfo() {
    const ShopInfo* speedRow = MaxSpeedShopInfo();
    const ShopInfo* accelRow = AcceleShopInfo();
    // The price needs both rows, so a missing one gives no request and leaves the last one built
    // in place.
    if (speedRow == nullptr || accelRow == nullptr) return nullptr;
    // The acceleration row adds only its price; the goods data comes from the top-speed row.
    auto request =
        std::make_shared<BuyInfo>(mMaxSpeedShopInfoId, speedRow->GID(), std::string(), speedRow->PharseTypeId(),
                                  speedRow->PharseCurrency() + accelRow->PharseCurrency(), speedRow->GoodTypeId(),
                                  speedRow->GoodAmountOrId(), std::nullopt, speedRow->HintId());
    // The level and the caller share one object, so the name and description set below show in
    // both.
    mUpgradeBuyInfo = request;
    // The step's name and its success toast read "... from level {0} to {1}": the level it starts from and this one.
    request->SetName(Format(content::Text(speedRow->GoodNameId()), mLevel - 1, mLevel));
    request->SetDesc(Format(content::Text(speedRow->HintId()), mLevel - 1, mLevel));
    return request;
}
