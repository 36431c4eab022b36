/*
 * Turns a table row into a paint record and carries the paint from locked to owned. The
 * constructor reads the stored flag into bIsLocked, and both ways of owning a paint write memory
 * and store together. A purchase starts in UnlockPaint, which parks the screen's callback in
 * delUpdateUI, and ends in UnlockPaintImmediately or UnlockFail, which release it.
 */
#include "catalogue/PaintInfo.h"

#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueEvents.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfoData.h"
#include "engine/store/Prefs.h"
#include "profile/Format.h"

// The owned flag is read from Prefs right here, so the stored values must be available before the
// paint table is first built. A missing key reads as 0, which means locked.
PaintInfo::PaintInfo(int id, int gid, int carId, int nameStringId, int blockR, int blockG, int blockB, int matel1R,
                     int matel1G, int matel1B, int matel2R, int matel2G, int matel2B, std::string matelPic, int glass1R,
                     int glass1G, int glass1B, int glass2R, int glass2G, int glass2B, std::string glassPic,
                     int shopInfoId)
    : ContentRecord(id, gid),
      mCarId(carId),
      mPaintNameStringId(nameStringId),
      mShopInfoId(shopInfoId),
      mColorBlock(content::ColorFromBytes(blockR, blockG, blockB)),
      mMatMatelPic(std::move(matelPic)),
      mMatelColor1(content::ColorFromBytes(matel1R, matel1G, matel1B)),
      mMatelColor2(content::ColorFromBytes(matel2R, matel2G, matel2B)),
      mMatGlassPic(std::move(glassPic)),
      mGlassColor1(content::ColorFromBytes(glass1R, glass1G, glass1B)),
      mGlassColor2(content::ColorFromBytes(glass2R, glass2G, glass2B)),
      bIsLocked(engine::Prefs::GetInt(content::Key(PAINT_UNLOCKED, id), 0) == 0) {}

std::string PaintInfo::PaintName() const {
    return content::Text(mPaintNameStringId);
}

// A paint that is not owned still counts as unlocked when its shop row is missing or its currency
// is 0.
bool PaintInfo::IsLocked() {
    if (!bIsLocked) return false;
    const auto goods = ShopInfo();
    return goods && goods->BuyInfo()->Currency() != 0;
}

// Each call replaces mShopInfo, so a copy fetched earlier is no longer the one UnlockPaint buys.
// Without a car the name is the paint name alone; without a shop row the result is null and
// mShopInfo stays as it was.
std::shared_ptr<::ShopInfo> PaintInfo::ShopInfo() {
    const ::ShopInfo* row = ShopInfoData::GetById(mShopInfoId);
    if (row == nullptr) return nullptr;
    auto copy = std::make_shared<::ShopInfo>(*row);
    const CarInfo* car = CarInfoManager::GetCarInfoById(mCarId);
    const std::string name = (car ? car->CarName() : std::string()) + PaintName();
    copy->BuyInfo()->SetName(Format(content::Text(copy->GoodNameId()), name));
    copy->BuyInfo()->SetDesc(Format(content::Text(copy->HintId()), name));
    mShopInfo = copy;
    return copy;
}

void PaintInfo::UnlockPaint(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    if (delUpdateUI.IsSet()) return;
    // A purchase started before any read of the goods would have no request: make them now.
    if (!mShopInfo) ShopInfo();
    if (!mShopInfo) return;
    // Set before Buy, so the purchase already counts as pending if an answer comes during the
    // call.
    delUpdateUI.Set(parent, std::move(delAfterSuccess));
    const int id = Id();
    BuyInfoModel::Buy(
        mShopInfo->BuyInfo(), parent,
        [id](const std::optional<std::string>& msg) {
            PaintInfo* paint = PaintInfoManager::GetPaintInfoById(id);
            if (!paint) return;
            // Only a paint paid for is reported; the grants at start-up own paints without buying them.
            const CarInfo* car = CarInfoManager::GetCarInfoById(paint->CarId());
            content::PaintBought(car ? car->GID() : 0, paint->GID());
            paint->UnlockPaintImmediately(msg);
        },
        [id](engine::GameObject* obj) {
            if (PaintInfo* paint = PaintInfoManager::GetPaintInfoById(id)) paint->UnlockFail(obj);
        },
        false);
}

void PaintInfo::UnlockPaintImmediately(const std::optional<std::string>& msg) {
    content::CheckFirstCarPaintView();
    if (msg) content::Toast(*msg);
    // Memory and store change before Fire, so the screen's callback already sees the paint as
    // owned. Fire does nothing when no purchase is pending.
    bIsLocked = false;
    engine::Prefs::SetInt(content::Key(PAINT_UNLOCKED, Id()), 1);
    delUpdateUI.Fire();
}

void PaintInfo::UnlockFail(engine::GameObject*) {
    // The owned flag stays as it was, and with the callback gone UnlockPaint accepts a new try.
    delUpdateUI.Clear();
}

// Leaves delUpdateUI alone, so a pending purchase would stay pending.
void PaintInfo::MarkOwned() {
    bIsLocked = false;
    engine::Prefs::SetInt(content::Key(PAINT_UNLOCKED, Id()), 1);
}
