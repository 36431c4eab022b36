// Skill ranks: the table, the rank a total gives, the saved total that only grows, and the chapters that
// points and passed exams open.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "FakePlatform.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/ChapterInfoData.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace {

// Adds a fake platform to the catalogue fixture, so that tests can read which ranks were reported.
// The pointer is borrowed from Install and never deleted here. Teardown runs in the reverse order
// of setup: the platform is reset before the base fixture is taken down.
class SkillRank : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        platform = &FakePlatform::Install();
    }
    void TearDown() override {
        PlatformUtil::ResetForTests();
        CatalogueFixture::TearDown();
    }
    // Ids are collected in table order, so a test can compare the whole list and also notice a
    // chapter that was opened by mistake.
    static std::vector<int> OpenChapters() {
        std::vector<int> open;
        for (const auto& c : ChapterInfoData::datas()) {
            if (!c.IsLocked()) open.push_back(c.Id());
        }
        return open;
    }
    FakePlatform* platform = nullptr;
};

TEST_F(SkillRank, TheTableHoldsTenRanksWithTheirThresholdsMedalsAndBonuses) {
    auto ranks = ArchiveInfoData::datas();
    ASSERT_EQ(ranks.size(), 10u);
    const int thresholds[] = {0, 1000, 4000, 8000, 15000, 25000, 40000, 60000, 100000, 200000};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ranks[i].GID(), 50001 + i);
        EXPECT_EQ(ranks[i].SkillPoint(), thresholds[i]);
        // The nitro bonus grows by 5 with each rank, from 30 at rank 0 to 75 at rank 9.
        EXPECT_EQ(ranks[i].N2OAddon(), 30 + 5 * i);
        EXPECT_EQ(ranks[i].NameStringId(), 531 + i);
    }
    EXPECT_EQ(ArchiveInfoData::GetByGID(50011), nullptr);
    EXPECT_EQ(ArchiveInfoManager::GetArchivementById(10), nullptr);
    EXPECT_EQ(ranks[0].ArchiveName(), "New Hand");
    EXPECT_EQ(ranks[9].Icon(), "medal_10");
    // The large icon does not simply follow the rank number: rank 7 shows "medal_05", while ranks
    // 2 and 3 show "medal_03" and "medal_04".
    EXPECT_EQ(ranks[7].IconLarge(), "medal_05");
    EXPECT_EQ(ranks[2].IconLarge(), "medal_03");
    EXPECT_EQ(ranks[3].IconLarge(), "medal_04");
    EXPECT_EQ(ranks[2].IconForeground(), "medal_03_foreground");
}

TEST_F(SkillRank, AFreshProfileIsRankZeroWithNoExamPassed) {
    ArchiveInfoManager::Init();
    EXPECT_EQ(ArchiveInfoManager::SkillPoint(), 0);
    // The rank is kept in a reference because every query sends a report. Asking a second time
    // would add a third entry to the list checked at the end.
    ArchiveInfo& rank = ArchiveInfoManager::GetCurrentArchivement();
    EXPECT_EQ(rank.Id(), 0);
    EXPECT_EQ(rank.Icon(), "medal_01");
    EXPECT_EQ(rank.N2OAddon(), 30);
    EXPECT_EQ(ArchiveInfoManager::PassCount(), 0);
    EXPECT_EQ(platform->rankReports, (std::vector<int>{0, 0}));  // Init reports once, then every query
}

