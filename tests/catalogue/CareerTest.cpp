// The career: chapters and their unlock levels, the level manager's pages, selection and unlock rules, exam
// tickets, stars and the upload queue.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/LevelInfoMatch.h"
#include "engine/store/Prefs.h"
#include "profile/SceneConstant.h"
#include "profile/services/RaceServices.h"

namespace {

// The prize-race flag and the race controller's current level are statics that outlive a test, so
// both are reset before and after each one. Because Fresh() calls the virtual TearDown() and
// SetUp(), a restart in the middle of a test resets them too.
class Career : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        SceneConstant::isAwardRank = false;
        services::RaceGhostManager::ResetForTests();
    }
    void TearDown() override {
        SceneConstant::isAwardRank = false;
        services::RaceGhostManager::ResetForTests();
        CatalogueFixture::TearDown();
    }
    static ChapterInfo& Chapter(int id) { return ChapterInfoData::datas()[id]; }
    // Writes the stored preference directly and so skips the unlock rules. The level is an index
    // within the chapter: -1 is closed, 0 to 5 is the highest open level, and 6 means the sixth
    // level has been won.
    static void OpenAt(int chapter, int level) {
        engine::Prefs::SetInt(content::Key("UnlockChapterLevel", chapter), level);
    }
};

TEST_F(Career, ChaptersHaveTheirRowsGidsTextsAndShopRows) {
    auto chapters = ChapterInfoData::datas();
    ASSERT_EQ(chapters.size(), 10u);
    for (int id = 0; id < 10; ++id) {
        EXPECT_EQ(chapters[id].GID(), 10001 + id);
        EXPECT_EQ(chapters[id].NameStringId(), 350 + id);
        EXPECT_EQ(chapters[id].HintStringId(), 360 + id);
        EXPECT_EQ(chapters[id].ShopInfoId(), 53 + id);
        // The exam chapter, id 9, carries rank 0; for the other chapters the rank equals the id.
        EXPECT_EQ(chapters[id].RankId(), id == 9 ? 0 : id);
        EXPECT_EQ(chapters[id].ChapterType(), 0);
    }
    // The first values past the table: GIDs end at 10010 and ids at 9, and a lookup beyond them
    // answers null.
    EXPECT_EQ(ChapterInfoData::GetByGID(10011), nullptr);
    EXPECT_EQ(ChapterInfoData::GetById(10), nullptr);
    EXPECT_EQ(chapters[0].NameString(), "Road for New Hand");
}

TEST_F(Career, AFreshProfileOpensChapterZeroOnly) {
    for (int id = 0; id < 10; ++id) {
        // Before Init() no key is stored, and an absent key reads as -1, which counts as locked,
        // even for chapter 0.
        EXPECT_EQ(Chapter(id).CurrentUnlockLevel(), -1);
        EXPECT_TRUE(Chapter(id).IsLocked());
    }
    LevelInfoManager::Init();
    EXPECT_FALSE(Chapter(0).IsLocked());
    EXPECT_EQ(Chapter(0).CurrentUnlockLevel(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("UnlockChapterLevel0", -1), 0);
    for (int id = 1; id < 10; ++id) {
        EXPECT_TRUE(Chapter(id).IsLocked()) << id;
        // Checks that the key is absent, because reading the level would not tell a missing key
        // from a stored -1.
        EXPECT_FALSE(engine::Prefs::HasKey(content::Key("UnlockChapterLevel", id))) << id;
    }
    EXPECT_FALSE(LevelInfoManager::IsLevelLocked(0, 0));
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(0, 1));
}

TEST_F(Career, StartUpLeavesAnOpenChapterZeroWhereItWas) {
    // Init() opens chapter 0 only when it is still closed; writing 0 unconditionally would throw
    // away a returning player's progress.
    OpenAt(0, 4);
    LevelInfoManager::Init();
    EXPECT_EQ(Chapter(0).CurrentUnlockLevel(), 4);
}

