// The player's progress on a level: best stars, best time, fail counting, the most a win can still bring, and
// the online record queue with the server's verdicts.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfoData.h"
#include "catalogue/LevelInfoData.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace {

// Gives the level tests direct access to a row by its id, which equals its index in the table. The
// index is not checked, so ids must stay within 0 to 62.
class LevelProgress : public CatalogueFixture {
protected:
    LevelInfo& Level(int id) { return LevelInfoData::datas()[id]; }
};

// The keys are written before level 12 is first read, because the row takes its progress from the
// store at that point and holds it from then on. Progress keys end in the row id, here 12, and not
// in the GID.
TEST_F(LevelProgress, TheFirstTouchReadsSavedProgressAndChangesAreStoredAtOnce) {
    engine::Prefs::SetInt("LevelunlockStars12", 2);
    engine::Prefs::SetFloat("LevelRecordTime12", 88.5f);
    engine::Prefs::SetInt("LevelSkillPointObtained12", 1);
    engine::Prefs::SetInt("LevelSkillPointObtainedByPlay12", 2);  // only 1 means yes
    engine::Prefs::SetInt("FailTimes12", 4);
    LevelInfo& level = Level(12);
    EXPECT_EQ(level.UnlockStars(), 2);
    EXPECT_FLOAT_EQ(level.RecordTime(), 88.5f);
    EXPECT_TRUE(level.IsSkillPointObtained());
    EXPECT_FALSE(level.IsSkillPointObtainedByPlay());
    EXPECT_EQ(level.FailTimes(), 4);

    level.SetIsSkillPointObtainedByPlay(true);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSkillPointObtainedByPlay12"), 1);
    // The flag is one-way: passing false leaves both the held value and the stored 1 as they were.
    level.SetIsSkillPointObtained(false);  // false is never stored
    EXPECT_TRUE(level.IsSkillPointObtained());
    EXPECT_EQ(engine::Prefs::GetInt("LevelSkillPointObtained12"), 1);
}

// With no keys in the store, stars and fails start at 0, while the record time is -1, which means
// no record.
TEST_F(LevelProgress, AFreshLevelHasNoStarsAndNoRecord) {
    EXPECT_EQ(Level(0).UnlockStars(), 0);
    EXPECT_FLOAT_EQ(Level(0).RecordTime(), -1.f);
    EXPECT_FALSE(Level(0).IsSkillPointObtained());
    EXPECT_EQ(Level(0).FailTimes(), 0);
}

// Values are clamped on reading, so 9 becomes 3 and -2 becomes 0.
TEST_F(LevelProgress, StoredStarsOutsideZeroToThreeAreKeptInRange) {
    engine::Prefs::SetInt("LevelunlockStars3", 9);
    engine::Prefs::SetInt("LevelunlockStars4", -2);
    EXPECT_EQ(Level(3).UnlockStars(), 3);
    EXPECT_EQ(Level(4).UnlockStars(), 0);
}

// A set counts only when it raises the held stars. After 3 is held, setting 2, 0 or 3 again
// changes nothing and does not write to the store either.
TEST_F(LevelProgress, StarsNeverGoDown) {
    struct Step {
        int set;
        int held;
        bool stored;
    } steps[] = {{1, 1, true}, {3, 3, true}, {2, 3, false}, {0, 3, false}, {3, 3, false}};
    LevelInfo& level = Level(7);
    for (const auto& step : steps) {
        // The row has its own copy once loaded, so this marker does not disturb it: in the third
        // step the key reads -100 while the level still answers 3.
        engine::Prefs::SetInt("LevelunlockStars7", -100);  // marks whether the setter wrote
        level.SetUnlockStars(step.set);
        EXPECT_EQ(level.UnlockStars(), step.held) << step.set;
        // The key can equal the held stars only if the setter overwrote the -100, so the
        // comparison tells whether a write took place.
        EXPECT_EQ(engine::Prefs::GetInt("LevelunlockStars7") == step.held, step.stored) << step.set;
    }
}

