/*
 * Exercises the base layer under the content tables: tables and manager state that are built on
 * first use, lookups by id and GID, preference keys, and the arithmetic helpers. A small row type
 * and a counting builder stand in for real content, so the tests can see when a table is built.
 * The global reset drops what was built, and the next access builds it again.
 */
#include "catalogue/ContentTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "catalogue/ContentMath.h"
#include "catalogue/ContentRecord.h"

namespace {

struct Row : content::ContentRecord {
    using ContentRecord::ContentRecord;
};

int builds = 0;

// Counts its runs, so a test can tell a rebuild from a repeated read.
void BuildRows(std::vector<Row>& rows) {
    ++builds;
    rows.emplace_back(0, 40001);
    rows.emplace_back(1, 40003);  // out of row order on purpose
    rows.emplace_back(2, 40002);
}

TEST(ContentTable, BuildsOnFirstTouchAndAgainOnlyAfterAReset) {
    content::LazyTable<Row> table(&BuildRows);
    builds = 0;
    table.Rows();
    table.Rows();
    EXPECT_EQ(builds, 1);
    // The reset reaches this local table too, and the rebuild gives 3 rows again, not 6.
    content::ResetForTests();
    EXPECT_EQ(table.Rows().size(), 3u);
    EXPECT_EQ(builds, 2);
}

TEST(ContentTable, LooksUpByIdAndByGidAndAnswersNoneForUnknowns) {
    std::vector<Row> rows;
    BuildRows(rows);
    std::span<Row> span(rows);
    EXPECT_EQ(content::ById(span, 2), &rows[2]);
    EXPECT_EQ(content::ById(span, -1), nullptr);
    EXPECT_EQ(content::ById(span, 3), nullptr);
    // GID 40002 sits in row 2 and not row 1, so an offset from the first GID would find the wrong
    // row.
    EXPECT_EQ(content::ByGID(span, 40002), &rows[2]);
    EXPECT_EQ(content::ByGID(span, 40004), nullptr);
}

TEST(ContentTable, PerIdKeysAppendTheDecimalNumberWithoutSeparator) {
    EXPECT_EQ(content::Key("LevelunlockStars", 12), "LevelunlockStars12");
    EXPECT_EQ(content::Key("LV_Upload", 20001), "LV_Upload20001");
    EXPECT_EQ(content::Key("UnlockChapterLevel", 0), "UnlockChapterLevel0");
}

TEST(ContentTable, ManagerStateStartsFreshAfterAReset) {
    content::LazyState<std::vector<int>> state;
    state.Get().push_back(7);
    EXPECT_EQ(state.Get().size(), 1u);
    content::ResetForTests();
    EXPECT_TRUE(state.Get().empty());
}

TEST(ContentMath, SumsSaturateInsteadOfWrapping) {
    struct Case {
        // The operands are long long so that a sum such as INT_MAX + 1 can be formed before it is
        // limited to the int range.
        long long a, b;
        int sum;
    } cases[] = {
        {1000, 250, 1250}, {INT_MAX, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, -1, INT_MIN}, {-50, 20, -30},
    };
    for (const auto& c : cases) EXPECT_EQ(content::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(ContentMath, StoredIndexesOutsideTheirTableFallBack) {
    // 15 is the last valid index of a table of 16; 16 and -1 give the third argument instead.
    EXPECT_EQ(content::IndexOr(15, 16, 0), 15);
    EXPECT_EQ(content::IndexOr(16, 16, 0), 0);
    EXPECT_EQ(content::IndexOr(-1, 16, 3), 3);
}

}  // namespace