TEST_F(Career, StoredUnlockLevelsOutsideTheChapterStatesAreKeptInRange) {
    // Reading clamps to the range -1 to 6, so 17 comes back as 6 and -9 as -1.
    OpenAt(1, 17);
    OpenAt(2, -9);
    EXPECT_EQ(Chapter(1).CurrentUnlockLevel(), 6);
    EXPECT_EQ(Chapter(2).CurrentUnlockLevel(), -1);
    EXPECT_TRUE(Chapter(2).IsLocked());
}

TEST_F(Career, PagesHoldSixLevelsAndEveryOtherIdGivesTheExams) {
    LevelInfoManager::Init();
    for (int p = 0; p < 9; ++p) {
        const auto& page = LevelInfoManager::GetLevelInfosByChapterId(p);
        ASSERT_EQ(page.size(), 6u);
        // Page p holds rows 6p to 6p+5, so page 8 ends at level 53. Comparing addresses proves
        // that pages point into the table instead of holding copies, so a change to a row is seen
        // through its page.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(page[i], &LevelInfoData::datas()[6 * p + i]);
    }
    for (int id : {9, 12, -1}) {
        const auto& exams = LevelInfoManager::GetLevelInfosByChapterId(id);
        ASSERT_EQ(exams.size(), 9u) << id;
        EXPECT_EQ(exams.front()->Id(), 54);
        EXPECT_EQ(exams.back()->Id(), 62);
    }
    // The lookup by chapter id covers only the nine game chapters, 0 to 8; the exam chapter is
    // reached through GetExamChapter().
    EXPECT_EQ(LevelInfoManager::GetChapterInfoById(9), nullptr);
    EXPECT_EQ(LevelInfoManager::GetChapterInfoById(8), &Chapter(8));
    EXPECT_EQ(&LevelInfoManager::GetExamChapter(), &Chapter(9));
    EXPECT_EQ(LevelInfoManager::GetGameChapters().size(), 9u);
    // A second Init() must rebuild the lists and not append to them, or these counts would double.
    LevelInfoManager::Init();
    EXPECT_EQ(LevelInfoManager::GetGameChapters().size(), 9u);
    EXPECT_EQ(LevelInfoManager::GetLevelInfosByChapterId(9).size(), 9u);
    // The boundaries of the level ranges: 53 is the last level of chapter 8 (53 / 6 = 8), 54 is
    // the first exam, and 63 is one past the table.
    EXPECT_EQ(LevelInfoManager::GetChapterInfoByLevelInfoId(53), &Chapter(8));
    EXPECT_EQ(LevelInfoManager::GetChapterInfoByLevelInfoId(54), &Chapter(9));
    EXPECT_EQ(LevelInfoManager::GetChapterInfoByLevelInfoId(63), nullptr);
    EXPECT_EQ(LevelInfoManager::GetLevelInfoByLevelId(63), nullptr);
    EXPECT_EQ(LevelInfoManager::GetLevelInfoByGID(20013)->Id(), 12);
}

TEST_F(Career, SelectionOutsideTheTableFallsBackToLevelZero) {
    LevelInfoManager::Init();
    // 62 is the last row that can be selected; 63 and -1 lie just outside the table on either side
    // and give level 0.
    struct Case {
        int select, selected;
    } cases[] = {{17, 17}, {62, 62}, {63, 0}, {-1, 0}};
    for (const auto& c : cases) {
        LevelInfoManager::SetSelectedLevelInfo(c.select);
        EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), c.selected) << c.select;
    }
}

