/*
 * Holds the seven sign-in rewards and pays them out. The kind of a row decides its icon, its text
 * and the way Obtain pays it, while ScaledAmount multiplies the base amount by the wealth tier's
 * multiple. Nothing scaled is stored in the row, so payment and text follow the tier in force when
 * they are asked for.
 */
#include "catalogue/DailyInfo.h"

#include <vector>

#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/DailyInfoData.h"
#include "catalogue/StoreUI.h"
#include "catalogue/TypeInfoData.h"
#include "catalogue/WealthLevelData.h"
#include "catalogue/WealthManager.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"

namespace {
constexpr int TEXT_COIN_AMOUNT = 450;  // "Coin {0}"
constexpr int TEXT_N2O_AMOUNT = 454;   // "{0} Super N2O"

void Build(std::vector<DailyInfo>& rows) {
    struct Day {
        const char* icon;
        int kind;
        int amount;
    };
    // The array order is the day order. Amounts are base values before scaling: row 0 pays 1000
    // coins, row 5 pays 6 super N2O and row 6 pays 20000 coins.
    const Day days[DailyInfoData::_ID_MAX] = {
        {"IconCoin", TypeInfoData::T_COIN, 1000},  {"IconN2O", TypeInfoData::T_N2O, 2},
        {"IconCoin", TypeInfoData::T_COIN, 4000},  {"IconN2O", TypeInfoData::T_N2O, 4},
        {"IconCoin", TypeInfoData::T_COIN, 8000},  {"IconN2O", TypeInfoData::T_N2O, 6},
        {"IconCoin", TypeInfoData::T_COIN, 20000},
    };
    rows.reserve(DailyInfoData::_ID_MAX);
    for (int id = 0; id < DailyInfoData::_ID_MAX; ++id) {
        rows.emplace_back(id, content::gid::DAILY + id, days[id].icon, days[id].kind, days[id].amount);
    }
}

content::LazyTable<DailyInfo>& Table() {
    static content::LazyTable<DailyInfo> table(&Build);
    return table;
}
}  // namespace

std::span<DailyInfo> DailyInfoData::datas() {
    return Table().Rows();
}

DailyInfo::DailyInfo(int id, int gid, const std::string&, int goodType, int goodIdOrCount)
    : ContentRecord(id, gid), mGoodType(TypeInfoData::GetById(goodType)), mGoodIdOrCount(goodIdOrCount) {}

int DailyInfo::KindNumber() const {
    // A kind that did not resolve becomes -1, so the switches below can run without testing the
    // pointer.
    return mGoodType ? mGoodType->Id() : -1;
}

std::string DailyInfo::AwardImg() const {
    switch (KindNumber()) {
        case TypeInfoData::T_COIN:
            return "IconCoin";
        case TypeInfoData::T_N2O:
            return "IconN2O";
        default:
            return "";
    }
}

int DailyInfo::ScaledAmount() const {
    // A saved tier outside the table counts as tier 0, which keeps the index on the next line
    // within the rows.
    const int tier = content::IndexOr(WealthManager::GetWealthLevel(), WealthLevelData::_ID_MAX, 0);
    const float multiple = WealthLevelData::datas()[static_cast<std::size_t>(tier)].multiples;
    // The fraction is cut, not rounded: with a multiple of 1.25, 1000 coins become 1250 but 2
    // super N2O stay 2.
    return static_cast<int>(static_cast<float>(mGoodIdOrCount) * multiple);
}

std::string DailyInfo::AwardHint() const {
    switch (KindNumber()) {
        case TypeInfoData::T_COIN:
            return Format(content::Text(TEXT_COIN_AMOUNT), ScaledAmount());
        case TypeInfoData::T_N2O:
            return Format(content::Text(TEXT_N2O_AMOUNT), ScaledAmount());
        default:
            return "";
    }
}

// Each call pays again, since nothing here records that the day was taken; the caller must call it
// once per sign-in.
float DailyInfo::Obtain() {
    const int amount = ScaledAmount();
    switch (KindNumber()) {
        case TypeInfoData::T_N2O:
            GameSettings::AddCountN2O(amount);
            break;
        case TypeInfoData::T_CAR:
            // A car reward grants the car itself; the amount is its id, never scaled.
            if (CarInfo* car = CarInfoManager::GetCarInfoById(mGoodIdOrCount)) car->UnlockCarImmediately(std::nullopt);
            break;
        case TypeInfoData::T_COIN:
            GameSettings::AddCountCoin(amount);
            break;
        default:
            break;
    }
    // A car reward has no text in AwardHint, so Toast then receives an empty string. The value
    // Toast returns is passed on as the display time.
    return content::Toast(AwardHint());
}
