/*
 * Checks how the garage's cars are granted, grouped, selected and browsed. Start-up turns saved
 * preferences into owned cars and a current car; selection calls then move that car and save it
 * again. Browsing is bounded by a range that comes from the selected level or, while the
 * prize-race flag is set, from the current match. The selection, the flag and the match are static
 * state, so tests that depend on a profile load it before they select anything.
 */
#include "catalogue/CarInfoManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GarageFixture.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/store/Prefs.h"

namespace {

using engine::Prefs;

// Adds the means to plant a prize race and to read the resulting browse bounds as one pair.
class CarManager : public GarageFixture {
protected:
    // Both limits stay optional so that a match lacking either field can be tested. A new match
    // object replaces the old one on each call, so no limit leaks from one table row into the
    // next.
    void PrizeRace(std::optional<int> limitType, std::optional<int> limitValue) {
        SceneConstant::isAwardRank = true;
        auto match = std::make_shared<services::EntityAwardRank>();
        match->carLimitType = limitType;
        match->carLimitValue = limitValue;
        services::AwardRankManager::CurrentEntity = match;
    }
    // Both ends are inclusive: the pair 0 and 15 covers all sixteen cars.
    std::pair<int, int> Range() { return {CarInfoManager::CarMinIndex(), CarInfoManager::CarMaxIndex()}; }
};

// Nine cars are owned after start-up but only eight GIDs are listed, because car 0 is left out of
// the list. GIDs do not follow car ids: car 4 has GID 30006 and car 7 has 30011. In the
// preferences, a Car_Locked value of 1 means the car is owned.
TEST_F(CarManager, StartUpGrantsTheStartingCarsAndGroupsTheClassesWeakestFirst) {
    LoadProfile();
    EXPECT_EQ(CarInfoManager::GetUnlockCars(),
              (std::vector<int>{30003, 30006, 30011, 30010, 30012, 30013, 30015, 30016}));
    EXPECT_FALSE(CarInfoManager::GetCarInfoById(0)->IsLocked()) << "owned, though never listed";
    for (int id : {0, 2, 4, 7, 10, 11, 12, 14, 15}) EXPECT_EQ(Prefs::GetInt("Car_Locked" + std::to_string(id)), 1);
    const auto& lists = CarInfoManager::GetCarList();
    ASSERT_EQ(lists.size(), 4u);
    const std::vector<std::vector<int>> expected = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
    for (std::size_t p = 0; p < 4; ++p) {
        std::vector<int> ids;
        for (const CarInfo* car : lists[p]) ids.push_back(car->Id());
        EXPECT_EQ(ids, expected[p]);
    }
    // This call counts classes from the strongest, so 0 is S and starts at car 11, while the lists
    // above start with the weakest class.
    EXPECT_EQ(CarInfoManager::GetCurrentCarClassListInfo(0).front()->Id(), 11);
    EXPECT_EQ(CarInfoManager::GetUnlockCarsWealth(), 4080000);
}

// Valid ids run from 0 to 15, so 16 and -4 both fall back to car 0 instead of leaving no current
// car.
TEST_F(CarManager, RestoresTheSavedCurrentCarAndDropsOneOutsideTheTable) {
    const struct { int saved, current; } cases[] = {{9, 9}, {15, 15}, {16, 0}, {-4, 0}};
    for (const auto& c : cases) {
        content::ResetForTests();
        GameSettings::ResetForTests();
        // Has to be written before the profile loads, since start-up is what reads it.
        Prefs::SetInt("index_car_item", c.saved);
        LoadProfile();
        EXPECT_EQ(CarInfoManager::CurrentCarId(), c.current) << "saved " << c.saved;
        ASSERT_NE(CarInfoManager::GetCurrentCarInfo(), nullptr);
        EXPECT_EQ(CarInfoManager::GetCurrentCarInfo()->Id(), c.current);
    }
}

TEST_F(CarManager, SelectingByClassTakesTheClassesFirstCarAndSavesIt) {
    LoadProfile();
    // The class id here follows the weakest-first lists: 3 picks the S cars and 0 the C cars.
    CarInfoManager::ChangeCarByClassId(3);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 11);
    EXPECT_EQ(Prefs::GetInt("index_car_item"), 11);
    CarInfoManager::ChangeCarByClassId(0);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 0);
    CarInfoManager::ChangeCarById(9);
    // The index is the position within the class: car 9 is the fourth of 6, 7, 8, 9, 10, hence 3.
    // The class index on the next check counts from the strongest, so class A is 1.
    EXPECT_EQ(CarInfoManager::CurrentCarIndex(), 3);
    EXPECT_EQ(CarInfoManager::CurrentCarClassIndex(), 1);
    CarInfoManager::ChangeCarById(16);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 9) << "no such car: the selection stays";
}

// The value is a car id for the car kinds and a class id for the class kinds, with 0 for S up to 3
// for C. An upper limit on class B ends at that class's last car, 5, and still starts at 0,
// whereas a class-only limit also raises the lower end. Kinds outside the known ones allow every
// car.
TEST_F(CarManager, EachLimitKindAllowsItsRangeOfCars) {
    struct Case {
        int kind, value, min, max;
    };
    const Case cases[] = {
        {0, 7, 0, 15}, {1, 7, 0, 15},  {2, 1, 0, 15},  // free, advised car, advised class
        {3, 7, 0, 7},  {3, 99, 0, 15},                 // cars up to car 7; an unknown car limits nothing
        {4, 2, 0, 5},  {4, 0, 0, 15},  {4, 3, 0, 2},   // classes up to B, S, C
        {5, 4, 4, 4},  {5, -1, 0, 15},                 // car 4 only
        {6, 1, 6, 10}, {6, 0, 11, 15}, {6, 3, 0, 2},   // class A only, S only, C only
        {9, 3, 0, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CarInfoManager::BrowseRangeForLimit(c.kind, c.value), std::make_pair(c.min, c.max))
            << "kind " << c.kind << " value " << c.value;
    }
}

