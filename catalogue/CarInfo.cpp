/*
 * Holds one car's saved progress in memory, derives its performance and prices from the upgrade
 * table, and runs its purchases. The constructor loads levels, paint and ownership from Prefs;
 * from then on the fields are the working copy, and every change to them is written back at once.
 * A purchase goes from one of the four public starters through StartPurchase into
 * BuyInfoModel::Buy, and ends in a success handler or in UnlockFail. delUpdateUI ties both ends
 * together: while it is set, the starters refuse another purchase of this car.
 */
#include "catalogue/CarInfo.h"

#include <algorithm>

#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfoData.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueEvents.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ClassInfoData.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/PaintInfoData.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/UpgradeInfoData.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "profile/Format.h"

namespace {
// Brings a saved level back into 0..5 so that it can serve as a row index: a stored 9 reads as 5,
// a stored -2 as 0, and a missing key as 0. The corrected value is not written back here.
int ReadLevel(const char* keyText, int id) {
    const int stored = engine::Prefs::GetInt(content::Key(keyText, id), 0);
    return std::clamp(stored, 0, CarInfo::LEVEL_COUNT - 1);
}
}  // namespace

// The flag under CAR_LOCKED has the opposite sense to its name: 0 or no entry means locked, and
// UnlockCarImmediately stores 1. Prefs must already hold the player's values when a car is built,
// because they are read only here.
CarInfo::CarInfo(int id, int gid, int nameStringId, int classType, std::string alias, int shopInfoId, int tryId)
    : ContentRecord(id, gid),
      mNameStringId(nameStringId),
      mClassType(classType),
      mShopInfoId(shopInfoId),
      mTryId(tryId),
      mCurrentMaxSpeedLevel(ReadLevel(CAR_CURRENT_MAXSPEED_LEVEL, id)),
      mCurrentAcceleLevel(ReadLevel(CAR_CURRENT_ACCELE_LEVEL, id)),
      mCurrentSelectedPaint(content::IndexOr(engine::Prefs::GetInt(content::Key(CURRENT_SELECTED_PAINT, id), 0),
                                             PaintInfoData::PAINTS_PER_CAR, 0)),
      mAlias(std::move(alias)),
      bIsLocked(engine::Prefs::GetInt(content::Key(CAR_LOCKED, id), 0) == 0) {}

std::string CarInfo::CarName() const {
    return content::Text(mNameStringId);
}

ClassInfo* CarInfo::ClassType() const {
    return ClassInfoData::GetById(mClassType);
}

// The row is looked up once and kept, while a failed lookup is tried again on the next call. The
// texts are rebuilt each time so that they follow the current language, so code that shows or
// sells the request should get it through here.
ShopInfo* CarInfo::BuyShopInfo() {
    if (mShopInfo == nullptr) mShopInfo = ShopInfoData::GetById(mShopInfoId);
    if (mShopInfo == nullptr) return nullptr;
    const std::string name = CarName();
    const auto& request = mShopInfo->BuyInfo();
    request->SetName(Format(content::Text(mShopInfo->GoodNameId()), name));
    request->SetDesc(Format(content::Text(mShopInfo->HintId()), name));
    return mShopInfo;
}

ShopInfo* CarInfo::TryShopInfo() const {
    return ShopInfoData::GetById(mTryId);
}

// A group is recognised by its first row alone, so all rows of one group must belong to the same
// car. Empty groups are skipped first because front() on an empty span is undefined.
std::span<UpgradeInfo> CarInfo::UpgradeInfos() const {
    for (int i = 0; i < UpgradeInfoData::INNER_COUNT; ++i) {
        std::span<UpgradeInfo> inner = UpgradeInfoData::Inner(i);
        if (!inner.empty() && inner.front().CarId() == Id()) return inner;
    }
    return {};
}

// Callers may pass a level outside the table and get null. The Max getters rely on this: with six
// rows they read level 5, and with none size() - 1 is -1, so they answer 0.
const UpgradeInfo* CarInfo::Row(int level) const {
    std::span<UpgradeInfo> rows = UpgradeInfos();
    if (level < 0 || static_cast<std::size_t>(level) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(level)];
}

int CarInfo::CurrentMaxSpeed() const {
    const UpgradeInfo* row = Row(mCurrentMaxSpeedLevel);
    return row ? row->MaxSpeed() : 0;
}

int CarInfo::CurrentAccele() const {
    const UpgradeInfo* row = Row(mCurrentAcceleLevel);
    return row ? row->Accele() : 0;
}

float CarInfo::CurrentRealAccele() const {
    const UpgradeInfo* row = Row(mCurrentAcceleLevel);
    return row ? row->RealAccele() : 0.f;
}

