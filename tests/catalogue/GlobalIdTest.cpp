// The global ids that leave the program (online records, replays, analytics): each table's run, and lookups by a
// GID just outside it answering none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "catalogue/AIInfoData.h"
#include "catalogue/ArchiveInfoData.h"
#include "catalogue/BrandInfoData.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/ClassInfoData.h"
#include "catalogue/ContentTable.h"
#include "catalogue/DailyInfoData.h"
#include "catalogue/LevelInfoData.h"
#include "catalogue/PaintInfoData.h"
#include "catalogue/RoleInfoData.h"
#include "catalogue/TypeInfoData.h"

namespace {

using GlobalIds = CatalogueFixture;

// Describes one table without naming its record type. The two std::function members hide the type,
// so tables of different records can sit together in one array and go through one loop.
struct GidRun {
    const char* table;
    int rows;
    int firstGid;
    // Every row's (id, GID) in row order, and whether the table finds a GID.
    std::function<std::vector<std::pair<int, int>>()> ids;
    std::function<bool(int)> finds;
};

// Copies each row's id and GID into plain integer pairs, so the caller can compare tables without
// knowing their record type. Record is deduced from the argument, so the argument must already be
// a std::span.
template <class Record>
std::vector<std::pair<int, int>> IdsOf(std::span<Record> rows) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : rows) out.emplace_back(r.Id(), r.GID());
    return out;
}

// Builds the description for one table class. The lambdas capture nothing and call Data::datas()
// only when run, so the table is read inside the test rather than while the array is being filled.
template <class Data>
GidRun RunOf(const char* table, int rows, int firstGid) {
    return {table, rows, firstGid, [] { return IdsOf(Data::datas()); },
            [](int gid) { return content::ByGID(Data::datas(), gid) != nullptr; }};
}

// Row i must have id i and GID firstGid + i, without gaps. The levels, for example, run from 20001
// to 20063 over 63 rows. A row inserted in the middle would shift the GIDs after it, and those
// numbers are already held outside the program.
TEST_F(GlobalIds, EachTableCarriesItsRunInRowOrder) {
    const GidRun runs[] = {
        RunOf<ChapterInfoData>("chapters", 10, 10001),    RunOf<LevelInfoData>("levels", 63, 20001),
        RunOf<AIInfoData>("opponents", 441, 23001),       RunOf<RoleInfoData>("drivers", 16, 24001),
        RunOf<ClassInfoData>("classes", 4, 33001),        RunOf<PaintInfoData>("paints", 112, 34001),
        RunOf<BrandInfoData>("makes", 15, 35001),         RunOf<TypeInfoData>("goods kinds", 10, 41001),
        RunOf<ArchiveInfoData>("skill ranks", 10, 50001), RunOf<DailyInfoData>("sign-in days", 7, 60001),
    };
    for (const GidRun& run : runs) {
        SCOPED_TRACE(run.table);
        const auto ids = run.ids();
        // Stops the test on a wrong row count, because the loop below indexes ids up to run.rows.
        ASSERT_EQ(static_cast<int>(ids.size()), run.rows);
        for (int i = 0; i < run.rows; ++i) {
            EXPECT_EQ(ids[static_cast<std::size_t>(i)].first, i);
            EXPECT_EQ(ids[static_cast<std::size_t>(i)].second, run.firstGid + i);
        }
        // Checks both edges of the run. For levels, 20063 is found, while 20000 and 20064 are not.
        EXPECT_TRUE(run.finds(run.firstGid + run.rows - 1));
        EXPECT_FALSE(run.finds(run.firstGid - 1));
        EXPECT_FALSE(run.finds(run.firstGid + run.rows));
    }
}

}  // namespace