TEST_F(Career, InPrizeRaceModeTheSelectedLevelIsTheMatchLevel) {
    LevelInfoManager::Init();
    SceneConstant::isAwardRank = true;
    // With the mode on and no match set, the answer is null and not the career selection, so
    // callers in this mode must be ready for null.
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo(), nullptr);
    // A career race started before leaves its level with the race controller: still no match.
    services::RaceGhostManager::currentLevelInfo =
        std::shared_ptr<LevelInfo>(std::shared_ptr<LevelInfo>(), &LevelInfoData::datas()[4]);
    // The pointer above has an empty owner, so it refers to the table row without ever deleting
    // it. The row is a plain LevelInfo and not a LevelInfoMatch, which is why it is not returned.
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo(), nullptr);
    services::RaceGhostManager::currentLevelInfo = std::make_shared<LevelInfoMatch>(63, 20001, 5, 0, 2, 1, 2, 0.f);
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo(), services::RaceGhostManager::currentLevelInfo.get());
    SceneConstant::isAwardRank = false;
    // Once the mode is off, the match still held by the race controller is ignored and the career
    // selection, level 0 by default, applies again.
    EXPECT_EQ(LevelInfoManager::GetSelectedLevelInfo()->Id(), 0);
}

TEST_F(Career, LevelsOpenUpToTheChaptersUnlockLevel) {
    OpenAt(2, 3);
    LevelInfoManager::Init();
    // Chapter 2 starts at level 2 * 6 = 12, so unlock level 3 opens 12 to 15 and leaves 16 and 17
    // locked.
    for (int id = 12; id <= 15; ++id) EXPECT_FALSE(LevelInfoManager::IsLevelLocked(2, id)) << id;
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(2, 16));
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(2, 17));
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(3, 18));  // closed chapter
    for (int id = 54; id <= 62; ++id) EXPECT_FALSE(LevelInfoManager::IsLevelLocked(9, id)) << id;
    // Level 70 lies past the table and belongs to no chapter, and it is reported as not locked.
    EXPECT_FALSE(LevelInfoManager::IsLevelLocked(2, 70));
    // A chapter id that names no career chapter cannot open a career level.
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(9, 12));
    EXPECT_TRUE(LevelInfoManager::IsLevelLocked(-1, 0));
}

TEST_F(Career, WinningTheSixthLevelOpensTheNextChapter) {
    // Reaching 6 opens the next chapter at 0. A chapter already at 6 stays there but still opens a
    // closed successor, while a successor already open at 2 keeps its progress. Chapter 8 has only
    // the exam chapter after it, which stays at -1.
    struct Case {
        const char* name;
        int chapter, before;
        bool nextOpenBefore;
        int after;
        int nextAfter;  // unlock level of the next chapter afterwards
    } cases[] = {
        {"chapter 3 at 5", 3, 5, false, 6, 0},
        {"chapter 3 at 6, next closed", 3, 6, false, 6, 0},
        {"chapter 3 at 6, next open at 2", 3, 6, true, 6, 2},
        {"chapter 3 at 2", 3, 2, false, 3, -1},
        {"chapter 8 at 5", 8, 5, false, 6, -1},
    };
    for (const auto& c : cases) {
        // Each case needs an empty store; otherwise chapter 4, opened by the first case, would
        // still be open in the later ones.
        Fresh();
        OpenAt(c.chapter, c.before);
        if (c.nextOpenBefore) OpenAt(c.chapter + 1, 2);
        LevelInfoManager::Init();
        LevelInfoManager::UnlockNextLevel(c.chapter);
        EXPECT_EQ(Chapter(c.chapter).CurrentUnlockLevel(), c.after) << c.name;
        // Reads the store as well as the chapter, so that progress is known to be saved and not
        // merely held in memory.
        EXPECT_EQ(engine::Prefs::GetInt(content::Key("UnlockChapterLevel", c.chapter)), c.after) << c.name;
        EXPECT_EQ(Chapter(c.chapter + 1).CurrentUnlockLevel(), c.nextAfter) << c.name;
    }
}

