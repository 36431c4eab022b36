/*
 * Computes, stores and grades one number, the wealth score. UpdateWealth sums the worths and hands
 * the total to SetWealth; Wealth reads it back, and the tier functions map a score to a row of
 * WealthLevelData. Changed balances do not show in the saved score or its tier until UpdateWealth
 * runs again.
 */
#include "catalogue/WealthManager.h"

#include <cstdint>
#include <optional>

#include "catalogue/CarInfoManager.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/WealthInfoData.h"
#include "catalogue/WealthLevelData.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"

namespace {
// Empty means not loaded yet, which a score of 0 could not express.
struct State {
    std::optional<int> wealth;
};
content::LazyState<State>& Manager() {
    static content::LazyState<State> state;
    return state;
}
}  // namespace

int WealthManager::Wealth() {
    State& s = Manager().Get();
    if (!s.wealth) s.wealth = engine::Prefs::GetInt(KEY_WEALTH, 0);
    return *s.wealth;
}

void WealthManager::SetWealth(int value) {
    Manager().Get().wealth = value;
    engine::Prefs::SetInt(KEY_WEALTH, value);
}

void WealthManager::UpdateWealth() {
    // Widened before multiplying: 2,000,000 super N2O at 2000 each make 4,000,000,000, too much
    // for a 32-bit int.
    const std::int64_t coins =
        std::int64_t{GameSettings::CountCoin()} * GetGoodWealthByGoodID(ShopInfoData::GOOD_COIN_1);
    const std::int64_t n2o = std::int64_t{GameSettings::CountN2O()} * GetGoodWealthByGoodID(ShopInfoData::GOOD_N2O_1);
    int score = content::SaturatingAdd(coins, n2o);
    score = content::SaturatingAdd(score, CarInfoManager::GetUnlockCarsWealth());
    score = content::SaturatingAdd(score, PaintInfoManager::GetUnlockedPaintsWealth());
    SetWealth(score);
}

int WealthManager::GetWealthLevelByWealth(int wealth) {
    const auto tiers = WealthLevelData::datas();
    // Highest tier first: 120000 fails the 300000 of index 3 and stops at index 2, which begins at
    // 100000.
    for (int i = static_cast<int>(tiers.size()) - 1; i >= 0; --i) {
        if (tiers[static_cast<std::size_t>(i)].wealthBegin <= wealth) return i;
    }
    // Reached only by a negative score, since tier 0 begins at 0.
    return 0;
}

int WealthManager::GetWealthLevel() {
    return GetWealthLevelByWealth(Wealth());
}

const WealthLevel& WealthManager::GetWealthLevel(int wealth) {
    return WealthLevelData::datas()[static_cast<std::size_t>(GetWealthLevelByWealth(wealth))];
}

const WealthLevel& WealthManager::GetCurrentWealth() {
    const int tier = content::IndexOr(GetWealthLevel(), WealthLevelData::_ID_MAX, 0);
    return WealthLevelData::datas()[static_cast<std::size_t>(tier)];
}

int WealthManager::GetGoodWealthByGoodID(int goodID) {
    const auto rows = WealthInfoData::datas();
    // Runs from the end, so the last row would win if an id occurred twice.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->goodID == goodID) return it->wealth;
    }
    return 0;
}

// GIDs need their own search: shop row 10 has 40012, while 40011 belongs to row 11.
int WealthManager::GetGoodWealthByGID(int gid) {
    const auto rows = WealthInfoData::datas();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->GID == gid) return it->wealth;
    }
    return 0;
}