// Stepping past either end lands on the other end of the allowed range, not of the whole table:
// with 0 to 5 allowed, 5 + 1 gives 0 and 0 - 1 gives 5. Each step also saves the new car.
TEST_F(CarManager, BrowsingTheSelectedLevelWrapsAtBothEndsOfItsLimit) {
    LoadProfile();
    LevelInfoManager::SetSelectedLevelInfo(36);  // classes up to B
    EXPECT_EQ(Range(), std::make_pair(0, 5));
    CarInfoManager::ChangeCarById(5);
    CarInfoManager::ChangeCar(+1);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 0);
    CarInfoManager::ChangeCar(-1);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 5);
    EXPECT_EQ(Prefs::GetInt("index_car_item"), 5);
    LevelInfoManager::SetSelectedLevelInfo(0);  // an advised class: every car
    EXPECT_EQ(Range(), std::make_pair(0, 15));
    CarInfoManager::ChangeCarById(15);
    CarInfoManager::ChangeCar(+1);
    EXPECT_EQ(CarInfoManager::CurrentCarId(), 0);
}

// Limits arrive as GIDs and are translated to car and class ids before the range is worked out.
// The fit car is the last one of a limiting range, or the advised car itself. An unknown car GID
// translates to car 0, so the range stays open while the fit car becomes 0.
TEST_F(CarManager, APrizeRaceLimitsBrowsingByItsGlobalIds) {
    LoadProfile();
    struct Case {
        std::optional<int> type, value;
        int min, max, fit;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, 15, 15},  // no limit: the last car fits
        {32004, 30011, 0, 7, 7},                  // cars up to car 7 (GID 30011)
        {32006, 30006, 4, 4, 4},                  // car 4 only
        {32007, 33002, 6, 10, 10},                // class A only
        {32005, 33003, 0, 5, 5},                  // classes up to B
        {32003, 33004, 0, 15, 2},                 // an advised class: its last car fits
        {32002, 30009, 0, 15, 9},                 // an advised car fits
        {32004, std::nullopt, 0, 15, 0},          // a kind without its value limits nothing
        {std::nullopt, 30011, 0, 15, 15},
        {32004, 12345, 0, 15, 0},  // a car GID no car has
        {32006, 12345, 0, 15, 0},
        {32007, 12345, 11, 15, 15},  // a class GID no class has reads as S
        {39999, 30011, 0, 15, 15},   // an unknown kind reads as free
    };
    for (const Case& c : cases) {
        // The -1 only labels an absent field in the failure output; the match itself receives the
        // empty optional.
        SCOPED_TRACE("type " + std::to_string(c.type.value_or(-1)) + " value " + std::to_string(c.value.value_or(-1)));
        PrizeRace(c.type, c.value);
        EXPECT_EQ(Range(), std::make_pair(c.min, c.max));
        EXPECT_EQ(CarInfoManager::AwardRankFitCarIndex(), c.fit);
    }
}

// The flag can be set before a match has been chosen, so the missing match must be read as no
// limit. Outside a prize race the fit car is 0, not the last car.
TEST_F(CarManager, APrizeRaceWithoutAMatchInHandLimitsNothing) {
    LoadProfile();
    SceneConstant::isAwardRank = true;
    EXPECT_EQ(Range(), std::make_pair(0, 15));
    EXPECT_EQ(CarInfoManager::AwardRankFitCarIndex(), 15);
    SceneConstant::isAwardRank = false;
    EXPECT_EQ(CarInfoManager::AwardRankFitCarIndex(), 0);
}

// An unknown GID yields 0, which is also a real car's id, so that result alone does not prove a
// match. Lookup by id returns null outside 0 to 15. Levels run from 0 to 5, and level 6 or an
// unknown car gives 0.
TEST_F(CarManager, LooksUpCarsAndTheirLevels) {
    EXPECT_EQ(CarInfoManager::GetCarIdByGID(30011), 7);
    EXPECT_EQ(CarInfoManager::GetCarIdByGID(12345), 0);
    EXPECT_EQ(CarInfoManager::GetCarInfoByGID(30005)->Id(), 5);
    EXPECT_EQ(CarInfoManager::GetCarInfoById(16), nullptr);
    EXPECT_EQ(CarInfoManager::GetCarInfoById(-1), nullptr);
    EXPECT_EQ(CarInfoManager::GetCarMaxSpeed(7, 5), 345);
    EXPECT_EQ(CarInfoManager::GetCarAccele(7, 5), 50);
    EXPECT_EQ(CarInfoManager::GetCarMaxSpeed(7, 6), 0);
    EXPECT_EQ(CarInfoManager::GetCarAccele(16, 0), 0);
}

// Before start-up the list is absent rather than empty, and the wealth sum has to treat that as
// zero.
TEST_F(CarManager, AFreshStoreBeforeStartUpHasNoOwnedCarsToList) {
    EXPECT_EQ(CarInfoManager::GetUnlockCars(), std::nullopt);
    EXPECT_EQ(CarInfoManager::GetUnlockCarsWealth(), 0);
}

}  // namespace