// Lower is better. Against 80.5 a time of 81.0 is ignored and 79.9 is taken; after that 0 and -3
// are ignored although they are smaller, because a held record gives way only to a positive time.
TEST_F(LevelProgress, RecordTimeKeepsTheBestPositiveTime) {
    struct Step {
        float set;
        float held;
    } steps[] = {{80.5f, 80.5f}, {81.0f, 80.5f}, {79.9f, 79.9f}, {0.f, 79.9f}, {-3.f, 79.9f}};
    LevelInfo& level = Level(5);
    for (const auto& step : steps) {
        level.SetRecordTime(step.set);
        EXPECT_FLOAT_EQ(level.RecordTime(), step.held) << step.set;
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("LevelRecordTime5", -1.f), step.held) << step.set;
    }
}

// No record is marked by -1, not by 0. Once 0 is held it counts as a record, and 50 is not below
// it.
TEST_F(LevelProgress, AHeldRecordOfZeroIsNeverReplaced) {
    LevelInfo& level = Level(6);
    level.SetRecordTime(0.f);  // no record held: any value is taken
    EXPECT_FLOAT_EQ(level.RecordTime(), 0.f);
    level.SetRecordTime(50.f);
    EXPECT_FLOAT_EQ(level.RecordTime(), 0.f);
}

// Two counters are checked: FailTimes adds up every fail of the level, while FailCountAtime counts
// only the fails that directly follow a fail of the same level. In "7, 8, 7" the fail of 8 becomes
// the last failed level, so level 7 ends with 2 fails and 0 repeats. A win in between does not
// break the chain.
TEST_F(LevelProgress, RepeatedFailsCountOnlyWhenThePreviousFailWasTheSameLevel) {
    struct Scenario {
        const char* name;
        std::vector<int> fails;  // level ids failed in order; -7 marks a win of level 7 in between
        int failTimes7;
        int repeats7;
    } scenarios[] = {
        {"7 then 7", {7, 7}, 2, 1},
        {"7, win 7, 7", {7, -7, 7}, 2, 1},
        {"7, 8, 7", {7, 8, 7}, 2, 0},
        {"7 three times", {7, 7, 7}, 3, 2},
    };
    for (const auto& s : scenarios) {
        // Each scenario needs a clean start, as the counters and the last failed level would
        // otherwise carry over from the one before.
        Fresh();
        for (int id : s.fails) {
            if (id >= 0) Level(id).Fail();  // a win changes neither counter
        }
        EXPECT_EQ(Level(7).FailTimes(), s.failTimes7) << s.name;
        EXPECT_EQ(engine::Prefs::GetInt("FailTimes7"), s.failTimes7) << s.name;
        EXPECT_EQ(Level(7).FailCountAtime(), s.repeats7) << s.name;
        EXPECT_EQ(LevelInfo::LastFailedLevelId(), s.fails.back() >= 0 ? s.fails.back() : 7) << s.name;
    }
}

// The first fail is no repeat, so it takes a second fail of the same level to log a count of 1.
// Reading the count through FailCountAtime writes a log line of its own.
TEST_F(LevelProgress, FailingLogsTheRepeatCount) {
    engine::LogCapture log;
    Level(9).Fail();
    Level(9).Fail();
    EXPECT_TRUE(log.Contains("Fail===1"));
    Level(9).FailCountAtime();
    EXPECT_TRUE(log.Contains("FailCountAtime===1"));
}

// For level 0 the first star removes 1000 of the 1300 coins and 100 of the 180 skill points,
// leaving what a repeated win can still bring.
TEST_F(LevelProgress, TheMostAWinCanBringDropsTheFirstPassShareOnceStarred) {
    EXPECT_EQ(Level(0).CurrentMostCoin(), 1300);
    EXPECT_EQ(Level(0).CurrentMostSkillPoint(), 50 + 30 + 100);
    Level(0).SetUnlockStars(1);
    EXPECT_EQ(Level(0).CurrentMostCoin(), 300);
    EXPECT_EQ(Level(0).CurrentMostSkillPoint(), 80);

    // The flag affects only the skill points: level 1 drops to 80 points but keeps its full 1300
    // coins, since the coin share depends on the stars.
    Level(1).SetIsSkillPointObtained(true);  // forfeited by an exam: no first-pass share though unstarred
    EXPECT_EQ(Level(1).CurrentMostSkillPoint(), 80);
    EXPECT_EQ(Level(1).CurrentMostCoin(), 1300);
    for (int id = 54; id <= 62; ++id) EXPECT_EQ(Level(id).CurrentMostCoin(), 0) << id;
}