TEST_F(SkillRank, ATotalGivesTheHighestRankWhoseThresholdItReaches) {
    // A threshold belongs to the rank it opens, so 59999 is still rank 6 and 60000 is rank 7.
    // Totals below zero stay at rank 0, and those beyond the last threshold stay at rank 9.
    struct Case {
        int points, rank;
    } cases[] = {{-5, 0}, {0, 0}, {999, 0}, {1000, 1}, {59999, 6}, {60000, 7}, {199999, 8}, {200000, 9}, {5000000, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveInfoManager::GetArchivementBySkillPoint(c.points).Id(), c.rank) << c.points;
    EXPECT_TRUE(platform->rankReports.empty());  // other players' ranks are not reported
}

TEST_F(SkillRank, ASavedTotalThatIsNoNumberReadsAsZero) {
    // "12x" shows that a number followed by other characters is refused as a whole and not read as
    // 12. The last text is all digits but too large for an int, and it also gives 0.
    for (const char* text : {"abc", "12x", "", "99999999999999"}) {
        Fresh();
        engine::Prefs::SetString("CurrentArchivementSkillPoint", text);
        ArchiveInfoManager::Init();
        EXPECT_EQ(ArchiveInfoManager::SkillPoint(), 0) << text;
    }
}

TEST_F(SkillRank, AddingPointsSavesTheTextAndOpensChaptersUpToTheNewRank) {
    ArchiveInfoManager::Init();
    // Capturing starts after Init, so only lines written from here on are counted.
    engine::LogCapture log;
    ArchiveInfoManager::AddSkillPoint(1000);
    EXPECT_EQ(engine::Prefs::GetString("CurrentArchivementSkillPoint"), "1000");
    EXPECT_EQ(ArchiveInfoManager::GetCurrentArchivement().Id(), 1);
    EXPECT_EQ(OpenChapters(), (std::vector<int>{0, 1}));
    // One line reports the points, and one follows for each of the chapters 0 and 1 that rank 1
    // opens. The size is asserted because the lines are indexed below.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], "Add skill point : 1000");
    // Searching backwards from position 0 tests for a prefix, so the rest of the line is left
    // open.
    EXPECT_EQ(log.Lines()[1].rfind("Unlock chapter : ", 0), 0u);
    EXPECT_EQ(log.Lines()[2].rfind("Unlock chapter : ", 0), 0u);
}

TEST_F(SkillRank, NegativePointsChangeNothingButStillReopenTheCurrentRanksChapters) {
    ArchiveInfoManager::SetSkillPoint(4000);
    engine::LogCapture log;
    ArchiveInfoManager::AddSkillPoint(-50);
    EXPECT_EQ(ArchiveInfoManager::SkillPoint(), 4000);
    EXPECT_EQ(OpenChapters(), (std::vector<int>{0, 1, 2}));
    // 4000 points are rank 2, so three chapter lines follow the one for the addition, although the
    // total did not change.
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(SkillRank, TheTopRankOpensNothingByPoints) {
    // 150000 points are rank 8, yet setting them opens no chapter, because only adding points
    // does. The addition gives 210000, which is rank 9, and that rank opens none either.
    ArchiveInfoManager::SetSkillPoint(150000);
    ArchiveInfoManager::AddSkillPoint(60000);
    EXPECT_EQ(ArchiveInfoManager::GetCurrentArchivement().Id(), 9);
    EXPECT_TRUE(OpenChapters().empty());
}

TEST_F(SkillRank, TheTotalOnlyGrowsAndSaturatesInsteadOfWrapping) {
    ArchiveInfoManager::SetSkillPoint(9000);
    ArchiveInfoManager::SetSkillPoint(8000);
    EXPECT_EQ(ArchiveInfoManager::SkillPoint(), 9000);
    ArchiveInfoManager::SetSkillPoint(2147483000);
    // The sum would be 2148483000, above the largest int, so the total stops at 2147483647. The
    // saved text must show the same value.
    ArchiveInfoManager::AddSkillPoint(1000000);
    EXPECT_EQ(ArchiveInfoManager::SkillPoint(), 2147483647);
    EXPECT_EQ(engine::Prefs::GetString("CurrentArchivementSkillPoint"), "2147483647");
}

TEST_F(SkillRank, PassingAnExamLiftsThePointsToTheRankAndOpensItsChapters) {
    // An exam lifts the total to the threshold of its rank and never lowers it: 2500 becomes 8000
    // for rank 3, while 9000 stays. Rank 9 opens all ten chapters this way, unlike the route by
    // points.
    struct Case {
        int rank, pointsBefore, pointsAfter;
        std::vector<int> open;
    } cases[] = {
        {3, 2500, 8000, {0, 1, 2, 3}},
        {3, 9000, 9000, {0, 1, 2, 3}},
        {9, 0, 200000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        // Each case needs a clean profile, since an exam left over from the case before would make
        // the pass count 2.
        Fresh();
        ArchiveInfoManager::SetSkillPoint(c.pointsBefore);
        ArchiveInfoData::datas()[c.rank].ObtainByExam();
        EXPECT_EQ(ArchiveInfoManager::SkillPoint(), c.pointsAfter) << c.rank;
        EXPECT_EQ(OpenChapters(), c.open) << c.rank;
        EXPECT_TRUE(ArchiveInfoData::datas()[c.rank].IsObtainedByExam());
        EXPECT_EQ(engine::Prefs::GetInt(content::Key("ObtainArchiveByExam", c.rank)), 1);
        EXPECT_EQ(ArchiveInfoManager::PassCount(), 1);
    }
}

TEST_F(SkillRank, OnlyAStoredOneCountsAsObtainedByExam) {
    // The flags are written straight to the store. A 2 is not zero, yet it does not count as
    // passed, and the pass count follows the same rule.
    engine::Prefs::SetInt("ObtainArchiveByExam2", 2);
    engine::Prefs::SetInt("ObtainArchiveByExam4", 1);
    EXPECT_FALSE(ArchiveInfoData::datas()[2].IsObtainedByExam());
    EXPECT_TRUE(ArchiveInfoData::datas()[4].IsObtainedByExam());
    EXPECT_EQ(ArchiveInfoManager::PassCount(), 1);
}

}  // namespace
