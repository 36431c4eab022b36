// One paint of one car: the swatch colour of the garage's paint list, the two colours of the car body's
// material (showroom, race and ghost cars), the glass colours, a name, and whether the player owns it.
// Every paint is granted at every start-up (PaintInfoManager::Init), so the purchase below is never offered.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/ContentRecord.h"
#include "catalogue/PendingCallback.h"
#include "engine/core/Color.h"

class ShopInfo;

// Paint colours are the engine's RGBA colours; the table gives bytes, stored as byte / 255 with alpha 1.
using PaintColor = engine::Color;

namespace content {
inline PaintColor ColorFromBytes(int red, int green, int blue) {
    return {static_cast<float>(red) / 255.f, static_cast<float>(green) / 255.f, static_cast<float>(blue) / 255.f, 1.f};
}
}  // namespace content

class PaintInfo : public content::ContentRecord {
public:
    // Prefix of the owned flag: "PaintUnlocked" + paint id, an integer; any value but 0 means owned.
    static constexpr const char* PAINT_UNLOCKED = "PaintUnlocked";

    // Colours as bytes 0..255; reads the owned flag.
    PaintInfo(int id, int gid, int carId, int nameStringId, int blockR, int blockG, int blockB, int matel1R,
              int matel1G, int matel1B, int matel2R, int matel2G, int matel2B, std::string matelPic, int glass1R,
              int glass1G, int glass1B, int glass2R, int glass2G, int glass2B, std::string glassPic, int shopInfoId);

    int CarId() const { return mCarId; }
    int PaintNameStringId() const { return mPaintNameStringId; }
    // The name in the current language.
    std::string PaintName() const;
    // Swatch colour of the garage's paint list.
    const PaintColor& ColorBlock() const { return mColorBlock; }
    // The two colours of the car body's material.
    const PaintColor& MatelColor1() const { return mMatelColor1; }
    const PaintColor& MatelColor2() const { return mMatelColor2; }
    const PaintColor& GlassColor1() const { return mGlassColor1; }
    const PaintColor& GlassColor2() const { return mGlassColor2; }
    const std::string& MatelPic() const { return mMatMatelPic; }
    const std::string& GlassPic() const { return mMatGlassPic; }
    // The shop row that sells the paint (47..51).
    int GoodID() const { return mShopInfoId; }

    // Not owned and not free. The goods are only consulted (and so made) when the paint is not owned.
    bool IsLocked();
    // The paint's own copy of its shop row, named for this car and paint; a new copy on every read.
    std::shared_ptr<::ShopInfo> ShopInfo();

    // Buys the paint with coins; `delAfterSuccess` runs once after it became owned, and is dropped unheard when
    // `parent` is gone by then. Does nothing while a purchase of this paint is pending.
    void UnlockPaint(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);
    // Owns the paint now; `msg`, when given, is shown as a toast.
    void UnlockPaintImmediately(const std::optional<std::string>& msg);
    // The purchase failed or was cancelled: forget the pending callback.
    void UnlockFail(engine::GameObject* obj);
    bool IsPurchasePending() const { return delUpdateUI.IsSet(); }
    // Drops the pending callback without calling it (a screen that goes away may call this).
    void CancelPurchase() { delUpdateUI.Clear(); }

    // The owned flag without consulting the goods (the online list and the wealth score use it).
    bool IsLockedFlag() const { return bIsLocked; }
    // The start-up grant: owned and stored, with no event, toast or callback.
    void MarkOwned();

private:
    int mCarId;
    int mPaintNameStringId;
    int mShopInfoId;
    PaintColor mColorBlock;
    std::string mMatMatelPic;
    PaintColor mMatelColor1;
    PaintColor mMatelColor2;
    std::string mMatGlassPic;
    PaintColor mGlassColor1;
    PaintColor mGlassColor2;
    bool bIsLocked;
    std::shared_ptr<::ShopInfo> mShopInfo;
    content::PendingCallback delUpdateUI;
};
