// Modes, tracks, car limits, help pages and tips: row counts, global ids, texts and the track data the race
// lays out.
#include <gtest/gtest.h>

#include <numeric>

#include "CatalogueFixture.h"
#include "catalogue/HelpInfoData.h"
#include "catalogue/LimitInfoData.h"
#include "catalogue/ModeInfoData.h"
#include "catalogue/TipInfo.h"
#include "catalogue/TrackInfoData.h"
#include "profile/text/StringData.h"

namespace {

using RaceContentTables = CatalogueFixture;

// Data is any table class with static datas(), GetById and GetByGID. The helper checks that a
// row's position is its id, that global ids rise by one from firstGid, and that both lookups
// answer null just outside the run. With 4 rows from 22001 the run is 22001 to 22004, so 22000 and
// 22005 must find nothing.
template <class Data>
void ExpectGidRun(int rows, int firstGid) {
    auto datas = Data::datas();
    // A wrong size has to stop the helper here, because the loop indexes datas up to rows. The
    // assertion returns from this helper only, so the calling test still goes on to its next
    // table.
    ASSERT_EQ(static_cast<int>(datas.size()), rows);
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(datas[i].Id(), i);
        EXPECT_EQ(datas[i].GID(), firstGid + i);
        // Addresses are compared, so the lookup must hand out the table's own row and not an equal
        // copy.
        EXPECT_EQ(Data::GetByGID(firstGid + i), &datas[i]);
    }
    EXPECT_EQ(Data::GetById(rows), nullptr);
    EXPECT_EQ(Data::GetById(-1), nullptr);
    EXPECT_EQ(Data::GetByGID(firstGid + rows), nullptr);
    EXPECT_EQ(Data::GetByGID(firstGid - 1), nullptr);
}

TEST_F(RaceContentTables, EachTableHasItsRowsAndGlobalIdRun) {
    ExpectGidRun<ModeInfoData>(ModeInfoData::_ID_MAX, 22001);
    ExpectGidRun<TrackInfoData>(TrackInfoData::_ID_MAX, 21001);
    ExpectGidRun<LimitInfoData>(LimitInfoData::_ID_MAX, 32001);
    // The runs above take their row counts from the same enums they check. These literals catch a
    // row that is added or dropped together with its enum value.
    EXPECT_EQ(ModeInfoData::_ID_MAX, 4);
    EXPECT_EQ(TrackInfoData::_ID_MAX, 7);
    EXPECT_EQ(LimitInfoData::_ID_MAX, 7);
}

TEST_F(RaceContentTables, ModesAndLimitsShowTheirTexts) {
    EXPECT_EQ(ModeInfoData::datas()[ModeInfoData::RACE_RANK].ModeName(), "Rank Race");
    EXPECT_EQ(ModeInfoData::datas()[ModeInfoData::RACE_LAP].Desc(), "Weed out last two in one lap.");
    // The exam mode is named though no level uses it.
    EXPECT_EQ(ModeInfoData::datas()[ModeInfoData::RACE_EXAM].ModeName(), "Skill Level Exam");
    EXPECT_EQ(ModeInfoData::datas()[ModeInfoData::RACE_EXAM].Desc(), "Ranking the top 1.");

    // Several limits share one hint: row 0 has its own text, rows 1 and 2 share 381, and rows 3 to
    // 6 share 382.
    const int hints[] = {380, 381, 381, 382, 382, 382, 382};
    for (int i = 0; i < LimitInfoData::_ID_MAX; ++i) EXPECT_EQ(LimitInfoData::datas()[i].StringId(), hints[i]) << i;
    EXPECT_EQ(LimitInfoData::datas()[LimitInfoData::LMT_CAR_ONLY].Hint(), "Limit Car");
}

TEST_F(RaceContentTables, TextsFollowALanguageSwitchMadeAfterTheTableWasBuilt) {
    // The reference is taken and its English text read before the switch, so a text cached in the
    // record would show up as a failure. The last check compares addresses, which proves that
    // string 374 is read from the Chinese row itself.
    const ModeInfo& rank = ModeInfoData::datas()[ModeInfoData::RACE_RANK];
    ASSERT_EQ(rank.ModeName(), "Rank Race");
    i18n::SetCurrentLanguage(StringData::LANGUAGE_Chinese);
    // The record keeps the id, not a text: the lookup now reads the other row.
    EXPECT_EQ(&rank.ModeName(), &StringData::data()[StringData::LANGUAGE_Chinese][374]);
}

TEST_F(RaceContentTables, APrizeRaceLimitOfAnUnknownGidIsFree) {
    // The limits run from 32001 to 32007, so 32006 is a real row, while 32008 lies one past the
    // end and 0 lies far outside. Both of those fall back to the free limit, so a caller gets a
    // usable row where GetByGID would give null.
    EXPECT_EQ(LimitInfoData::GetByGIDOrFree(32006).Id(), LimitInfoData::LMT_CAR_ONLY);
    EXPECT_EQ(LimitInfoData::GetByGIDOrFree(32008).Id(), LimitInfoData::LMT_FREE);
    EXPECT_EQ(LimitInfoData::GetByGIDOrFree(0).Id(), LimitInfoData::LMT_FREE);
}