TEST_F(Career, UnlockNextLevelIgnoresChaptersOutsideTheCareer) {
    LevelInfoManager::Init();
    OpenAt(9, 0);
    LevelInfoManager::UnlockNextLevel(9);
    LevelInfoManager::UnlockNextLevel(-1);
    // Even with 0 stored for it, the exam chapter reads as -1 after both calls.
    EXPECT_EQ(Chapter(9).CurrentUnlockLevel(), -1);
}

TEST_F(Career, ChapterUnlockNextLevelStopsAtSix) {
    // The first call goes from 5 to 6, the second finds the chapter at its top value and changes
    // nothing.
    OpenAt(4, 5);
    Chapter(4).UnlockNextLevel();
    EXPECT_EQ(Chapter(4).CurrentUnlockLevel(), 6);
    Chapter(4).UnlockNextLevel();
    EXPECT_EQ(Chapter(4).CurrentUnlockLevel(), 6);
}

TEST_F(Career, ExamTicketsAreHeldForOneAttemptAndOnlyForExams) {
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(55));
    LevelInfoManager::UseExam(55);
    EXPECT_FALSE(engine::Prefs::HasKey("ExamHavePermission55"));  // no ticket: nothing written
    LevelInfoManager::BuyExam(55);
    EXPECT_EQ(engine::Prefs::GetInt("ExamHavePermission55"), 1);
    EXPECT_TRUE(LevelInfoManager::IsExamBuyed(55));
    LevelInfoManager::UseExam(55);
    // Using a ticket writes 0 and leaves the key in place, unlike the case above where no key is
    // ever created.
    EXPECT_EQ(engine::Prefs::GetInt("ExamHavePermission55"), 0);
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(55));

    // 20 and 53 are career levels, 53 being the last before the exams, and 63 is just past the
    // last exam. For these, neither buying nor using may write a key.
    for (int id : {20, 53, 63}) {
        LevelInfoManager::BuyExam(id);
        LevelInfoManager::UseExam(id);
        EXPECT_FALSE(LevelInfoManager::IsExamBuyed(id)) << id;
        EXPECT_FALSE(engine::Prefs::HasKey(content::Key("ExamHavePermission", id))) << id;
    }
    // Only the exact value 1 counts as a ticket, not just any non-zero number.
    engine::Prefs::SetInt("ExamHavePermission56", 2);
    EXPECT_FALSE(LevelInfoManager::IsExamBuyed(56));
}

TEST_F(Career, StarsAddUpOverTheCareerAndNeverCountExams) {
    LevelInfoManager::Init();
    // Levels 0 and 5 are the first and last of chapter 0, giving 3 + 2 = 5; level 53 adds 1 in
    // chapter 8, so the career total is 6.
    LevelInfoData::datas()[0].SetUnlockStars(3);
    LevelInfoData::datas()[5].SetUnlockStars(2);
    LevelInfoData::datas()[53].SetUnlockStars(1);
    EXPECT_EQ(Chapter(0).StarCount(), 5);
    EXPECT_EQ(Chapter(8).StarCount(), 1);
    EXPECT_EQ(Chapter(9).StarCount(), 0);
    EXPECT_EQ(LevelInfoManager::StarCount(), 6);
}

TEST_F(Career, QueuedRecordsGoOutInLevelOrderAndNoneWhenNothingWaits) {
    LevelInfoManager::Init();
    // An empty queue is answered with no value at all, not with an empty list.
    EXPECT_FALSE(LevelInfoManager::GetNeedUploadRecords().has_value());
    // Saved in reverse, level 40 before level 3, to show that the result follows the table and not
    // the order of saving. The records carry GIDs, which are 20001 plus the level id: 20004 and
    // 20041.
    LevelInfoData::datas()[40].SaveRecord(30005, 1, 1);
    LevelInfoData::datas()[3].SaveRecord(30001, 0, 2);
    auto records = LevelInfoManager::GetNeedUploadRecords();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].levelId, 20004);
    EXPECT_EQ((*records)[1].levelId, 20041);
}

}  // namespace
