// The result rules over the game's own level table: who wins, the stars, what is paid and stored, and that a race
// end pays once however often it is reported.
#include "racepresentation/results/ResultRules.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/store/Prefs.h"
#include "profile/GameSettings.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using ringroad::results::HeroResult;
using ringroad::results::NextLevelOf;
using ringroad::results::NextStep;
using ringroad::results::Report;
using ringroad::results::ResultRules;

// Feeds hand-built hero results to a ResultRules object and compares its report with what then
// stands in the profile. Saved state goes into the preferences first, the level is looked up after
// that, and balances are read before the call under test, so expectations are differences and not
// totals. Fresh() separates the cases of a loop, as the profile and the managers are global. The
// last test needs no rules object: NextLevelOf answers from the level, the outcome and the stored
// unlocks and car.
constexpr float kNone = -1.f;

// The total skips a lap without a positive time instead of marking the run as untimed: {50, 0}
// over two circles totals 50, so the rules have to notice the missing lap themselves. circles may
// be at most 3, the size of the lap array it indexes.
HeroResult Hero(int standing, int finish, std::array<float, 3> laps, int circles) {
    HeroResult h;
    h.standing = standing;
    h.finishCode = finish;
    h.lapTimes = laps;
    h.circles = circles;
    h.totalTime = 0.f;
    for (int i = 0; i < circles; ++i) h.totalTime += laps[i] > 0.f ? laps[i] : 0.f;
    h.carGid = 7;
    return h;
}

class ResultRulesTest : public CatalogueFixture {
protected:
    // The saved state a case starts from, written before the content tables read it.
    void Prepare(int levelId, int priorStars, float priorRecord, int openTo, int priorSkill) {
        engine::Prefs::SetInt("LevelunlockStars" + std::to_string(levelId), priorStars);
        engine::Prefs::SetFloat("LevelRecordTime" + std::to_string(levelId), priorRecord);
        // Six levels share a chapter, so level 12 writes UnlockChapterLevel2. Exams have no
        // chapter; without the check exam 54 would write a key for a chapter 9.
        if (levelId < LevelInfo::FIRST_EXAM_ID)
            engine::Prefs::SetInt("UnlockChapterLevel" + std::to_string(levelId / 6), openTo);
        // Zero leaves the fresh profile's points as they are.
        if (priorSkill > 0) ArchiveInfoManager::SetSkillPoint(priorSkill);
    }
    static LevelInfo& Level(int id) { return *LevelInfoManager::GetLevelInfoByLevelId(id); }
};

