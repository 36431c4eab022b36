/*
 * Exercises a single car's record: its saved state, table data, performance, paint, upgrades and
 * purchase. Saved state lives in preferences under keys that end in the car's id, and damaged
 * values are brought into range when read. Upgrades and purchases spend the shared coin balance,
 * then raise levels or ownership, show a toast where one is due and call the caller back. A
 * purchase short of coins stays pending on its dialog until it is cancelled or the car is granted
 * another way.
 */
#include "catalogue/CarInfo.h"

#include <gtest/gtest.h>

#include <array>

#include "GarageFixture.h"
#include "catalogue/CarInfoData.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ClassInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/UpgradeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "profile/text/i18n.h"

namespace {

using engine::Prefs;

// Gives tests direct access to the shared car table and counts how often the code under test calls
// back.
class CarRecord : public GarageFixture {
protected:
    // Returns the live record by reference and without a bounds check, so the id must lie within
    // the table.
    CarInfo& Car(int id) { return CarInfoData::datas()[static_cast<std::size_t>(id)]; }
    int callbacks = 0;
    // The delegate captures the fixture, so it must not be called after the test has ended.
    services::ClickDelegate Counting() {
        return [this](engine::GameObject*) { ++callbacks; };
    }
};

// No profile is loaded here, so even car 0, which start-up grants, still reads as locked.
TEST_F(CarRecord, AFreshProfileOwnsNoCarUntilStartUp) {
    for (CarInfo& car : CarInfoData::datas()) {
        EXPECT_TRUE(car.IsLocked()) << car.Id();
        EXPECT_EQ(car.CurrentMaxSpeedLevel(), 0);
        EXPECT_EQ(car.CurrentAcceleLevel(), 0);
        EXPECT_EQ(car.GetCurrentSelectedPaintIndex(), 0);
    }
}

// Levels and paint are repaired differently. A level is held to the nearest bound, so 9 becomes 5
// and -3 becomes 0, while a paint outside 0 to 6 goes back to the first one, so 12 becomes 0 and
// not 6.
TEST_F(CarRecord, ReadsItsSavedStateAndKeepsDamagedValuesInRange) {
    struct Case {
        int locked, speedLevel, accelLevel, paint;
        bool owned;
        int expectSpeedLevel, expectAccelLevel, expectPaint;
    };
    const Case cases[] = {
        {1, 3, 2, 4, true, 3, 2, 4},
        {-1, 0, 0, 0, true, 0, 0, 0},  // any value but 0 means owned
        {5, 5, 5, 6, true, 5, 5, 6},
        {0, 9, -3, 12, false, 5, 0, 0},  // a damaged profile: levels held to 0..5, paint back to the first
        {0, 0, 0, -1, false, 0, 0, 0},
    };
    for (int id = 0; id < static_cast<int>(std::size(cases)); ++id) {
        Prefs::SetInt("Car_Locked" + std::to_string(id), cases[id].locked);
        Prefs::SetInt("Car_Current_MaxSpeed_Level" + std::to_string(id), cases[id].speedLevel);
        Prefs::SetInt("Car_Current_Accele_Level" + std::to_string(id), cases[id].accelLevel);
        Prefs::SetInt("Current_Selected_Paint" + std::to_string(id), cases[id].paint);
    }
    // Reading starts only after all cars are written, so a key that ignored the car's id would
    // show the last row's values for every car.
    for (int id = 0; id < static_cast<int>(std::size(cases)); ++id) {
        SCOPED_TRACE("car " + std::to_string(id));
        EXPECT_EQ(!Car(id).IsLocked(), cases[id].owned);
        EXPECT_EQ(Car(id).CurrentMaxSpeedLevel(), cases[id].expectSpeedLevel);
        EXPECT_EQ(Car(id).CurrentAcceleLevel(), cases[id].expectAccelLevel);
        EXPECT_EQ(Car(id).GetCurrentSelectedPaintIndex(), cases[id].expectPaint);
        ASSERT_NE(Car(id).GetCurrentSelectedPaint(), nullptr);
    }
}

// Ids, GIDs and aliases run in different orders, so none can be computed from another: car 4 has
// GID 30006, car 3 is V06 and car 5 is V04. The shop rows for buying and for trying a car are
// separate as well.
TEST_F(CarRecord, DescribesItselfFromTheTable) {
    EXPECT_EQ(Car(7).GID(), 30011);
    EXPECT_EQ(Car(7).Alias(), "V10");
    EXPECT_EQ(Car(3).Alias(), "V06");
    EXPECT_EQ(Car(4).GID(), 30006);
    EXPECT_EQ(Car(5).Alias(), "V04");
    EXPECT_EQ(Car(0).CarName(), i18n::GetString(393));
    EXPECT_EQ(Car(11).ClassType()->ClassTypeName(), "S");
    EXPECT_EQ(Car(2).ClassType()->ClassTypeName(), "C");
    EXPECT_EQ(Car(9).BuyShopInfo()->Id(), 15);
    EXPECT_EQ(Car(9).TryShopInfo()->Id(), 31);
}

// The real acceleration is 75 divided by the acceleration value, so it falls as the car improves:
// car 15 goes from 75 / 41, about 1.83, to 75 / 60 = 1.25.
TEST_F(CarRecord, AnswersPerformanceAtItsLevels) {
    EXPECT_EQ(Car(0).CurrentMaxSpeed(), 221);
    EXPECT_EQ(Car(0).CurrentAccele(), 19);
    EXPECT_FLOAT_EQ(Car(0).CurrentRealAccele(), 75.0f / 19.0f);
    EXPECT_EQ(Car(15).MaxMaxSpeed(), 443);
    EXPECT_FLOAT_EQ(Car(15).MaxAccele(), 60.f);
    EXPECT_FLOAT_EQ(Car(15).MaxRealAccele(), 1.25f);
    EXPECT_EQ(Car(15).BaseMaxSpeed(), 410);
    EXPECT_FLOAT_EQ(Car(15).BaseRealAccele(), 75.0f / 41.0f);
    EXPECT_EQ(Car(4).UpgradeInfos().front().GID(), 31031) << "car 4 carries the sixth run of GIDs";
}

// Paint ids run on across the cars, seven to each, so car 2 starts at 14 and choice 3 gives 17.
// Choices 7 and -1 lie outside the car's own seven and select its first paint.
TEST_F(CarRecord, ChangingPaintStoresTheChoiceAndFallsBackToTheFirstPaint) {
    const struct { int asked, selected; } cases[] = {{3, 3}, {6, 6}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) {
        PaintInfo* paint = Car(2).ChangePaint(c.asked);
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->Id(), 14 + c.selected) << "asked " << c.asked;
        // The default of -9 is no valid choice, so a key that was never written cannot pass for
        // paint 0.
        EXPECT_EQ(Prefs::GetInt("Current_Selected_Paint2", -9), c.selected);
    }
}

