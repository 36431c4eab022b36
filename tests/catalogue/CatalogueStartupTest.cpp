/*
 * Loads the whole profile against a preference store and checks what the start-up grants, saves
 * and leaves alone. The tests cover an empty store, a second load in the same run, a second run
 * over the same store, and a store seeded with a returning player's progress. Preferences must be
 * seeded before LoadProfile() to be picked up, since a repeated load does nothing until the tables
 * and settings have been reset. Snapshot() captures the stored keys so that two runs can be
 * compared as a whole.
 */
#include "catalogue/CatalogueStartup.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfoManager.h"
#include "catalogue/WealthLevelData.h"
#include "catalogue/WealthManager.h"
#include "engine/store/Prefs.h"

namespace {

using engine::Prefs;

// Every key the catalogue's start-up can touch, with what it holds (none when absent).
std::map<std::string, std::optional<std::string>> Snapshot() {
    std::vector<std::string> keys = {"key_total_wealth", "index_car_item", "count_coin", "count_n2o",
                                     "CurrentArchivementSkillPoint"};
    for (int id = 0; id < 16; ++id) {
        for (const char* text :
             {"Car_Locked", "Car_Current_MaxSpeed_Level", "Car_Current_Accele_Level", "Current_Selected_Paint"}) {
            keys.push_back(text + std::to_string(id));
        }
    }
    for (int id = 0; id < 112; ++id) keys.push_back("PaintUnlocked" + std::to_string(id));
    for (int id = 0; id < 10; ++id) keys.push_back("UnlockChapterLevel" + std::to_string(id));
    std::map<std::string, std::optional<std::string>> snapshot;
    for (const std::string& key : keys) {
        if (!Prefs::HasKey(key)) {
            // An absent key is kept apart from every stored value, so a later run that newly
            // writes a key shows up as a difference even if it writes a default.
            snapshot[key] = std::nullopt;
        } else {
            // Joins the integer and the text reading, so the snapshot need not know which kind a
            // key holds.
            snapshot[key] = std::to_string(Prefs::GetInt(key, -12345)) + "|" + Prefs::GetString(key, "");
        }
    }
    return snapshot;
}

using ProfileLoad = GarageFixture;

TEST_F(ProfileLoad, AFreshInstallOwnsTheStartingCarsAndEveryPaintAndSavesItsWealth) {
    LoadProfile();
    for (int id = 0; id < 16; ++id) {
        // Only these nine cars get a Car_Locked key; for the others the missing key itself means
        // locked.
        const bool startingCar =
            id == 0 || id == 2 || id == 4 || id == 7 || id == 10 || id == 11 || id == 12 || id == 14 || id == 15;
        EXPECT_EQ(Prefs::HasKey("Car_Locked" + std::to_string(id)), startingCar) << id;
        EXPECT_EQ(CarInfoManager::GetCarInfoById(id)->IsLocked(), !startingCar) << id;
    }
    for (int id = 0; id < 112; ++id) EXPECT_EQ(Prefs::GetInt("PaintUnlocked" + std::to_string(id)), 1) << id;
    EXPECT_EQ(Prefs::GetInt("key_total_wealth"), 4600000);
    EXPECT_EQ(WealthManager::GetWealthLevel(), WealthLevelData::FORTUNE_8);
    EXPECT_FLOAT_EQ(WealthManager::GetCurrentWealth().multiples, 4.5f);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 0);
    EXPECT_EQ(ShopInfoManager::Dictionary().size(), 10u) << "the shop was grouped";
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(firstPaintEvents + firstUpgradeEvents, 0);
}

TEST_F(ProfileLoad, ASecondLoadInTheSameRunDoesNothing) {
    LoadProfile();
    // These values act as markers: a load that ran again would read 1 coin and car 7 in place of
    // the 10000 coins and car 0 already held.
    Prefs::SetString("count_coin", "1");
    Prefs::SetInt("index_car_item", 7);
    LoadProfile();
    EXPECT_EQ(GameSettings::CountCoin(), 10000);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 0);
    // Still four lists: a repeated load must not group the cars a second time.
    EXPECT_EQ(CarInfoManager::GetCarList().size(), 4u);
    EXPECT_EQ(WealthManager::Wealth(), 4600000);
}

TEST_F(ProfileLoad, TheNextStartChangesNothingTheFirstOneSaved) {
    LoadProfile();
    const auto first = Snapshot();
    // The next run: the same store, every table and the profile built anew.
    content::ResetForTests();
    GameSettings::ResetForTests();
    LoadProfile();
    EXPECT_EQ(Snapshot(), first);
    EXPECT_EQ(CarInfoManager::GetCarList().size(), 4u);
}

TEST_F(ProfileLoad, AReturningPlayersProgressSurvivesTheStartUpGrants) {
    // Stands for what earlier play left in the store. Car 13 is not among the starting cars, so
    // only this saved key can make it owned.
    Prefs::SetInt("Car_Locked13", 1);
    Prefs::SetInt("Car_Current_MaxSpeed_Level13", 2);
    Prefs::SetInt("Car_Current_Accele_Level13", 2);
    Prefs::SetInt("Current_Selected_Paint13", 4);
    Prefs::SetInt("index_car_item", 13);
    Prefs::SetString("count_coin", "250");
    Prefs::SetString("count_n2o", "0");
    LoadProfile();
    const CarInfo* car = CarInfoManager::GetCurrentCarInfo();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Id(), 13);
    EXPECT_FALSE(car->IsLocked());
    EXPECT_EQ(car->CurrentMaxSpeed(), 384);
    // The saved paint is an index within the car. With 112 paints over 16 cars, each has 7, so
    // paint 4 of car 13 is 13 * 7 + 4 = 95.
    EXPECT_EQ(car->GetCurrentSelectedPaint()->Id(), 95);
    // The saved 250 coins are counted, not the 10000 of a new install, which makes 5280250 in
    // total.
    EXPECT_EQ(WealthManager::Wealth(), 250 + 4080000 + 700000 + 500000);
}

}  // namespace