TEST_F(RaceContentTables, TracksHoldTheirScenesPicturesAndNames) {
    // Scene names follow no numeric order and have to be listed by row. Pictures count from one,
    // so row 0 shows "track_1", and name ids run from 386 to 392.
    const char* scenes[] = {"S14", "S10", "S11", "S13", "S16", "S17", "S15"};
    for (int i = 0; i < TrackInfoData::_ID_MAX; ++i) {
        const TrackInfo& track = TrackInfoData::datas()[i];
        EXPECT_EQ(track.ModelName(), scenes[i]);
        EXPECT_EQ(track.TrackPic(), "track_" + std::to_string(i + 1));
        EXPECT_EQ(track.TrackNameStringId(), 386 + i);
    }
    EXPECT_EQ(TrackInfoData::datas()[TrackInfoData::TRACK_MONACO].TrackName(), "Monaco");
    // The trailing space belongs to the stored text, so trimming it would break this comparison.
    EXPECT_EQ(TrackInfoData::datas()[TrackInfoData::TRACK_NEVADA].TrackName(), "Nevada ");
    EXPECT_EQ(TrackInfoData::datas()[TrackInfoData::TRACK_NA5].Duration(), 4389);
}

TEST_F(RaceContentTables, EmptyNitroPlacesHaveNoDistanceAndNoLanes) {
    const TrackInfo& london = TrackInfoData::datas()[TrackInfoData::TRACK_LONDON];
    // An unused place is marked twice, by distance 0 and by an absent lane text, and both marks
    // are checked for places 2 and up.
    for (int place = 2; place < TrackInfo::PLACES; ++place) {
        EXPECT_EQ(london.N2OPoints()[place], 0);
        EXPECT_FALSE(london.N2OCounts()[place].has_value());
    }
    const TrackInfo& tokyo = TrackInfoData::datas()[TrackInfoData::TRACK_NA4];
    EXPECT_EQ(tokyo.N2OPoints()[3], 3075);
    // Comparing an optional with a text also proves that it holds a value, since an empty optional
    // equals no text.
    EXPECT_EQ(tokyo.N2OCounts()[3], "R");
    EXPECT_FALSE(tokyo.N2OCounts()[4].has_value());
    EXPECT_EQ(tokyo.TimeCheckPoints()[2], 2900);
    EXPECT_EQ(tokyo.TimeCheckPoints()[3], 0);
}

TEST_F(RaceContentTables, ATrackWrittenPlaceByPlaceIsTheRowOfTheTableAndKeepsNoDifficulty) {
    // Tokyo as the table lays it out: four nitro places, three checkpoints; the difficulty argument is dropped.
    const TrackInfo written(4, 21005, 390, "S16", "track_5", 3910, 7, 500, "LMR", 1100, "R", 2400, "LR", 3075, "R", 0,
                            std::nullopt, 940, 1910, 2900, 0, 0);
    // The local record lists distance and lanes in pairs, ending with the empty pair 0 and
    // nullopt, and then five checkpoints. The getters are compared one by one with the row, so a
    // constructor that shifted an argument would show in one of them.
    const TrackInfo* row = TrackInfoData::GetById(TrackInfoData::TRACK_NA4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(written.GID(), row->GID());
    EXPECT_EQ(written.ModelName(), row->ModelName());
    EXPECT_EQ(written.TrackPic(), row->TrackPic());
    EXPECT_EQ(written.Duration(), row->Duration());
    EXPECT_EQ(written.N2OPoints(), row->N2OPoints());
    EXPECT_EQ(written.N2OCounts(), row->N2OCounts());
    EXPECT_EQ(written.TimeCheckPoints(), row->TimeCheckPoints());
}

TEST_F(RaceContentTables, TracksLayOutFortyOneBottlesAndTwoOrThreeCheckpointsEach) {
    int bottles = 0;
    for (const auto& track : TrackInfoData::datas()) {
        int checkpoints = 0;
        for (int place = 0; place < TrackInfo::PLACES; ++place) {
            // A place has a lane text exactly when it has a distance.
            EXPECT_EQ(track.N2OPoints()[place] > 0, track.N2OCounts()[place].has_value()) << track.Id();
            // Each letter of a lane text counts as one bottle. Tokyo's "LMR", "R", "LR" and "R"
            // add 3 + 1 + 2 + 1 = 7 to the total.
            if (track.N2OCounts()[place]) bottles += static_cast<int>(track.N2OCounts()[place]->size());
            if (track.TimeCheckPoints()[place] > 0) ++checkpoints;
        }
        EXPECT_GE(checkpoints, 2) << track.Id();
        EXPECT_LE(checkpoints, 3) << track.Id();
    }
    EXPECT_EQ(bottles, 41);
}

TEST_F(RaceContentTables, HelpPagesRunInIdOrderAndJoinIntoOneScrollingText) {
    auto pages = HelpInfoData::datas();
    ASSERT_EQ(pages.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pages[i].Id(), i);
        EXPECT_EQ(pages[i].TxtQuestionId(), 329 + i);
        EXPECT_EQ(pages[i].TxtAnswerId(), 339 + i);
    }
    // Only the two ends of the joined text are checked: it starts with the first question, 329,
    // and ends with the tenth answer, 348, plus a line break.
    const std::string joined = HelpInfoData::JoinedText();
    const std::string& first = i18n::GetString(329);
    const std::string last = i18n::GetString(348) + "\n";
    EXPECT_EQ(joined.substr(0, first.size()), first);
    // Without this guard a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw instead of failing the check.
    ASSERT_GE(joined.size(), last.size());
    EXPECT_EQ(joined.substr(joined.size() - last.size()), last);
}

TEST_F(RaceContentTables, LoadingTipsAreAlwaysEmpty) {
    // With no rows to draw from, the random pick has to answer an empty text and must not index
    // the table.
    EXPECT_TRUE(TipInfoData::datas().empty());
    EXPECT_EQ(TipInfoModel::GetRandomTip(), "");
}

}  // namespace
