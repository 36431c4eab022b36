/*
 * Checks how catalogue records and match data become the settings of a race. VehicleInfo turns a
 * car or an opponent record into engine numbers, which may be pulled toward the player's, and
 * RaceConfig::GetLevelConfig combines the player's VehicleInfo with the opponents, road, laps and
 * direction. The player's entry has to be built first, since the opponents' numbers can depend on
 * it. Its overloads take opponents from the level table, from a server list or from the lists of a
 * ghost game.
 */
#include "race/common/RaceConfig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/AIInfo.h"
#include "catalogue/AIInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/RoleInfo.h"
#include "catalogue/TrackInfo.h"
#include "profile/text/i18n.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/EngineFixture.h"

namespace {
TEST(OpponentCompensation, AFasterOpponentLosesMostOfItsLeadButNotItsFloor) {
    struct Case {
        const char* name;
        int oppSpeed;
        float oppAccel;
        int playerSpeed;
        float playerAccel;
        int baseSpeed;
        float baseAccel;
        float speed, accel;
    };
    // An opponent keeps a fifth of its lead: 250 against 200 gives 250 - 0.8 * 50 = 210. The floor
    // is 0.8 of the base speed: 300 against 100 would give 140, but a base of 250 holds it at 200.
    // A lower 0-100 time is the better one, so it moves up: 3 against 3.5 gives 3.4. Its cap is
    // the base time / 0.8: 3 against 5 would give 4.6, but 3.5 / 0.8 = 4.375.
    const Case cases[] = {
        {"faster opponent pulled to 210", 250, 3.f, 200, 3.f, 240, 3.f, 210.f, 3.f},
        {"slower opponent keeps its numbers", 180, 4.f, 200, 3.f, 170, 4.f, 180.f, 4.f},
        {"floor at 80 % of the base top speed", 300, 3.f, 100, 3.f, 250, 3.f, 200.f, 3.f},
        {"quicker opponent's 0-100 time pulled toward the player's", 250, 3.f, 250, 3.5f, 250, 4.f, 250.f, 3.4f},
        {"0-100 time capped at base / 0.8", 250, 3.f, 250, 5.f, 250, 3.5f, 250.f, 4.375f},
        {"same numbers change nothing", 220, 3.2f, 220, 3.2f, 200, 3.f, 220.f, 3.2f},
    };
    for (const Case& c : cases) {
        const auto n = VehicleInfo::CompensateOpponent(c.oppSpeed, c.oppAccel, c.playerSpeed, c.playerAccel,
                                                       c.baseSpeed, c.baseAccel);
        EXPECT_NEAR(n.topSpeed, c.speed, 1e-4) << c.name;
        EXPECT_NEAR(n.accel100, c.accel, 1e-5) << c.name;
    }
}

class RaceRequest : public CatalogueFixture {
protected:
    VehicleInfo Player() { return VehicleInfo(true, "me", "userHead01", CarInfoManager::GetCarInfoById(0)); }
};

TEST_F(RaceRequest, ThePlayerRacesTheCarAtItsCurrentUpgrades) {
    CarInfo* car = CarInfoManager::GetCarInfoById(0);
    ASSERT_NE(car, nullptr);
    const VehicleInfo player = Player();
    EXPECT_TRUE(player.isHero);
    EXPECT_EQ(player.carId, 0);
    EXPECT_EQ(player.nameVehicle, car->Alias());
    EXPECT_EQ(player.carName, car->CarName());
    EXPECT_EQ(player.paintInfo, car->GetCurrentSelectedPaint());
    // The race gets 0.1 more than the catalogue's whole-number top speed; the 0-100 time is passed
    // on unchanged.
    EXPECT_FLOAT_EQ(player.engineData.topSpeed, static_cast<float>(car->CurrentMaxSpeed()) + 0.1f);
    EXPECT_FLOAT_EQ(player.engineData.accel100, car->CurrentRealAccele());
    EXPECT_FALSE(player.engineData.isAdjusted);
}

TEST_F(RaceRequest, ALevelListsItsOpponentsLastRowFirstAndInvertsTheReverseFlag) {
    struct Case {
        int level;
        RaceConst::RoadDirection direction;
    };
    // One level for each direction, so a flag that is passed on without being inverted fails on
    // both.
    for (const Case c : {Case{0, RaceConst::RoadDirection::Positive}, Case{4, RaceConst::RoadDirection::Reverse}}) {
        LevelInfo& level = LevelInfoData::datas()[c.level];
        const auto config = RaceConfig::GetLevelConfig(level, Player());
        const auto rows = AIInfoManager::GetAIInfosByLevelId(c.level);
        ASSERT_EQ(rows.size(), 7u);
        ASSERT_EQ(config->GetAICount(), 7);
        for (int slot = 0; slot < 7; ++slot) {
            // Slot 0 gets row 6 and slot 6 gets row 0. Addresses are compared, so the config
            // points at the table's own records and these have to outlive it.
            EXPECT_EQ(config->AIs[slot]->aiInfo, &rows[6 - slot]) << "slot " << slot;
            EXPECT_FALSE(config->AIs[slot]->isHero);
            EXPECT_TRUE(config->AIs[slot]->imgHead.empty());
        }
        EXPECT_EQ(config->direction, c.direction);
        EXPECT_EQ(config->IsRacingReverse(), c.direction == RaceConst::RoadDirection::Reverse);
        EXPECT_EQ(config->circles, level.RoundAmount());
        EXPECT_EQ(config->roadName, level.TrackInfo().ModelName());
        EXPECT_EQ(config->info, &level);
    }
}

TEST_F(RaceRequest, AnOpponentsEngineFollowsTheCompensationRuleOfItsRecord) {
    const VehicleInfo player = Player();
    for (int levelId : {0, 20, 53}) {
        for (const AIInfo& ai : AIInfoManager::GetAIInfosByLevelId(levelId)) {
            const VehicleInfo v(ai, player);
            ASSERT_NE(v.carInfo, nullptr);
            VehicleInfo::EngineNumbers expected{static_cast<float>(ai.MaxSpeed()), ai.RealAccele()};
            // Only a value of -1 asks for compensation; with any other value the opponent races
            // with the numbers of its record, whatever car the player has.
            if (ai.AICompensate() == -1)
                expected = VehicleInfo::CompensateOpponent(
                    ai.MaxSpeed(), ai.RealAccele(), player.carInfo->CurrentMaxSpeed(),
                    player.carInfo->CurrentRealAccele(), v.carInfo->BaseMaxSpeed(), v.carInfo->BaseRealAccele());
            EXPECT_FLOAT_EQ(v.engineData.topSpeed, expected.topSpeed + 0.1f) << "opponent " << ai.Id();
            EXPECT_FLOAT_EQ(v.engineData.accel100, expected.accel100) << "opponent " << ai.Id();
            // A role without a name gives an empty player name, not an error.
            EXPECT_EQ(v.namePlayer, ai.RoleInfo()->Name().value_or(""));
        }
    }
}

TEST_F(RaceRequest, LevelsBeyondTheTableRaceThePlayerAlone) {
    // 63 is the first id tried past the end of the table. No opponent rows are found there, yet
    // the road still comes from the match itself.
    for (int id : {63, 64, 100}) {
        LevelInfoMatch match(id, 20001, 5, 0, 2, 1, 2, 0.f);
        const auto config = RaceConfig::GetLevelConfig(match, Player());
        EXPECT_EQ(config->GetAICount(), 0) << id;
        EXPECT_EQ(config->roadName, "S11");
    }
}

TEST_F(RaceRequest, AnOnlineRaceNamesTheServersOpponents) {
    auto ai = std::make_shared<AIInfoMatch>(AIInfoMatch::FIRST_ID, AIInfoMatch::FIRST_GID, 0, 8, 3, 0, 1, 0, 5, 2,
                                            "Lead", 0, 0, 0, 260, 25);
    LevelInfoMatch match(63, 20001, 7, 0, 1, 0, 3, 0.f);
    // The entry without a record is skipped together with its name, so two entries give one
    // opponent.
    const auto config = RaceConfig::GetLevelConfig(match, Player(), {{ai, "Rival"}, {nullptr, "nobody"}});
    ASSERT_EQ(config->GetAICount(), 1);
    EXPECT_EQ(config->AIs[0]->namePlayer, "Rival");
    EXPECT_EQ(config->AIs[0]->carId, 3);
    // The server's 260 gets the usual 0.1 and is not pulled toward the player's car.
    EXPECT_FLOAT_EQ(config->AIs[0]->engineData.topSpeed, 260.1f);
    EXPECT_TRUE(config->IsRacingReverse());
    EXPECT_EQ(config->circles, 3);
}

TEST_F(RaceRequest, AGhostGameTakesTheRecordedCarsAndRefusesUnknownOnes) {
    LevelInfoMatch match(63, 20001, 7, 0, 3, 1, 2, 0.f);
    const int gid0 = CarInfoManager::GetCarInfoById(2)->GID(), gid1 = CarInfoManager::GetCarInfoById(5)->GID();
    // The three lists run in parallel: entry i gives the car, paint and name of opponent i. The
    // order is kept, unlike the reversed rows of a table level, and ids and GIDs count up from the
    // FIRST_ constants.
    const auto config = RaceConfig::GetLevelConfig(match, Player(), 2, {gid0, gid1}, {4, 9}, {"Ann", "Bo"});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetAICount(), 2);
    EXPECT_EQ(config->AIs[0]->carId, 2);
    EXPECT_EQ(config->AIs[1]->carId, 5);
    EXPECT_EQ(config->AIs[1]->namePlayer, "Bo");
    EXPECT_EQ(config->AIs[0]->aiInfo->Id(), AIInfoMatch::FIRST_ID);
    EXPECT_EQ(config->AIs[1]->aiInfo->GID(), AIInfoMatch::FIRST_GID + 1);
    EXPECT_EQ(config->AIs[0]->aiInfo->CarPaintId(), 4);
    EXPECT_EQ(config->AIs[0]->aiInfo->AIRhythmType(), "Lead");
    EXPECT_EQ(config->roadName, "S13");

    // An unknown car, an unknown paint or a count larger than the lists gives null for the whole
    // race; an opponent is not dropped as in the online list.
    EXPECT_EQ(RaceConfig::GetLevelConfig(match, Player(), 2, {gid0, 99999}, {4, 9}, {"Ann", "Bo"}), nullptr);
    EXPECT_EQ(RaceConfig::GetLevelConfig(match, Player(), 2, {gid0, gid1}, {4, 99999}, {"Ann", "Bo"}), nullptr);
    EXPECT_EQ(RaceConfig::GetLevelConfig(match, Player(), 3, {gid0, gid1}, {4, 9}, {"Ann", "Bo"}), nullptr);
}
}  // namespace