// Having exactly the threshold counts as reaching it. With 1000 points the first exam promises 0,
// while the second still promises its 4000.
TEST_F(LevelProgress, AnExamPromisesItsRanksThresholdUntilTheRankIsReached) {
    EXPECT_EQ(Level(LevelInfoData::LEVEL_L1).CurrentMostSkillPoint(), 1000);
    EXPECT_EQ(Level(LevelInfoData::LEVEL_L9).CurrentMostSkillPoint(), 200000);
    ArchiveInfoManager::SetSkillPoint(1000);
    EXPECT_EQ(Level(LevelInfoData::LEVEL_L1).CurrentMostSkillPoint(), 0);
    EXPECT_EQ(Level(LevelInfoData::LEVEL_L2).CurrentMostSkillPoint(), 4000);
}

// 0.125 and 0.375 are exact in binary, so they give true ties: 12.5 goes down to 12 and 37.5 goes
// up to 38, the even neighbour each time. 84.88f is slightly below 84.88, so cutting off the
// fraction instead of rounding could give 8487. The no-record time of -1 becomes -100.
TEST_F(LevelProgress, RaceTimesGoToTheServerInHundredthsRoundedHalfToEven) {
    struct Case {
        float seconds;
        int hundredths;
    } cases[] = {{75.436f, 7544}, {0.29f, 29},    {-1.f, -100}, {0.125f, 12},
                 {0.375f, 38},    {84.88f, 8488}, {0.f, 0},     {119.999f, 12000}};
    for (const auto& c : cases) EXPECT_EQ(LevelInfo::TimeToHundredths(c.seconds), c.hundredths) << c.seconds;
}