// Cars 5 and 6 are not among the cars granted at start-up, yet their upgrades go through, so
// upgrading does not depend on owning the car. Six speeds go with five prices because the first
// speed is the one before any step.
TEST_F(CarRecord, UpgradePricesAndLevelsStepTogetherToTheTop) {
    // Coins of the five combined steps of each car, and its top speed after each.
    struct CarSteps {
        int car;
        std::array<int, 5> prices;
        std::array<int, 6> speeds;
    };
    const CarSteps table[] = {
        {0, {1000, 1000, 1000, 2000, 2000}, {221, 224, 227, 230, 235, 240}},
        {2, {2000, 2000, 2000, 4000, 4000}, {268, 271, 274, 277, 282, 287}},
        {5, {2000, 2000, 2000, 4000, 4000}, {301, 304, 307, 310, 315, 320}},
        {6, {4000, 4000, 4000, 7000, 7000}, {314, 318, 322, 326, 333, 340}},
        {7, {6000, 6000, 6000, 10000, 10000}, {319, 323, 327, 331, 338, 345}},
        {15, {10000, 10000, 10000, 20000, 20000}, {410, 415, 420, 425, 434, 443}},
    };
    LoadProfile();
    for (const CarSteps& t : table) {
        SCOPED_TRACE("car " + std::to_string(t.car));
        CarInfo& car = Car(t.car);
        for (int level = 0; level < 5; ++level) {
            // Refilled at every step so that the balance never stops an upgrade and each price can
            // be read off one fixed amount.
            GameSettings::SetCountCoin(100000);
            // Read before the upgrade, because afterwards it quotes the next step. For car 0 the
            // fourth step costs 2000 where the third cost 1000.
            EXPECT_EQ(car.UpgradeCarCurrency(), t.prices[static_cast<std::size_t>(level)]);
            EXPECT_EQ(car.CurrentMaxSpeed(), t.speeds[static_cast<std::size_t>(level)]);
            car.UpgradeCar(nullptr, nullptr);
            EXPECT_EQ(GameSettings::CountCoin(), 100000 - t.prices[static_cast<std::size_t>(level)]);
            EXPECT_EQ(car.CurrentMaxSpeedLevel(), level + 1);
            EXPECT_EQ(car.CurrentAcceleLevel(), level + 1);
        }
        EXPECT_EQ(car.CurrentMaxSpeed(), t.speeds[5]);
        // At the top level -1 stands for no further step, so callers must test for it before using
        // the result as a price.
        EXPECT_EQ(car.UpgradeCarCurrency(), -1);
        EXPECT_EQ(car.UpgradeCarMaxSpeedCurrency(), -1);
        EXPECT_EQ(car.UpgradeCarAcceleCurrency(), -1);
        EXPECT_EQ(Prefs::GetInt("Car_Current_MaxSpeed_Level" + std::to_string(t.car)), 5);
        EXPECT_EQ(Prefs::GetInt("Car_Current_Accele_Level" + std::to_string(t.car)), 5);
    }
}

