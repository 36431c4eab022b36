// One car of the garage: its fixed description (name, class, model, shop rows), the player's saved state for
// it (owned, top-speed and acceleration levels, selected paint), its performance at those levels, and its
// purchases (unlock, the combined upgrade, the two single upgrades), all through the coin buy flow.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "catalogue/BuyInfo.h"
#include "catalogue/ContentRecord.h"
#include "catalogue/PendingCallback.h"

class ClassInfo;
class PaintInfo;
class ShopInfo;
class UpgradeInfo;

class CarInfo : public content::ContentRecord {
public:
    // Saved values, each under the key text followed by the car id: owned flag (any value but 0 means owned),
    // the two upgrade levels and the selected paint's place in the car's list.
    static constexpr const char* CAR_LOCKED = "Car_Locked";
    static constexpr const char* CAR_CURRENT_MAXSPEED_LEVEL = "Car_Current_MaxSpeed_Level";
    static constexpr const char* CAR_CURRENT_ACCELE_LEVEL = "Car_Current_Accele_Level";
    static constexpr const char* CURRENT_SELECTED_PAINT = "Current_Selected_Paint";
    static constexpr int LEVEL_COUNT = 6;

    // Reads the car's saved state. Levels outside 0..5 and a paint place outside the list, which only a
    // damaged profile holds, read as the nearest level and the first paint.
    CarInfo(int id, int gid, int nameStringId, int classType, std::string alias, int shopInfoId, int tryId);

    // Model name "V01".."V16": the car's 3D template under "Prefab/Vehicles/".
    const std::string& Alias() const { return mAlias; }
    bool IsLocked() const { return bIsLocked; }
    // The car's name in the current language.
    std::string CarName() const;
    int NameStringId() const { return mNameStringId; }
    ClassInfo* ClassType() const;
    int ClassTypeId() const { return mClassType; }
    // The purchase row; its request is renamed for this car on every read ("Unlock <car>").
    ShopInfo* BuyShopInfo();
    // The test-drive row; nothing buys it.
    ShopInfo* TryShopInfo() const;

    // The car's six performance levels, 0..5 (empty only for a car missing from the level table).
    std::span<UpgradeInfo> UpgradeInfos() const;
    int CurrentMaxSpeedLevel() const { return mCurrentMaxSpeedLevel; }
    int CurrentAcceleLevel() const { return mCurrentAcceleLevel; }
    // Top speed at the current level, km/h (what the race takes).
    int CurrentMaxSpeed() const;
    // Acceleration number at the current level (what the garage shows).
    int CurrentAccele() const;
    // Seconds from 0 to 100 km/h at the current level (what the race takes).
    float CurrentRealAccele() const;
    int BaseMaxSpeed() const;
    int MaxMaxSpeed() const;
    float BaseAccele() const;
    float MaxAccele() const;
    float BaseRealAccele() const;
    float MaxRealAccele() const;

    // The car's seven paints in order.
    std::span<PaintInfo> PaintArray() const;
    int GetCurrentSelectedPaintIndex() const { return mCurrentSelectedPaint; }
    PaintInfo* GetCurrentSelectedPaint() const;
    // Selects and stores the paint at `paintIndex`, or the first paint for a place outside the list; answers
    // the paint now selected. Ownership is not tested.
    PaintInfo* ChangePaint(int paintIndex);

    // Prices in coins of the next combined, top-speed and acceleration step; -1 at the last level.
    int UpgradeCarCurrency() const;
    int UpgradeCarMaxSpeedCurrency() const;
    int UpgradeCarAcceleCurrency() const;

    // Purchases. Each does nothing while a purchase of this car is pending (and the upgrades at the last level).
    // `parent` is the screen over which the buy flow may open its dialog; `delAfterSuccess` runs once after the
    // purchase was applied, and is dropped unheard when `parent` is gone by then.
    void UnlockCar(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);
    // The next level of top speed and acceleration as one purchase (the garage's upgrade button).
    void UpgradeCar(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);
    void UpgradeCarMaxSpeed(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);
    void UpgradeCarAccele(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);

    // Success handlers; `msg` is the message of the request bought. UnlockCarImmediately is also the direct
    // grant of a car (start-up, sign-in reward, prize), with or without a message to toast.
    void UnlockCarImmediately(const std::optional<std::string>& msg);
    void UpgradeImmediately(const std::optional<std::string>& msg);
    void UpgradeMaxSpeedImmediately(const std::optional<std::string>& msg);
    void UpgradeAcceleImmediately(const std::optional<std::string>& msg);
    // The purchase failed or was cancelled: forget the pending callback; nothing else changes.
    void UnlockFail(engine::GameObject* obj);

    bool IsPurchasePending() const { return delUpdateUI.IsSet(); }
    // Drops the pending callback without calling it (a screen that goes away may call this).
    void CancelPurchase() { delUpdateUI.Clear(); }

private:
    const UpgradeInfo* Row(int level) const;
    // Price of the next step's request, or -1 past the last level.
    int StepPrice(int level, bool combined, bool maxSpeed) const;
    // Starts a purchase of `request` with `onSuccess`, unless one is pending.
    template <class OnSuccess>
    void StartPurchase(const std::shared_ptr<BuyInfo>& request, services::AbstractController* parent,
                       services::ClickDelegate delAfterSuccess, OnSuccess onSuccess);

    int mNameStringId;
    int mClassType;
    int mShopInfoId;
    int mTryId;
    int mCurrentMaxSpeedLevel;
    int mCurrentAcceleLevel;
    int mCurrentSelectedPaint;
    std::string mAlias;
    bool bIsLocked;
    ShopInfo* mShopInfo = nullptr;
    content::PendingCallback delUpdateUI;
};