// Row 2 has GID 20001 + 2 = 20003, and the upload keys end in that GID, unlike the progress keys,
// which end in the row id. SaveRecord takes the car's GID, the crashes and the nitro count; the
// time comes from the record already held, 75.436 seconds sent as 7544.
TEST_F(LevelProgress, SavingARecordQueuesItUnderTheLevelGid) {
    LevelInfo& level = Level(2);
    EXPECT_FALSE(level.NeedUploaded());
    level.SetRecordTime(75.436f);
    level.SaveRecord(30003, 4, 2);
    EXPECT_EQ(engine::Prefs::GetInt("LV_Upload20003"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("LV_CarID_20003"), 30003);
    EXPECT_EQ(engine::Prefs::GetInt("LV_CrashCount_20003"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("LV_N2OCount_20003"), 2);
    EXPECT_TRUE(level.NeedUploaded());

    services::EntityRecord& record = level.GetRecord();
    EXPECT_FALSE(record.id.has_value());  // no server id yet
    EXPECT_EQ(record.levelId, 20003);
    EXPECT_EQ(record.cid, 30003);
    EXPECT_EQ(record.t, 7544);
    EXPECT_EQ(record.n2o, 2);
    EXPECT_EQ(record.crash, 4);
    EXPECT_FALSE(record.name.has_value());
    // Repeated calls answer the same object, so a reference taken earlier shows what later calls
    // fill in.
    EXPECT_EQ(&level.GetRecord(), &record);
}

TEST_F(LevelProgress, TheHerosRunIsQueuedWithItsCarAndLapTotals) {
    // Stands in for a racer with fixed totals. The overrides are virtual, so SaveRecord gets 3
    // crashes and 5 nitro shots without a race being run.
    struct Hero : services::RaceRegister {
        using RaceRegister::RaceRegister;
        int TotalCrashRoadCount() const override { return 3; }
        int TotalN2OFireCount() const override { return 5; }
    };
    services::VehicleInfo racer;
    racer.carInfo = &CarInfoData::datas()[4];
    Level(20).SaveRecord(Hero(&racer));
    EXPECT_EQ(Level(20).GetRecord().cid, CarInfoData::datas()[4].GID());
    EXPECT_EQ(Level(20).GetRecord().crash, 3);
    EXPECT_EQ(Level(20).GetRecord().n2o, 5);

    // A missing racer does not stop the upload: the record is queued with its car left empty
    // rather than set to 0.
    Level(21).SaveRecord(Hero(nullptr));  // a racer without a car sends no car
    EXPECT_TRUE(Level(21).NeedUploaded());
    EXPECT_FALSE(Level(21).GetRecord().cid.has_value());
}

// The time of -100 is the no-record value of -1 second in hundredths. The user id is read from the
// store on each call, so an id saved after the first call appears in the next one.
TEST_F(LevelProgress, ARecordOfALevelNeverWonHasNoTimeCarOrId) {
    services::EntityRecord& record = Level(30).GetRecord();
    EXPECT_EQ(record.t, -100);
    EXPECT_FALSE(record.cid.has_value());
    EXPECT_FALSE(record.id.has_value());
    EXPECT_FALSE(record.uid.has_value());
    engine::Prefs::SetInt(services::OnlineSettings::KEY_USERID, 777);
    EXPECT_EQ(Level(30).GetRecord().uid, 777);
}

// Status 0 ends the upload, 1 keeps it queued, -1 ends it and marks the record black, and -3 ends
// it without that mark. An answer without a status keeps the queue and writes no status key, yet a
// race id that comes with it is still stored.
TEST_F(LevelProgress, TheServersVerdictEndsOrKeepsTheQueue) {
    struct Case {
        const char* name;
        std::optional<int> status;
        std::optional<int> raceId;
        bool queued;
        bool black;
        int recordId;
    } cases[] = {
        {"accepted", 0, 9001, false, false, 9001},
        {"try again", 1, 9002, true, false, 9002},
        {"rejected", -1, std::nullopt, false, true, 0},
        {"error", -3, std::nullopt, false, false, 0},
        {"no verdict", std::nullopt, 9003, true, false, 9003},
    };
    for (const auto& c : cases) {
        Fresh();
        // The reference is taken after Fresh() so that it belongs to the tables of this case.
        LevelInfo& level = Level(10);
        level.SaveRecord(30001, 0, 0);
        LevelInfo::UploadSuccess(level.GetRecord(), {c.status, c.raceId});
        EXPECT_EQ(level.NeedUploaded(), c.queued) << c.name;
        EXPECT_EQ(level.IsBlack(), c.black) << c.name;
        EXPECT_EQ(engine::Prefs::GetInt("LV_RecordID_20011"), c.recordId) << c.name;
        EXPECT_EQ(engine::Prefs::HasKey("LV_Status20011"), c.status.has_value()) << c.name;
        // A record id of 0 in the case table means none was stored, because a missing key reads as
        // 0; the record must then have no id at all.
        EXPECT_EQ(level.GetRecord().id, c.recordId ? std::optional<int>(c.recordId) : std::nullopt) << c.name;
    }
}

// The static calls take a GID and the member calls use the row's own, and both reach the same key:
// row 39 has GID 20001 + 39 = 20040. A status of -1 is what IsBlack looks for.
TEST_F(LevelProgress, PropertiesAreIntegersUnderTheNamePlusTheGid) {
    LevelInfo::SetProperty("LV_Upload", 20040, 1);
    EXPECT_EQ(Level(39).GetProperty("LV_Upload"), 1);
    Level(39).SetProperty("LV_Status", -1);
    EXPECT_EQ(LevelInfo::GetProperty("LV_Status", 20040), -1);
    EXPECT_TRUE(Level(39).IsBlack());
}

}  // namespace
