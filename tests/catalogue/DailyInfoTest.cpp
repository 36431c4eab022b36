/*
 * Checks what a daily sign-in reward pays out, which toast it shows and which icon it carries. A
 * saved wealth score selects a tier, the tier gives a multiple, and Obtain() applies it to the
 * day's base amount, adds the result to the coins or N2O and returns how long the toast shows. The
 * profile is loaded before each test, so the tests start from the wealth of a new install unless
 * they set a tier.
 */
#include "catalogue/DailyInfo.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/DailyInfoData.h"
#include "catalogue/TypeInfoData.h"
#include "catalogue/WealthManager.h"

namespace {

class SignIn : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        LoadProfile();
    }
    // Puts the saved score at the lowest of a tier.
    void AtTier(int tier) {
        // The lowest score of each tier, indexed by tier, so the cases also check that a tier
        // includes its lower bound.
        const int begins[] = {0, 30000, 100000, 300000, 500000, 1000000, 1500000, 3000000, 5000000, 7000000};
        WealthManager::SetWealth(begins[tier]);
    }
    // Days count from 1 while rows count from 0.
    DailyInfo& Day(int day) { return DailyInfoData::datas()[static_cast<std::size_t>(day - 1)]; }
};

TEST_F(SignIn, EachDayPaysItsBaseAmountTimesTheTierMultiple) {
    struct Case {
        int day, tier, coins, n2o;
        const char* toast;
    };
    // Day 1 has a base of 1000 coins, so tier 1 at 1.5 gives 1500 and tier 7 at 4.5 gives 4500.
    // Day 2 has a base of 2 N2O, so tier 3 at 2.5 gives 5.
    const Case cases[] = {
        {1, 0, 1000, 0, "Coin 1000"},   {1, 1, 1500, 0, "Coin 1500"},   {1, 7, 4500, 0, "Coin 4500"},
        {1, 9, 7000, 0, "Coin 7000"},   {2, 0, 0, 2, "2 Super N2O"},    {2, 1, 0, 3, "3 Super N2O"},
        {2, 3, 0, 5, "5 Super N2O"},    {2, 9, 0, 14, "14 Super N2O"},  {3, 3, 10000, 0, "Coin 10000"},
        {4, 7, 0, 18, "18 Super N2O"},  {5, 1, 12000, 0, "Coin 12000"}, {6, 3, 0, 15, "15 Super N2O"},
        {7, 0, 20000, 0, "Coin 20000"}, {7, 3, 50000, 0, "Coin 50000"}, {7, 9, 140000, 0, "Coin 140000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + " tier " + std::to_string(c.tier));
        AtTier(c.tier);
        // Both balances start at zero, so what they hold afterwards is exactly the payout, and the
        // kind not paid must stay at 0.
        GameSettings::SetCountCoin(0);
        GameSettings::SetCountN2O(0);
        screens->toasts.clear();
        EXPECT_EQ(Day(c.day).Obtain(), screens->toastSeconds);
        EXPECT_EQ(GameSettings::CountCoin(), c.coins);
        EXPECT_EQ(GameSettings::CountN2O(), c.n2o);
        EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
    }
}

TEST_F(SignIn, ObtainAnswersHowLongItsToastShows) {
    screens->toastSeconds = 2.5f;
    EXPECT_FLOAT_EQ(Day(3).Obtain(), 2.5f);
}

TEST_F(SignIn, AFreshInstallSignsInAtTheTierItsStartingGoodsGive) {
    // The new install's score of 4600000 lies between 3000000 and 5000000, which is tier 7, so day
    // 1 pays 1000 * 4.5 = 4500.
    EXPECT_EQ(WealthManager::GetWealthLevel(), 7);
    GameSettings::SetCountCoin(0);
    Day(1).Obtain();
    EXPECT_EQ(GameSettings::CountCoin(), 4500);
}

TEST_F(SignIn, IconsFollowTheKind) {
    EXPECT_EQ(Day(3).AwardImg(), "IconCoin");
    EXPECT_EQ(Day(4).AwardImg(), "IconN2O");
    EXPECT_EQ(Day(4).AwardType()->Id(), TypeInfoData::T_N2O);
    EXPECT_EQ(Day(7).AwardCountOrId(), 20000);
    EXPECT_EQ(Day(7).GID(), 60007);
}

TEST_F(SignIn, OtherKindsPayNothingButACarRewardGrantsTheCar) {
    // Built by hand, outside the seven-day table. A paint reward pays nothing, yet still shows an
    // empty toast and returns its duration.
    DailyInfo paint(9, 60010, "", TypeInfoData::T_PNT, 3);
    GameSettings::SetCountCoin(0);
    EXPECT_EQ(paint.AwardImg(), "");
    EXPECT_FLOAT_EQ(paint.Obtain(), screens->toastSeconds);
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    EXPECT_EQ(Toasts(), std::vector<std::string>{""});
    // For a car reward the last argument is a car id, not an amount. Car 13 is used because a new
    // install does not own it.
    DailyInfo car(8, 60009, "", TypeInfoData::T_CAR, 13);
    ASSERT_TRUE(CarInfoManager::GetCarInfoById(13)->IsLocked());
    car.Obtain();
    EXPECT_FALSE(CarInfoManager::GetCarInfoById(13)->IsLocked());
}

}  // namespace