int CarInfo::BaseMaxSpeed() const {
    const UpgradeInfo* row = Row(0);
    return row ? row->MaxSpeed() : 0;
}

int CarInfo::MaxMaxSpeed() const {
    const UpgradeInfo* row = Row(static_cast<int>(UpgradeInfos().size()) - 1);
    return row ? row->MaxSpeed() : 0;
}

float CarInfo::BaseAccele() const {
    const UpgradeInfo* row = Row(0);
    return row ? static_cast<float>(row->Accele()) : 0.f;
}

float CarInfo::MaxAccele() const {
    const UpgradeInfo* row = Row(static_cast<int>(UpgradeInfos().size()) - 1);
    return row ? static_cast<float>(row->Accele()) : 0.f;
}

float CarInfo::BaseRealAccele() const {
    const UpgradeInfo* row = Row(0);
    return row ? row->RealAccele() : 0.f;
}

float CarInfo::MaxRealAccele() const {
    const UpgradeInfo* row = Row(static_cast<int>(UpgradeInfos().size()) - 1);
    return row ? row->RealAccele() : 0.f;
}

std::span<PaintInfo> CarInfo::PaintArray() const {
    return PaintInfoManager::GetPaintList(Id());
}

PaintInfo* CarInfo::GetCurrentSelectedPaint() const {
    std::span<PaintInfo> paints = PaintArray();
    if (paints.empty()) return nullptr;
    // The constructor checked the place against the constant PAINTS_PER_CAR; this checks it
    // against the real list, which is what the indexing below depends on.
    const int index = content::IndexOr(mCurrentSelectedPaint, static_cast<int>(paints.size()), 0);
    return &paints[static_cast<std::size_t>(index)];
}

PaintInfo* CarInfo::ChangePaint(int paintIndex) {
    std::span<PaintInfo> paints = PaintArray();
    // The place is corrected before it is stored, so asking for place 9 of seven paints selects
    // and saves 0. A car without paints still saves 0 but answers null.
    mCurrentSelectedPaint = content::IndexOr(paintIndex, static_cast<int>(paints.size()), 0);
    engine::Prefs::SetInt(content::Key(CURRENT_SELECTED_PAINT, Id()), mCurrentSelectedPaint);
    if (paints.empty()) return nullptr;
    return &paints[static_cast<std::size_t>(mCurrentSelectedPaint)];
}

// With six rows last is 5: level 4 is priced from row 5, and level 5 has no next row and gives -1.
// An empty table makes last -1, which also ends in -1. When combined is true, maxSpeed is not
// looked at.
int CarInfo::StepPrice(int level, bool combined, bool maxSpeed) const {
    const int last = static_cast<int>(UpgradeInfos().size()) - 1;
    if (level >= last) return -1;
    // Row hands out a const pointer, but the rows come from a span of mutable UpgradeInfo, so
    // casting the const away is well defined.
    UpgradeInfo* next = const_cast<UpgradeInfo*>(Row(level + 1));
    if (next == nullptr) return -1;
    if (combined) return next->UpgradeBuyInfo()->Currency();
    const ShopInfo* row = maxSpeed ? next->MaxSpeedShopInfo() : next->AcceleShopInfo();
    return row ? row->BuyInfo()->Currency() : -1;
}

int CarInfo::UpgradeCarCurrency() const {
    return StepPrice(mCurrentMaxSpeedLevel, true, true);
}

int CarInfo::UpgradeCarMaxSpeedCurrency() const {
    return StepPrice(mCurrentMaxSpeedLevel, false, true);
}

int CarInfo::UpgradeCarAcceleCurrency() const {
    return StepPrice(mCurrentAcceleLevel, false, false);
}

template <class OnSuccess>
void CarInfo::StartPurchase(const std::shared_ptr<BuyInfo>& request, services::AbstractController* parent,
                            services::ClickDelegate delAfterSuccess, OnSuccess onSuccess) {
    // Tested before delUpdateUI is set, so a missing request leaves nothing pending that would
    // block the car's later purchases.
    if (!request) return;
    // Must come before Buy, which can run the success or failure callback before it returns. Set
    // afterwards, the screen's callback would miss its purchase and stay pending, blocking the
    // next one.
    delUpdateUI.Set(parent, std::move(delAfterSuccess));
    // The record is reached by id again when the answer comes, never through a pointer kept in the flow.
    const int id = Id();
    BuyInfoModel::Buy(
        request, parent,
        [id, onSuccess](const std::optional<std::string>& msg) {
            if (CarInfo* car = CarInfoManager::GetCarInfoById(id)) (car->*onSuccess)(msg);
        },
        [id](engine::GameObject* obj) {
            if (CarInfo* car = CarInfoManager::GetCarInfoById(id)) car->UnlockFail(obj);
        },
        false);
}

