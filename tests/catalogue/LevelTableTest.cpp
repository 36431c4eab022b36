// The level table: rows and global ids, the sums of its reward columns, the exam rows, and the match level of
// prize and ghost races.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoMatch.h"
#include "catalogue/LimitInfo.h"
#include "catalogue/ModeInfoData.h"
#include "catalogue/ShopInfoData.h"
#include "catalogue/TrackInfoData.h"

namespace {

using LevelTable = CatalogueFixture;

// The first 54 rows form nine chapters of six, so row 53 is in chapter 53 / 6 = 8. Rows 54 to 62
// are the exams and share chapter id 9.
TEST_F(LevelTable, HoldsSixtyThreeRowsWithTheLevelGidRun) {
    auto levels = LevelInfoData::datas();
    ASSERT_EQ(levels.size(), 63u);
    for (int id = 0; id < 63; ++id) {
        EXPECT_EQ(levels[id].Id(), id);
        EXPECT_EQ(levels[id].GID(), 20001 + id);
        EXPECT_EQ(levels[id].ChapterId(), id < 54 ? id / 6 : 9) << id;
        EXPECT_EQ(levels[id].IsExam(), id >= 54) << id;
    }
    // Lookups outside the table answer null rather than the nearest row. The last GID is 20063, so
    // 20064 is the first one past the end.
    EXPECT_EQ(LevelInfoData::GetById(63), nullptr);
    EXPECT_EQ(LevelInfoData::GetById(-1), nullptr);
    EXPECT_EQ(LevelInfoData::GetByGID(20064), nullptr);
    EXPECT_EQ(LevelInfoData::GetByGID(20063)->Id(), LevelInfoData::LEVEL_L9);
}

// The totals catch a mistyped cell without repeating the table here. A deliberate change to a
// reward, lap count, direction or mode has to be matched in the figures below.
TEST_F(LevelTable, RewardColumnsAddUpToTheTableTotals) {
    long long firstCoins = 0, recordCoins = 0, firstSkill = 0, recordSkill = 0, laps = 0;
    long long starCoins[3] = {0, 0, 0};
    int reverse = 0, modes[3] = {0, 0, 0};
    for (const auto& level : LevelInfoData::datas()) {
        firstCoins += level.FirstPassRewardCoin();
        recordCoins += level.RecordRewardCoin();
        firstSkill += level.FirstPassRewardSkilPoint();
        recordSkill += level.RecordRewardSkillPoint();
        for (int s = 0; s < 3; ++s) starCoins[s] += level.StarRewardCoin()[s];
        laps += level.RoundAmount();
        // IsReverse() answers true for a level driven forward, so the rows answering false are the
        // ones counted as reverse.
        reverse += level.IsReverse() ? 0 : 1;
        // The mode id is used directly as an index, so every row's id must be 0, 1 or 2. The three
        // counts, 40 + 13 + 10, cover all 63 rows.
        ++modes[level.RaceTypeId()];
        EXPECT_EQ(level.PlayRewardCoin(), level.IsExam() ? 0 : 10);
        EXPECT_EQ(level.PlayRewardSkillPoint(), level.IsExam() ? 0 : 5);
    }
    EXPECT_EQ(firstCoins, 288000);
    EXPECT_EQ(recordCoins, 32100);
    EXPECT_EQ(starCoins[0], 30900);
    EXPECT_EQ(starCoins[1], 19450);
    EXPECT_EQ(starCoins[2], 11700);
    EXPECT_EQ(firstSkill, 573700);
    EXPECT_EQ(recordSkill, 16340);
    EXPECT_EQ(laps, 133);
    EXPECT_EQ(reverse, 24);
    EXPECT_EQ(modes[ModeInfoData::RACE_RANK], 40);
    EXPECT_EQ(modes[ModeInfoData::RACE_TIME], 13);
    EXPECT_EQ(modes[ModeInfoData::RACE_LAP], 10);
}

// Follows the ids in one row to the records they name. The star times run from the strictest at
// index 0 to the most generous at index 2, 79.08 against 84.88 seconds.
TEST_F(LevelTable, RowsResolveTheirTrackModeLimitAndStarTimes) {
    const LevelInfo& level = LevelInfoData::datas()[LevelInfoData::LEVEL_21];
    EXPECT_EQ(level.TrackInfo().Id(), TrackInfoData::TRACK_MONACO);
    EXPECT_EQ(level.RaceType().Id(), ModeInfoData::RACE_TIME);
    EXPECT_EQ(level.LimitType().Id(), 1);
    EXPECT_EQ(level.LimitId(), 2);
    EXPECT_FLOAT_EQ(level.TimeLimitPassStandard()[0], 79.08f);
    EXPECT_FLOAT_EQ(level.TimeLimitPassStandard()[2], 84.88f);
    EXPECT_TRUE(level.IsReverse());  // true: driven forward
    EXPECT_FALSE(LevelInfoData::datas()[LevelInfoData::LEVEL_15].IsReverse());
}

// Every career level points to the same free ticket, while an exam points to the ticket of its own
// rank, with a price and a text that names the rank.
TEST_F(LevelTable, CareerLevelsEnterWithTheFreeTicketAndExamsWithTheirRanksTicket) {
    for (int id = 0; id < 54; ++id) {
        ShopInfo& ticket = LevelInfoData::datas()[id].TicketInfo();
        EXPECT_EQ(ticket.Id(), ShopInfoData::GOOD_TKT_FREE);
    }
    // Compared with the string table through the ticket's own name id, so the free ticket is
    // expected to show its plain goods name instead of an exam sentence.
    EXPECT_EQ(ShopInfoData::datas()[ShopInfoData::GOOD_TKT_FREE].BuyInfo()->Name(),
              i18n::GetString(ShopInfoData::datas()[ShopInfoData::GOOD_TKT_FREE].GoodNameId()));

    ShopInfo& exam = LevelInfoData::datas()[LevelInfoData::LEVEL_L3].TicketInfo();
    EXPECT_EQ(exam.Id(), ShopInfoData::GOOD_TKT_RANK3);
    EXPECT_EQ(exam.BuyInfo()->Name(), "Take part in the exam Race King Ⅱ.");
    EXPECT_EQ(exam.BuyInfo()->Desc(), "You can take part in the exam Race King Ⅱ at once.");
    EXPECT_EQ(exam.BuyInfo()->Currency(), 3800);
}

// Only direction 1 means forward; 0 and 2 both give a reverse race. The id 63 lies just past the
// table's last row, and the laps and record time come straight from the last two arguments.
TEST_F(LevelTable, AMatchLevelIsFreeRewardlessAndTakesTheGivenDirectionAndTime) {
    struct Case {
        int direction;
        bool forward;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        LevelInfoMatch match(63, 20001, 9, 0, TrackInfoData::TRACK_NA5, c.direction, 3, 92.5f);
        EXPECT_EQ(match.IsReverse(), c.forward) << c.direction;
        EXPECT_EQ(match.ChapterId(), 9);
        // A match id of 9 is a prize race, not an exam: nothing indexes the skill ranks with it.
        EXPECT_FALSE(match.IsExam());
        EXPECT_EQ(match.CurrentMostCoin(), 0);
        EXPECT_EQ(match.CurrentMostSkillPoint(), 0);
        EXPECT_EQ(match.TicketInfo().Id(), 0);
        EXPECT_EQ(match.LimitTypeId(), 0);
        EXPECT_EQ(match.LimitId(), 0);
        EXPECT_EQ(match.TimeLimitPassStandard(), (std::array<float, 3>{0.f, 0.f, 0.f}));
        EXPECT_EQ(match.FirstPassRewardCoin() + match.RecordRewardCoin() + match.FirstPassRewardSkilPoint(), 0);
        // The record is the 92.5 passed in, not the -1 of a level without a record, while fails
        // and stars start at 0.
        EXPECT_FLOAT_EQ(match.RecordTime(), 92.5f);
        EXPECT_EQ(match.FailTimes(), 0);
        EXPECT_EQ(match.UnlockStars(), 0);
        EXPECT_EQ(match.RoundAmount(), 3);
    }
}

}  // namespace