// A combined upgrade raises two values but counts as one purchase: 10000 - (3000 + 1000) = 6000,
// with a single toast and callback. The pending mark is already cleared when the call returns,
// since the balance covered the price.
TEST_F(CarRecord, ACombinedUpgradeSpendsOnceToastsOnceAndCallsBackOnce) {
    LoadProfile();
    GameSettings::SetCountCoin(10000);
    Car(6).UpgradeCar(nullptr, Counting());
    EXPECT_EQ(GameSettings::CountCoin(), 6000) << "3000 for top speed and 1000 for acceleration, taken once";
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], "Succeed in upgrading from level 0 to 1!");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(firstUpgradeEvents, 1);
    EXPECT_EQ(Car(6).CurrentMaxSpeed(), 318);
    EXPECT_EQ(Car(6).CurrentAccele(), 32);
    EXPECT_FALSE(Car(6).IsPurchasePending());
}

TEST_F(CarRecord, AtTheTopLevelAnUpgradeDoesNothing) {
    // The levels are saved before the profile loads, so the car starts at the top with no upgrade
    // bought in this test.
    Prefs::SetInt("Car_Current_MaxSpeed_Level3", 5);
    Prefs::SetInt("Car_Current_Accele_Level3", 5);
    LoadProfile();
    GameSettings::SetCountCoin(50000);
    Car(3).UpgradeCar(nullptr, Counting());
    Car(3).UpgradeCarMaxSpeed(nullptr, Counting());
    Car(3).UpgradeCarAccele(nullptr, Counting());
    EXPECT_EQ(GameSettings::CountCoin(), 50000);
    EXPECT_TRUE(Toasts().empty());
    // The callback stays silent too, so a caller cannot rely on it to learn that there was nothing
    // to upgrade.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(Car(3).IsPurchasePending());
}

// A single upgrade costs only its own share, 500 of the 1000 coins that car 0's combined first
// step takes. It shows no toast but still calls back.
TEST_F(CarRecord, SingleUpgradesRaiseOneValueQuietlyAndStayWithinTheLevels) {
    LoadProfile();
    GameSettings::SetCountCoin(100000);
    Car(0).UpgradeCarAccele(nullptr, Counting());
    EXPECT_EQ(GameSettings::CountCoin(), 100000 - 500);
    EXPECT_EQ(Car(0).CurrentAcceleLevel(), 1);
    EXPECT_EQ(Car(0).CurrentMaxSpeedLevel(), 0);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(callbacks, 1);
    // Eight more calls meet only four remaining steps, so the level stops at 5 and the surplus
    // calls do nothing.
    for (int i = 0; i < 8; ++i) Car(0).UpgradeCarAccele(nullptr, nullptr);
    EXPECT_EQ(Car(0).CurrentAcceleLevel(), 5);
    EXPECT_EQ(Car(0).CurrentAccele(), 24);
}

