/*
 * Checks how a player's wealth score is built from coins, nitro and owned goods, stored, and
 * turned into one of ten tiers. UpdateWealth computes the score from the profile, SetWealth saves
 * it, and the level lookups read it. A new profile therefore stays at score 0 and tier 0 until the
 * first update.
 */
#include "catalogue/WealthManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "GarageFixture.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/WealthLevelData.h"
#include "engine/store/Prefs.h"
#include "profile/text/i18n.h"

namespace {

using engine::Prefs;

using Wealth = GarageFixture;

TEST_F(Wealth, TiersBeginAtTheirLowestScore) {
    // Most tiers are probed at their lowest score and just below the next one: 29999 is tier 0 and
    // 30000 is tier 1. Negative scores stay in tier 0, and the largest int stays in tier 9.
    const struct {
        int score, tier;
    } cases[] = {{-1, 0},      {0, 0},       {29999, 0},   {30000, 1},   {99999, 1},   {100000, 2},
                 {300000, 3},  {499999, 3},  {500000, 4},  {1000000, 5}, {1500000, 6}, {2999999, 6},
                 {3000000, 7}, {4999999, 7}, {5000000, 8}, {6999999, 8}, {7000000, 9}, {INT_MAX, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(WealthManager::GetWealthLevelByWealth(c.score), c.tier) << c.score;
        EXPECT_EQ(WealthManager::GetWealthLevel(c.score).id, c.tier);
    }
    EXPECT_FLOAT_EQ(WealthLevelData::datas()[9].multiples, 7.f);
    EXPECT_EQ(WealthLevelData::datas()[7].GID, 51008);
}

TEST_F(Wealth, GoodsAreWorthTheirTableValue) {
    // Rows without a value and the invalid row -1 are worth 0, as is an unknown global id.
    const struct {
        int row, worth;
    } cases[] = {{0, 1}, {3, 2000}, {52, 500000}, {10, 250000}, {21, 1000000}, {5, 0}, {22, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(WealthManager::GetGoodWealthByGoodID(c.row), c.worth) << c.row;
    EXPECT_EQ(WealthManager::GetGoodWealthByGID(40012), 250000);
    EXPECT_EQ(WealthManager::GetGoodWealthByGID(40011), 280000);
    EXPECT_EQ(WealthManager::GetGoodWealthByGID(12345), 0);
}

TEST_F(Wealth, AFreshProfileIsACivilianUntilTheFirstUpdate) {
    EXPECT_EQ(WealthManager::Wealth(), 0);
    EXPECT_EQ(WealthManager::GetWealthLevel(), 0);
    EXPECT_EQ(WealthManager::GetCurrentWealth().GetWealthName(), i18n::GetString(564));
    EXPECT_FLOAT_EQ(WealthManager::GetCurrentWealth().multiples, 1.f);
}

TEST_F(Wealth, TheScoreIsStoredAtOnceAndThenReadFromTheCache) {
    WealthManager::SetWealth(123456);
    EXPECT_EQ(Prefs::GetInt("key_total_wealth"), 123456);
    Prefs::SetInt("key_total_wealth", 9);  // behind the manager's back
    EXPECT_EQ(WealthManager::Wealth(), 123456);
}

TEST_F(Wealth, CountsCoinsNitroAndTheCarsOwnedBeyondTheFirst) {
    LoadProfile();
    // A player with only car 0 and the free paints.
    content::ResetForTests();
    for (int id = 0; id < 16; ++id) Prefs::SetInt("Car_Locked" + std::to_string(id), id == 0 ? 1 : 0);
    // Every seventh paint, starting at 0, is marked as unlocked.
    for (int id = 0; id < 112; ++id) Prefs::SetInt("PaintUnlocked" + std::to_string(id), id % 7 == 0 ? 1 : 0);
    GameSettings::SetCountCoin(10000);
    GameSettings::SetCountN2O(5);
    WealthManager::UpdateWealth();
    // 10000 coins plus 5 nitro at 2000 each make 20000. Car 0 and the free paints add nothing.
    EXPECT_EQ(WealthManager::Wealth(), 20000);
    EXPECT_EQ(WealthManager::GetWealthLevel(), 0);
}

TEST_F(Wealth, AHugeBalanceSaturatesInsteadOfWrappingToPoverty) {
    LoadProfile();
    // The balance is only 10 below the largest int, so whatever else the profile is worth has to
    // stop at that limit. A wrapped sum would be negative and land in tier 0.
    GameSettings::SetCountCoin(INT_MAX - 10);
    WealthManager::UpdateWealth();
    EXPECT_EQ(WealthManager::Wealth(), INT_MAX);
    EXPECT_EQ(WealthManager::GetWealthLevel(), 9);
}

}  // namespace