void CarInfo::UnlockCar(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    if (delUpdateUI.IsSet()) return;
    ShopInfo* row = BuyShopInfo();
    if (row == nullptr) return;
    StartPurchase(row->BuyInfo(), parent, std::move(delAfterSuccess), &CarInfo::UnlockCarImmediately);
}

void CarInfo::UpgradeCar(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    const int last = static_cast<int>(UpgradeInfos().size()) - 1;
    // The combined step is chosen by the top-speed level, the same level UpgradeCarCurrency
    // prices, so the price shown and the request bought come from the same row.
    if (mCurrentMaxSpeedLevel >= last || delUpdateUI.IsSet()) return;
    UpgradeInfo* next = const_cast<UpgradeInfo*>(Row(mCurrentMaxSpeedLevel + 1));
    if (next == nullptr) return;
    StartPurchase(next->UpgradeBuyInfo(), parent, std::move(delAfterSuccess), &CarInfo::UpgradeImmediately);
}

void CarInfo::UpgradeCarMaxSpeed(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    const int last = static_cast<int>(UpgradeInfos().size()) - 1;
    if (mCurrentMaxSpeedLevel >= last || delUpdateUI.IsSet()) return;
    const UpgradeInfo* next = Row(mCurrentMaxSpeedLevel + 1);
    const ShopInfo* row = next ? next->MaxSpeedShopInfo() : nullptr;
    if (row == nullptr) return;
    StartPurchase(row->BuyInfo(), parent, std::move(delAfterSuccess), &CarInfo::UpgradeMaxSpeedImmediately);
}

void CarInfo::UpgradeCarAccele(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    const int last = static_cast<int>(UpgradeInfos().size()) - 1;
    // Gated by the acceleration level alone, so the two single upgrades advance independently and
    // the two levels can differ.
    if (mCurrentAcceleLevel >= last || delUpdateUI.IsSet()) return;
    const UpgradeInfo* next = Row(mCurrentAcceleLevel + 1);
    const ShopInfo* row = next ? next->AcceleShopInfo() : nullptr;
    if (row == nullptr) return;
    StartPurchase(row->BuyInfo(), parent, std::move(delAfterSuccess), &CarInfo::UpgradeAcceleImmediately);
}

void CarInfo::UnlockCarImmediately(const std::optional<std::string>& msg) {
    if (msg) content::Toast(*msg);
    // Ownership is changed and saved before the callback fires, so a screen that redraws in it
    // already sees the car as owned.
    bIsLocked = false;
    engine::Prefs::SetInt(content::Key(CAR_LOCKED, Id()), 1);
    delUpdateUI.Fire();
}

void CarInfo::UpgradeImmediately(const std::optional<std::string>& msg) {
    engine::Log("Upgrade Success!");
    content::Toast(msg.value_or(""));
    content::CheckFirstCarUpView();
    const int last = LEVEL_COUNT - 1;
    // Each level is capped on its own because single upgrades can leave them uneven: top speed 3
    // with acceleration 5 becomes 4 and 5.
    mCurrentMaxSpeedLevel = std::min(mCurrentMaxSpeedLevel + 1, last);
    engine::Prefs::SetInt(content::Key(CAR_CURRENT_MAXSPEED_LEVEL, Id()), mCurrentMaxSpeedLevel);
    mCurrentAcceleLevel = std::min(mCurrentAcceleLevel + 1, last);
    engine::Prefs::SetInt(content::Key(CAR_CURRENT_ACCELE_LEVEL, Id()), mCurrentAcceleLevel);
    delUpdateUI.Fire();
}

void CarInfo::UpgradeMaxSpeedImmediately(const std::optional<std::string>&) {
    mCurrentMaxSpeedLevel = std::min(mCurrentMaxSpeedLevel + 1, LEVEL_COUNT - 1);
    engine::Prefs::SetInt(content::Key(CAR_CURRENT_MAXSPEED_LEVEL, Id()), mCurrentMaxSpeedLevel);
    delUpdateUI.Fire();
}

void CarInfo::UpgradeAcceleImmediately(const std::optional<std::string>&) {
    mCurrentAcceleLevel = std::min(mCurrentAcceleLevel + 1, LEVEL_COUNT - 1);
    engine::Prefs::SetInt(content::Key(CAR_CURRENT_ACCELE_LEVEL, Id()), mCurrentAcceleLevel);
    delUpdateUI.Fire();
}

// Shared by all four purchases. It clears instead of firing, so the screen's success callback does
// not run and the car can be bought or upgraded again.
void CarInfo::UnlockFail(engine::GameObject*) {
    delUpdateUI.Clear();
}