// Coin and skill sums are written in the order stars, first pass, record, so 200 + 1000 + 100
// shows which part is wrong when a row fails. A part that is not paid is left out of the sum.
TEST_F(ResultRulesTest, TheOutcomeRewardsAndStoredStateFollowTheModeAndThePlayersHistory) {
    struct Case {
        const char* what;
        int level;
        // The standing counts from zero, so 2 is third place. Finish 0 is a completed run; 1 (out
        // of time) and 2 (eliminated) lose here even with standing 0.
        int standing, finish;
        // Laps a row leaves out are zero. They do no harm beyond the level's own lap count, but
        // within it they make the run untimed.
        std::array<float, 3> laps;
        int priorStars;
        float priorRecord;
        int openTo;      // the chapter's furthest open level before the race
        int priorSkill;  // skill points before the race
        // expected
        bool win;
        // The stars of this run, not the stored best: a run with 3 over a stored 2 expects 3, and
        // a loss expects 0 whatever was stored.
        int stars;
        bool firstPass;
        int coins, skill;
        float record;
        // A fail counts only on a level that has no stars yet. In these rows unlockedNext goes
        // with firstPass, and a time is queued only when the race was won and the time is a new
        // best; a loss can store a record without queueing it.
        bool failCounted, unlockedNext, queued;
    } cases[] = {
        // Rank race, one lap: first to third win with 3, 2, 1 stars; a first win without a record pays it too.
        {"rank first, first win",
         0,
         0,
         0,
         {60.f},
         0,
         kNone,
         0,
         0,
         true,
         3,
         true,
         200 + 1000 + 100,
         50 + 100 + 30,
         60.f,
         false,
         true,
         true},
        {"rank third",
         0,
         2,
         0,
         {60.f},
         0,
         kNone,
         0,
         0,
         true,
         1,
         true,
         100 + 1000 + 100,
         10 + 100 + 30,
         60.f,
         false,
         true,
         true},
        {"rank fourth loses and counts a fail, but stores the time",
         0,
         3,
         0,
         {60.f},
         0,
         kNone,
         0,
         0,
         false,
         0,
         false,
         0,
         0,
         60.f,
         true,
         false,
         false},
        {"a loss on a level with stars is not counted",
         0,
         4,
         0,
         {60.f},
         1,
         50.f,
         1,
         0,
         false,
         0,
         false,
         0,
         0,
         50.f,
         false,
         false,
         false},
        // Winning again pays the run's stars; the record reward only for a new best; replays unlock nothing.
        {"second win, slower than the record",
         0,
         0,
         0,
         {60.f},
         2,
         50.f,
         2,
         0,
         true,
         3,
         false,
         200,
         50,
         50.f,
         false,
         false,
         false},
        {"second win, a new best",
         0,
         1,
         0,
         {60.f},
         1,
         70.f,
         2,
         0,
         true,
         2,
         false,
         150 + 100,
         20 + 30,
         60.f,
         false,
         false,
         true},
        // Below the player's grade the first pass pays its coins but not its skill points.
        {"first win in a chapter under the grade",
         0,
         0,
         0,
         {60.f},
         0,
         kNone,
         0,
         1000,
         true,
         3,
         true,
         200 + 1000 + 100,
         50 + 30,
         60.f,
         false,
         true,
         true},
        // Once a lap has no time the total has none: nothing stored, no record reward, nothing queued.
        {"untimed second lap",
         3,
         0,
         0,
         {50.f, 0.f},
         0,
         kNone,
         3,
         0,
         true,
         3,
         true,
         300 + 1000,
         100 + 200,
         kNone,
         false,
         true,
         false},
        {"untimed first lap, timed second",
         3,
         0,
         0,
         {0.f, 50.f},
         0,
         kNone,
         3,
         0,
         true,
         3,
         true,
         300 + 1000,
         100 + 200,
         kNone,
         false,
         true,
         false},
        // Time race (79.08 / 81.58 / 84.88): the finish decides, then the star times.
        {"time race between the first and second limit",
         6,
         5,
         0,
         {40.f, 40.5f},
         0,
         kNone,
         0,
         0,
         true,
         2,
         true,
         200 + 2000 + 200,
         50 + 300 + 100,
         80.5f,
         false,
         true,
         true},
        {"time race under the first limit",
         6,
         5,
         0,
         {39.f, 39.f},
         0,
         kNone,
         0,
         0,
         true,
         3,
         true,
         300 + 2000 + 200,
         100 + 300 + 100,
         78.f,
         false,
         true,
         true},
        {"time race out of time",
         6,
         0,
         1,
         {40.f, 0.f},
         0,
         kNone,
         0,
         0,
         false,
         0,
         false,
         0,
         0,
         kNone,
         true,
         false,
         false},
        // Elimination race: first or second, and not eliminated.
        {"elimination second",
         12,
         1,
         0,
         {30.f, 30.f, 30.f},
         0,
         kNone,
         0,
         0,
         true,
         2,
         true,
         200 + 2000 + 200,
         50 + 300 + 100,
         90.f,
         false,
         true,
         true},
        {"elimination third",
         12,
         2,
         0,
         {30.f, 30.f, 30.f},
         0,
         kNone,
         0,
         0,
         false,
         0,
         false,
         0,
         0,
         90.f,
         true,
         false,
         false},
        {"eliminated while first",
         12,
         0,
         2,
         {30.f, 0.f, 0.f},
         0,
         kNone,
         0,
         0,
         false,
         0,
         false,
         0,
         0,
         kNone,
         true,
         false,
         false},
        // An exam needs first place and pays no stars.
        {"exam second", 54, 1, 0, {50.f, 50.f}, 0, kNone, 0, 0, false, 0, false, 0, 0, 100.f, true, false, false},
        {"exam first", 54, 0, 0, {50.f, 50.f}, 0, kNone, 0, 0, true, 0, false, 0, 0, 100.f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Many rows race on level 0, so without a new start the stars, record and fail count of
        // one row would decide the next.
        Fresh();
        Prepare(c.level, c.priorStars, c.priorRecord, c.openTo, c.priorSkill);
        LevelInfo& level = Level(c.level);
        // Read after Prepare, which may have set the skill points to 1000; only the race's own
        // change is compared.
        const int coins0 = GameSettings::CountCoin();
        const int skill0 = ArchiveInfoManager::SkillPoint();
        ResultRules rules;
        // The lap count comes from the level, so level 6 adds 40 and 40.5 to 80.5, which lies
        // between 79.08 and 81.58 and gives two stars.
        const Report& r = rules.Apply(level, Hero(c.standing, c.finish, c.laps, level.RoundAmount()));
        EXPECT_EQ(r.outcome.win, c.win);
        EXPECT_EQ(r.outcome.stars, c.stars);
        EXPECT_EQ(r.outcome.firstPass, c.firstPass);
        EXPECT_EQ(GameSettings::CountCoin() - coins0, c.coins);
        // Checked beside the balance, so a payment that is reported but not made, or made but not
        // reported, fails.
        EXPECT_EQ(r.coins, c.coins);
        // A passed exam may lift the skill points to those of its grade, so their change is left
        // to the exam test below.
        if (!level.IsExam()) {
            EXPECT_EQ(ArchiveInfoManager::SkillPoint() - skill0, c.skill);
        }
        EXPECT_FLOAT_EQ(level.RecordTime(), c.record);
        EXPECT_EQ(r.failCounted, c.failCounted);
        EXPECT_EQ(level.FailTimes(), c.failCounted ? 1 : 0);
        EXPECT_EQ(r.unlockedNext, c.unlockedNext);
        EXPECT_EQ(r.recordQueued, c.queued);
        EXPECT_EQ(level.NeedUploaded(), c.queued);
        // Stored stars do not go down: a loss on a level with one star leaves the one.
        EXPECT_EQ(level.UnlockStars(), std::max(c.priorStars, c.stars));
        // Expected after a loss too, so the stored value must not be read as a level that was won.
        EXPECT_EQ(GameSettings::MaxRaceLevelPassed(), level.GID());
    }
}

TEST_F(ResultRulesTest, AnExamUsesItsTicketEitherWayAndAPassGivesTheGrade) {
    // Second place fails the exam and first place passes it, so the ticket must be gone after both
    // while the grade comes only with the second run.
    for (int standing : {1, 0}) {
        Fresh();
        LevelInfoManager::BuyExam(55);
        ResultRules rules;
        rules.Apply(Level(55), Hero(standing, 0, {50.f, 50.f}, 2));
        EXPECT_FALSE(LevelInfoManager::IsExamBuyed(55)) << standing;
        ArchiveInfo& grade2 = *ArchiveInfoManager::GetArchivementById(2);
        EXPECT_EQ(grade2.IsObtainedByExam(), standing == 0);
        if (standing == 0) {
            EXPECT_GE(ArchiveInfoManager::SkillPoint(), grade2.SkillPoint());
            // The levels of the chapters below have their first-pass points settled, not paid by play.
            EXPECT_TRUE(Level(11).IsSkillPointObtained());
            EXPECT_FALSE(Level(11).IsSkillPointObtainedByPlay());
            // Level 11 ends chapter 1 and level 12 begins chapter 2, so this pair pins the border
            // up to which the second grade settles the first-pass points.
            EXPECT_FALSE(Level(12).IsSkillPointObtained());
        }
    }
}

TEST_F(ResultRulesTest, ARaceEndPaysOnceHoweverOftenItIsApplied) {
    ResultRules rules;
    const HeroResult hero = Hero(0, 0, {60.f}, 1);
    const int coins0 = GameSettings::CountCoin();
    // The amount comes from the first report alone; the balance is read after both calls and must
    // have grown by just that.
    const int paid = rules.Apply(Level(0), hero).coins;
    rules.Apply(Level(0), hero);
    EXPECT_EQ(GameSettings::CountCoin() - coins0, paid);
    // Without this the test would also pass if nothing were paid at all, as 0 equals 0.
    EXPECT_GT(paid, 0);
}

TEST_F(ResultRulesTest, TheVideoPaysCoinsAfterAWinAndN2OAfterALossOnce) {
    for (bool win : {true, false}) {
        Fresh();
        ResultRules rules;
        EXPECT_FALSE(rules.PayVideoReward());  // nothing to reward before the result
        rules.Apply(Level(0), Hero(win ? 0 : 5, 0, {60.f}, 1));
        // Read after the race has been paid, so only the video's share is measured. Both
        // currencies are compared for both outcomes, which also catches a reward paid in the wrong
        // one.
        const int coins0 = GameSettings::CountCoin();
        const int n2o0 = GameSettings::CountN2O();
        EXPECT_TRUE(rules.PayVideoReward());
        EXPECT_FALSE(rules.PayVideoReward());
        EXPECT_EQ(GameSettings::CountCoin() - coins0, win ? ResultRules::kVideoCoins : 0) << win;
        EXPECT_EQ(GameSettings::CountN2O() - n2o0, win ? 0 : ResultRules::kVideoN2O) << win;
    }
}

TEST_F(ResultRulesTest, TheRateOfferOpensOnItsLevelsUntilTheGameWasRated) {
    struct Case {
        int level;
        // Level 16 stands here with a win and a loss, as the offer depends on the level and not on
        // the outcome.
        int standing;
        bool offered;
    } before[] = {{16, 0, true}, {16, 7, true}, {6, 0, true}, {15, 0, false}, {56, 0, false}};
    for (const auto& c : before) {
        Fresh();
        ResultRules rules;
        EXPECT_EQ(rules.Apply(Level(c.level), Hero(c.standing, 0, {40.f, 40.f, 40.f}, 2)).rateOffer, c.offered)
            << c.level;
    }
    Fresh();
    ResultRules rules;
    rules.Apply(Level(16), Hero(0, 0, {40.f, 40.f, 40.f}, 2));
    const int coins0 = GameSettings::CountCoin();
    EXPECT_TRUE(rules.PayRateReward());
    EXPECT_FALSE(rules.PayRateReward());
    EXPECT_EQ(GameSettings::CountCoin() - coins0, ResultRules::kRateCoins);
    EXPECT_EQ(GameSettings::IsRated(), 1);
    // The same level and result opened the offer above, so with a new rules object it is the
    // stored rating that has to keep it closed.
    ResultRules next;
    EXPECT_FALSE(next.Apply(Level(16), Hero(0, 0, {40.f, 40.f, 40.f}, 2)).rateOffer);
}

TEST_F(ResultRulesTest, APrizeRaceWinsByBeatingTheMatchTimeAndStoresNothing) {
    struct Case {
        float matchTime;
        std::array<float, 3> laps;
        bool win, newBest;
    } cases[] = {
        {kNone, {40.f, 40.f}, true, true},
        {90.f, {40.f, 40.f}, true, true},
        {70.f, {40.f, 40.f}, false, false},
        {kNone, {40.f, 0.f}, true, false},  // an untimed run is never uploaded
    };
    for (const auto& c : cases) {
        Fresh();
        // The match time is the level's stored record and is written before the level is looked
        // up. Two laps of 40 make 80, which beats 90 and loses to 70; with no time stored even an
        // untimed run wins.
        engine::Prefs::SetFloat("LevelRecordTime3", c.matchTime);
        const int coins0 = GameSettings::CountCoin();
        ResultRules rules;
        const Report& r = rules.ApplyPrize(Level(3), Hero(0, 0, c.laps, 2));
        EXPECT_EQ(r.outcome.win, c.win) << c.matchTime;
        EXPECT_EQ(r.newRecord, c.newBest) << c.matchTime;
        EXPECT_EQ(r.outcome.stars, 0);
        EXPECT_EQ(GameSettings::CountCoin(), coins0);
        // The stored time stays even when it was beaten: with 90 stored, the new best of 80
        // appears only in newRecord.
        EXPECT_FLOAT_EQ(Level(3).RecordTime(), c.matchTime);
    }
}

TEST_F(ResultRulesTest, NextLevelIsOfferedOnlyWhereANextLevelMayBeStarted) {
    using Kind = NextStep::Kind;
    struct Case {
        const char* what;
        int level;
        bool win, prize;
        int openTo;  // the level's chapter's furthest open level
        int carId;   // the player's car, -1 the first one
        Kind kind;
        // The level the step leads to, or -1 when it names none. The car screen carries one as
        // well, since the player is on the way to that level.
        int next;
    } cases[] = {
        {"a win with the next level open", 0, true, false, 1, -1, Kind::Level, 1},
        {"a loss", 0, false, false, 1, -1, Kind::None, -1},
        {"a win with the next level still locked", 0, true, false, 0, -1, Kind::None, -1},
        {"the chapter's last level with the next chapter locked", 5, true, false, 5, -1, Kind::None, -1},
        {"the last career level", 53, true, false, 5, -1, Kind::LevelList, -1},
        {"an exam passed", 54, true, false, 0, -1, Kind::ExamList, -1},
        {"the last exam lost", 62, false, false, 0, -1, Kind::ExamList, -1},
        {"a prize race", 3, true, true, 0, -1, Kind::PrizeList, -1},
        {"a car above the next level's class", 35, true, false, 5, 15, Kind::CarScreen, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare(c.level, 0, kNone, c.openTo, 0);
        if (c.carId >= 0) {
            // Level 36 is the first of chapter 6 (35 / 6 + 1), and Prepare has opened only chapter
            // 5. The value counts within the chapter, so 0 opens level 36; left locked, the row
            // would give None like the one for level 5 and the car would not matter.
            engine::Prefs::SetInt("UnlockChapterLevel" + std::to_string(c.level / 6 + 1), 0);
            CarInfoManager::ChangeCarById(c.carId);
            // Checks the row's own premise about the car table, so that a changed table stops the
            // test here and does not look like a wrong next step.
            ASSERT_LT(CarInfoManager::GetCurrentCarInfo()->ClassTypeId(), 2);
        }
        const NextStep next = NextLevelOf(c.level, c.win, c.prize);
        EXPECT_EQ(next.kind, c.kind);
        EXPECT_EQ(next.levelId, c.next);
    }
}

}  // namespace