// The balance equals the price exactly, so the purchase succeeds and leaves 0. The toast and the
// shop row's name are both built from the car's own name.
TEST_F(CarRecord, BuyingACarOwnsItStoresItAndToastsTheCarsMessage) {
    LoadProfile();
    GameSettings::SetCountCoin(29000);
    ASSERT_TRUE(Car(1).IsLocked());
    Car(1).UnlockCar(nullptr, Counting());
    EXPECT_FALSE(Car(1).IsLocked());
    EXPECT_EQ(Prefs::GetInt("Car_Locked1"), 1);
    EXPECT_EQ(GameSettings::CountCoin(), 0);
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0], "Succeed in unlocking " + Car(1).CarName() + "!");
    EXPECT_EQ(Car(1).BuyShopInfo()->BuyInfo()->Name(), "Unlock " + Car(1).CarName());
    EXPECT_EQ(callbacks, 1);
}

// A direct grant asks for no coins and still saves the ownership. Passing no message is what keeps
// the toast away.
TEST_F(CarRecord, AGrantWithoutMessageShowsNoToast) {
    Car(13).UnlockCarImmediately(std::nullopt);
    EXPECT_FALSE(Car(13).IsLocked());
    EXPECT_EQ(Prefs::GetInt("Car_Locked13"), 1);
    EXPECT_TRUE(Toasts().empty());
}

// Once a purchase waits on its dialog, further purchases of that car are ignored until the dialog
// is cancelled. Cancelling clears the pending mark without calling back, so the single callback at
// the end belongs to the third attempt, which leaves 1000000 - 790000 = 210000 coins.
TEST_F(CarRecord, APendingPurchaseRefusesASecondAndACancelEndsIt) {
    LoadProfile();
    GameSettings::SetCountCoin(10);
    Car(13).UnlockCar(nullptr, Counting());  // not enough coins: the purchase waits on the dialog
    ASSERT_TRUE(Car(13).IsPurchasePending());
    ASSERT_EQ(screens->dialogs.size(), 1u);
    // Enough coins now, so only the pending mark can be what refuses the second attempt.
    GameSettings::SetCountCoin(1000000);
    Car(13).UnlockCar(nullptr, Counting());
    EXPECT_TRUE(Car(13).IsLocked()) << "a second purchase of the same car is ignored";
    EXPECT_EQ(GameSettings::CountCoin(), 1000000);
    screens->CancelLastDialog();
    EXPECT_FALSE(Car(13).IsPurchasePending());
    EXPECT_EQ(callbacks, 0);
    Car(13).UnlockCar(nullptr, Counting());
    EXPECT_FALSE(Car(13).IsLocked());
    EXPECT_EQ(GameSettings::CountCoin(), 1000000 - 790000);
    EXPECT_EQ(callbacks, 1);
}

// Each waiting callback is tied to the controller that asked for the purchase. A later grant
// completes the pending purchase and calls back only if that controller still exists, because the
// callback may use a screen that has been destroyed. Car 8's owner is gone and car 9's is still
// there, hence one call.
TEST_F(CarRecord, ACallbackOfAScreenThatIsGoneIsDroppedNotCalled) {
    auto* garageObject = engine::GameObject::Create("ViewCar");
    auto* garage = garageObject->AddComponent<services::AbstractController>();
    auto* otherObject = engine::GameObject::Create("ViewLevel");
    auto* other = otherObject->AddComponent<services::AbstractController>();
    LoadProfile();
    // Too few coins for either car, so both purchases stay pending with their callbacks held.
    GameSettings::SetCountCoin(10);
    Car(8).UnlockCar(garage, Counting());
    Car(9).UnlockCar(other, Counting());
    // Destroyed at once rather than later, so the owner is certain to be gone before the grants
    // run.
    engine::DestroyImmediate(garageObject);  // the player left the garage with its dialog open
    // Later, a sign-in reward and a prize grant the two cars directly.
    Car(8).UnlockCarImmediately(std::nullopt);
    Car(9).UnlockCarImmediately(std::nullopt);
    EXPECT_FALSE(Car(8).IsLocked());
    // The pending mark is cleared even though the callback was dropped; otherwise the car would go
    // on refusing purchases.
    EXPECT_FALSE(Car(8).IsPurchasePending());
    EXPECT_EQ(callbacks, 1) << "only the screen still there hears of its car";
    engine::DestroyImmediate(otherObject);
}

}  // namespace
