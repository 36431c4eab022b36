// The opponent table is data written by a generator; these checks hold it to every balance rule of the
// career and exams, so neither a re-run nor a hand edit can quietly break them.
#include "catalogue/AIInfoData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "catalogue/AIInfoManager.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/CarInfo.h"
#include "catalogue/PaintInfo.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/RoleInfoData.h"
#include "catalogue/UpgradeInfoData.h"
#include "profile/text/i18n.h"

namespace {

// Gives the tests short ways into the tables. Level asks the manager, which answers an unknown
// level with an empty span, while many tests read AIInfoData::Inner directly. Speed and Accel give
// a car's figures at an upgrade level, counted from 0 to 5.
class AIInfoTable : public CatalogueFixture {
protected:
    std::span<AIInfo> Level(int id) { return AIInfoManager::GetAIInfosByLevelId(id); }
    int Speed(int car, int level) { return UpgradeInfoData::Inner(car)[static_cast<std::size_t>(level)].MaxSpeed(); }
    int Accel(int car, int level) { return UpgradeInfoData::Inner(car)[static_cast<std::size_t>(level)].Accele(); }
};

// One opponent as written in the table below. The fields are filled by position, so their order
// must stay that of the rows; driver is compared with RoleInfoId and steering with AIRotate.
struct GivenRow {
    int driver, aiLevel, car, paint, group;
    const char* rhythm;
    int steering, compensate, nitro, speed, accel;
};

// The four hand-tuned levels, as the designers wrote them.
const std::map<int, std::array<GivenRow, 7>> GIVEN = {
    {0,
     {{{15, 2, 0, 2, 0, "Lead", 3, -1, 0, 181, 19},
       {14, 2, 0, 3, 0, "Lead", 3, -1, 0, 181, 19},
       {13, 2, 0, 4, 1, "Lead", 3, -1, 0, 191, 19},
       {12, 4, 0, 5, 1, "Lead", 3, -1, 0, 191, 19},
       {11, 4, 0, 6, 1, "Lead", 3, -1, 0, 191, 19},
       {10, 4, 1, 8, 2, "Stale", 3, 0, 0, 214, 21},
       {9, 6, 1, 7, 2, "Stale", 3, 0, 0, 224, 21}}}},
    {24,
     {{{15, 2, 4, 40, 0, "Lead", 8, -1, 1, 310, 37},
       {14, 2, 5, 29, 1, "Stale", 7, -1, 2, 320, 39},
       {13, 2, 6, 48, 1, "Stale", 6, -1, 1, 333, 39},
       {12, 4, 7, 70, 1, "Stale", 6, -1, 2, 338, 45},
       {11, 4, 8, 49, 2, "Surpass", 5, 0, 1, 343, 47},
       {10, 4, 9, 56, 2, "Stale", 5, 0, 1, 343, 49},
       {9, 6, 10, 63, 2, "Stale", 5, 0, -1, 348, 49}}}},
    {53,
     {{{9, 6, 12, 88, 2, "Stale", 10, 0, 5, 390, 56},
       {8, 6, 13, 92, 2, "Stale", 10, 0, 4, 407, 60},
       {6, 7, 14, 102, 2, "Stale", 10, 0, 2, 420, 60},
       {4, 7, 14, 99, 2, "Stale", 10, 0, 3, 420, 60},
       {2, 9, 15, 105, 2, "Stale", 10, 0, -1, 434, 55},
       {1, 9, 15, 108, 2, "Stale", 10, 0, -1, 443, 60},
       {0, 9, 15, 111, 2, "Stale", 10, 0, 2, 443, 60}}}},
    {54,
     {{{12, 4, 0, 2, 1, "Stale", 10, -1, 1, 235, 23},
       {14, 2, 0, 5, 1, "Stale", 10, -1, 2, 240, 24},
       {10, 4, 1, 12, 1, "Stale", 9, -1, 2, 258, 25},
       {9, 6, 1, 13, 1, "Stale", 9, -1, 1, 263, 26},
       {6, 7, 2, 20, 1, "Stale", 7, -1, 2, 277, 27},
       {4, 7, 2, 17, 2, "Stale", 6, 0, -1, 282, 30},
       {5, 7, 2, 14, 2, "Stale", 5, 0, -1, 282, 33}}}},
};

// A run of levels, both ends included, with the smallest and largest value its rows may hold in
// each column.
struct Block {
    int firstLevel, lastLevel;
    std::pair<int, int> cars, speed, accel, steering, nitro;
};

// What each stretch of the career and the exams races with: every range is reached at both ends.
const Block BLOCKS[] = {
    {0, 5, {0, 2}, {181, 282}, {19, 30}, {2, 4}, {-1, 2}},
    {6, 11, {0, 4}, {238, 315}, {24, 37}, {3, 10}, {-1, 3}},
    {12, 17, {1, 6}, {250, 333}, {23, 39}, {3, 10}, {-1, 3}},
    {18, 23, {2, 9}, {282, 350}, {27, 54}, {4, 10}, {-1, 5}},
    {24, 29, {4, 12}, {310, 390}, {37, 56}, {5, 10}, {-1, 4}},
    {30, 35, {7, 15}, {345, 443}, {50, 60}, {6, 10}, {-1, 4}},
    {36, 41, {3, 5}, {271, 320}, {23, 39}, {4, 10}, {-1, 3}},
    {42, 47, {6, 10}, {318, 355}, {32, 54}, {6, 9}, {-1, 3}},
    {48, 53, {11, 15}, {370, 443}, {50, 60}, {6, 10}, {-1, 5}},
    {54, 55, {0, 2}, {230, 284}, {22, 33}, {5, 10}, {-1, 3}},
    {56, 57, {3, 5}, {281, 320}, {23, 39}, {7, 10}, {-1, 3}},
    {58, 59, {6, 10}, {314, 355}, {29, 54}, {8, 10}, {-1, 3}},
    {60, 62, {11, 15}, {352, 435}, {40, 60}, {7, 10}, {-1, 5}},
};

// Returns the smallest and largest value. The list must not be empty, as both iterators are
// dereferenced; every block has at least two levels of opponents to fill it.
std::pair<int, int> Span(const std::vector<int>& values) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return {*lo, *hi};
}

// Compares the four levels field by field with the copy above, so a generator run that rewrites
// one of them fails with its level and slot named. Slots count from 1 in the messages and from 0
// in the code.
TEST_F(AIInfoTable, TheHandTunedLevelsAreKeptVerbatim) {
    for (const auto& [levelId, rows] : GIVEN) {
        std::span<AIInfo> level = Level(levelId);
        ASSERT_EQ(level.size(), 7u);
        for (std::size_t s = 0; s < 7; ++s) {
            SCOPED_TRACE("level " + std::to_string(levelId) + " slot " + std::to_string(s + 1));
            const AIInfo& r = level[s];
            const GivenRow& g = rows[s];
            // Ids run through the table seven to a level. Level 24, slot 4 has s = 3, which makes
            // id 7 x 24 + 3 = 171 and GID 23001 + 171 = 23172.
            EXPECT_EQ(r.ID(), 7 * levelId + static_cast<int>(s));
            EXPECT_EQ(r.GID(), 23001 + r.ID());
            EXPECT_EQ(r.RoleInfoId(), g.driver);
            EXPECT_EQ(r.AILevel(), g.aiLevel);
            EXPECT_EQ(r.CarId(), g.car);
            EXPECT_EQ(r.CarPaintId(), g.paint);
            EXPECT_EQ(r.AIGroup(), g.group);
            EXPECT_EQ(r.AIRhythmType(), g.rhythm);
            EXPECT_EQ(r.AIRotate(), g.steering);
            EXPECT_EQ(r.AICompensate(), g.compensate);
            EXPECT_EQ(r.AIN2OAmount(), g.nitro);
            EXPECT_EQ(r.MaxSpeed(), g.speed);
            EXPECT_EQ(r.Accele(), g.accel);
            EXPECT_EQ(r.AIUnfollow(), 0);
            EXPECT_EQ(r.AICrush(), 0);
            EXPECT_EQ(r.AIBlock(), 0);
        }
    }
}

// Holds the rules that bind a row to its level, its driver, its car and the row before it. The 441
// rows are 63 levels of seven.
TEST_F(AIInfoTable, EveryRowKeepsTheRulesOfItsLevel) {
    ASSERT_EQ(AIInfoData::datas().size(), 441u);
    for (int levelId = 0; levelId < 63; ++levelId) {
        SCOPED_TRACE("level " + std::to_string(levelId));
        std::span<AIInfo> level = AIInfoData::Inner(levelId);
        std::set<int> drivers;
        for (std::size_t s = 0; s < level.size(); ++s) {
            const AIInfo& r = level[s];
            EXPECT_EQ(r.ID(), 7 * levelId + static_cast<int>(s));
            EXPECT_EQ(r.GID(), 23001 + r.ID());
            EXPECT_EQ(r.LevelId(), levelId);
            drivers.insert(r.RoleInfoId());
            // The driver must resolve before its rank is read on the next line.
            ASSERT_NE(r.RoleInfo(), nullptr);
            EXPECT_EQ(r.AILevel(), r.RoleInfo()->RankId());
            // Compensation is not a free choice: group 2 has 0, groups 0 and 1 have -1. Moving a
            // row to another group may therefore mean changing this column too.
            EXPECT_EQ(r.AICompensate(), r.AIGroup() == 2 ? 0 : -1);
            // The paint has to be one of those listed for the row's own car, so changing the car
            // alone can break a row.
            const auto paints = PaintInfoManager::GetPaintList(r.CarId());
            EXPECT_TRUE(std::any_of(paints.begin(), paints.end(),
                                    [&](const PaintInfo& p) { return p.Id() == r.CarPaintId(); }));
            // The three values are joined by OR, which gives 0 only when each of them is 0.
            EXPECT_EQ(r.AIUnfollow() | r.AICrush() | r.AIBlock(), 0);
            EXPECT_TRUE(r.AIRhythmType() == "Lead" || r.AIRhythmType() == "Stale" || r.AIRhythmType() == "Surpass");
            EXPECT_GE(r.AIGroup(), 0);
            EXPECT_LE(r.AIGroup(), 2);
            // From slot to slot the car id and the group may stay equal or rise, but not fall. The
            // first slot has no row before it to compare with.
            if (s > 0) {
                EXPECT_LE(level[s - 1].CarId(), r.CarId());
                EXPECT_LE(level[s - 1].AIGroup(), r.AIGroup());
            }
        }
        // Seven different ids in the set mean that no driver appears twice in one level.
        EXPECT_EQ(drivers.size(), 7u);
        EXPECT_EQ(level[5].AIGroup(), 2);
        EXPECT_EQ(level[6].AIGroup(), 2);
    }
}

// Gathers each column over a whole block before judging it. Equality with the pair checks both
// directions: a value outside the range fails, and so does a range whose end no row reaches any
// longer. Lowering the only 282 in levels 0 to 5, for example, would break the speed check.
TEST_F(AIInfoTable, EachStretchRacesWithinItsRangesAndReachesBothEnds) {
    for (const Block& b : BLOCKS) {
        SCOPED_TRACE("levels " + std::to_string(b.firstLevel) + ".." + std::to_string(b.lastLevel));
        std::vector<int> cars, speeds, accels, steering, nitro;
        for (int levelId = b.firstLevel; levelId <= b.lastLevel; ++levelId) {
            for (const AIInfo& r : AIInfoData::Inner(levelId)) {
                cars.push_back(r.CarId());
                speeds.push_back(r.MaxSpeed());
                accels.push_back(r.Accele());
                steering.push_back(r.AIRotate());
                nitro.push_back(r.AIN2OAmount());
            }
        }
        EXPECT_EQ(Span(cars), b.cars);
        EXPECT_EQ(Span(speeds), b.speed);
        EXPECT_EQ(Span(accels), b.accel);
        EXPECT_EQ(Span(steering), b.steering);
        EXPECT_EQ(Span(nitro), b.nitro);
    }
}

// Counts how often each sequence of seven groups occurs. The sequence is the map key, so slot
// order matters. The expected counts add up to 63, one for each level, and comparing whole maps
// also rejects a ninth mix.
TEST_F(AIInfoTable, StrategyGroupsFollowTheEightMixes) {
    using Mix = std::array<int, 7>;
    std::map<Mix, int> counts;
    for (int levelId = 0; levelId < 63; ++levelId) {
        Mix mix{};
        for (std::size_t s = 0; s < 7; ++s) mix[s] = AIInfoData::Inner(levelId)[s].AIGroup();
        ++counts[mix];
    }
    const std::map<Mix, int> expected = {
        {{0, 1, 1, 1, 2, 2, 2}, 37}, {{0, 0, 1, 1, 1, 2, 2}, 13}, {{1, 1, 1, 1, 2, 2, 2}, 5},
        {{0, 1, 1, 2, 2, 2, 2}, 3},  {{1, 1, 1, 1, 1, 2, 2}, 2},  {{1, 1, 1, 2, 2, 2, 2}, 1},
        {{0, 0, 1, 1, 2, 2, 2}, 1},  {{2, 2, 2, 2, 2, 2, 2}, 1},
    };
    EXPECT_EQ(counts, expected);
    for (const AIInfo& r : AIInfoData::Inner(53)) EXPECT_EQ(r.AIGroup(), 2) << "the last career level is all hard";
}

// Follows where the Lead and Surpass rhythms sit in each level and how often they occur over the
// whole table.
TEST_F(AIInfoTable, NitroRhythmsFollowTheCareer) {
    const std::set<int> withoutLead = {27, 28, 29, 36, 37, 38, 39, 44, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};
    int leadInFirstSlot = 0, oneSurpass = 0, surpassInSlot5 = 0;
    for (int levelId = 0; levelId < 63; ++levelId) {
        SCOPED_TRACE("level " + std::to_string(levelId));
        std::span<AIInfo> level = AIInfoData::Inner(levelId);
        const auto count = [&](const char* rhythm) {
            return std::count_if(level.begin(), level.end(),
                                 [&](const AIInfo& r) { return r.AIRhythmType() == rhythm; });
        };
        // Checks both ways: a listed level must have no Lead, and an unlisted one must have at
        // least one.
        EXPECT_EQ(count("Lead") == 0, withoutLead.count(levelId) == 1);
        if (level[0].AIRhythmType() == "Lead") ++leadInFirstSlot;
        EXPECT_LE(count("Surpass"), 1);
        if (count("Surpass") == 1) {
            ++oneSurpass;
            if (level[4].AIRhythmType() == "Surpass") ++surpassInSlot5;
        }
        // The first three levels hold four or five Leads each; level 0 has five, in slots 1 to 5.
        if (levelId <= 2) {
            EXPECT_GE(count("Lead"), 4);
            EXPECT_LE(count("Lead"), 5);
        }
    }
    // The list above names 18 levels without a Lead, which leaves 63 - 18 = 45 with one. As 45
    // levels also start with a Lead, each level that has one has it in slot 1.
    EXPECT_EQ(leadInFirstSlot, 45);
    // Of the 45 levels with a Surpass, 38 have it in slot 5, so seven have it in another slot.
    EXPECT_EQ(oneSurpass, 45);
    EXPECT_EQ(surpassInSlot5, 38);
}

// A lower driver id stands for a stronger driver: in the hand-tuned rows driver 15 has level 2 and
// driver 0 has level 9. The averages therefore have to drop toward the last slot and toward the
// end of a chapter.
TEST_F(AIInfoTable, DriversGetStrongerTowardTheLastSlotAndTheEndOfAChapter) {
    // Rounds to one decimal, so 10.68 becomes 107 / 10 = 10.7 and can be compared exactly with the
    // literal.
    const auto mean = [](const std::vector<int>& v) {
        double sum = 0;
        for (int x : v) sum += x;
        return std::round(sum / static_cast<double>(v.size()) * 10.0) / 10.0;
    };
    std::vector<int> slot1, slot7, firstLevels, sixthLevels;
    int fallingEverywhere = 0;
    for (int levelId = 0; levelId < 63; ++levelId) {
        std::span<AIInfo> level = AIInfoData::Inner(levelId);
        slot1.push_back(level[0].RoleInfoId());
        slot7.push_back(level[6].RoleInfoId());
        bool falling = true;
        // The fall must be strict through all seven slots. Level 24 counts, with drivers 15 down
        // to 9; level 54 does not, as it goes from 12 up to 14.
        for (std::size_t s = 1; s < 7; ++s) falling = falling && level[s].RoleInfoId() < level[s - 1].RoleInfoId();
        if (falling) ++fallingEverywhere;
        for (const AIInfo& r : level) {
            // Chapters are six levels long, so remainder 0 is a chapter's first level and 5 its
            // last. Levels from 54 on are exams and stay out of these two averages.
            if (levelId < 54 && levelId % 6 == 0) firstLevels.push_back(r.RoleInfoId());
            if (levelId < 54 && levelId % 6 == 5) sixthLevels.push_back(r.RoleInfoId());
        }
    }
    EXPECT_DOUBLE_EQ(mean(slot1), 10.7);
    EXPECT_DOUBLE_EQ(mean(slot7), 3.9);
    EXPECT_EQ(fallingEverywhere, 30);
    EXPECT_DOUBLE_EQ(mean(firstLevels), 11.0);
    EXPECT_DOUBLE_EQ(mean(sixthLevels), 4.7);
}

// Here -1 marks the empty stock and 0 is a value of its own, so a row with 0 is not counted as
// empty.
TEST_F(AIInfoTable, EmptyNitroStocksSitWithTheLeaders) {
    int empty = 0, emptyInLastTwoSlots = 0;
    for (const AIInfo& r : AIInfoData::datas()) {
        EXPECT_GE(r.AIN2OAmount(), -1);
        EXPECT_LE(r.AIN2OAmount(), 5);
        if (r.AIN2OAmount() != -1) continue;
        ++empty;
        // The id modulo 7 is the slot index, which works only while ids run seven to a level. Id
        // 440 gives 6, the last slot.
        if (r.ID() % 7 >= 5) ++emptyInLastTwoSlots;
    }
    EXPECT_EQ(empty, 64);
    EXPECT_EQ(emptyInLastTwoSlots, 60);
}

// Sorts every row by how its speed and acceleration relate to the six upgrade levels of its car:
// both at the same level, each at a different one, or at least one figure that matches no level.
// Only rows of the last kind are then checked for speeds below the base or above the top.
TEST_F(AIInfoTable, SpeedsFollowTheCarsUpgradeLevels) {
    std::map<int, int> atOneLevel;
    int atTwoLevels = 0, others = 0;
    std::map<std::string, int> belowBase;
    std::map<std::string, int> aboveTop;
    for (const AIInfo& r : AIInfoData::datas()) {
        int speedLevel = -1, accelLevel = -1;
        // There is no early exit, so if two levels share a figure the higher one is kept.
        for (int k = 0; k < 6; ++k) {
            if (Speed(r.CarId(), k) == r.MaxSpeed()) speedLevel = k;
            if (Accel(r.CarId(), k) == r.Accele()) accelLevel = k;
        }
        const int level = r.LevelId();
        // The conditions are tried in order, so level < 12 means 6 to 11. Level 36 stands alone;
        // the rest of its chapter counts as elsewhere.
        const std::string stretch = level < 6                   ? "chapter 1"
                                    : level < 12                ? "chapter 2"
                                    : level < 18                ? "chapter 3"
                                    : level == 36               ? "chapter 7 first level"
                                    : level >= 48 && level < 54 ? "chapter 9"
                                                                : "elsewhere";
        if (speedLevel >= 0 && speedLevel == accelLevel) {
            ++atOneLevel[speedLevel];
        } else if (speedLevel >= 0 && accelLevel >= 0) {
            ++atTwoLevels;
        } else {
            ++others;
            if (r.MaxSpeed() < Speed(r.CarId(), 0)) ++belowBase[stretch];
            if (r.MaxSpeed() > Speed(r.CarId(), 5)) {
                ++aboveTop[stretch];
                // A speed past the car's top level may exceed it by exactly 5 or 10, not by any
                // amount between.
                const int past = r.MaxSpeed() - Speed(r.CarId(), 5);
                EXPECT_TRUE(past == 5 || past == 10) << "row " << r.ID();
            }
        }
    }
    EXPECT_EQ(atOneLevel, (std::map<int, int>{{0, 3}, {1, 10}, {2, 22}, {3, 47}, {4, 65}, {5, 204}}));
    EXPECT_EQ(atTwoLevels, 9);
    // The 351 is the sum of the counts at one level, 3 + 10 + 22 + 47 + 65 + 204, which leaves 81
    // rows here. A change to one of the counts has to be carried into this line.
    EXPECT_EQ(others, 441 - 351 - 9);
    // Comparing the whole map also proves that no row of another stretch falls below its car's
    // base speed.
    EXPECT_EQ(belowBase, (std::map<std::string, int>{
                             {"chapter 1", 41}, {"chapter 2", 3}, {"chapter 3", 3}, {"chapter 7 first level", 5}}));
    int above = 0;
    for (const auto& [stretch, n] : aboveTop) {
        EXPECT_TRUE(stretch == "chapter 2" || stretch == "chapter 3" || stretch == "chapter 9") << stretch;
        above += n;
    }
    EXPECT_EQ(above, 15);
}

// The last level's ids start at 7 x 62 = 434 and end at 440. A level number just past either end
// gives an empty span.
TEST_F(AIInfoTable, LooksUpTheOpponentsOfALevel) {
    std::span<AIInfo> first = Level(0);
    ASSERT_EQ(first.size(), 7u);
    for (std::size_t s = 0; s < 7; ++s) EXPECT_EQ(first[s].GID(), 23001 + static_cast<int>(s));
    std::span<AIInfo> lastExam = Level(62);
    ASSERT_EQ(lastExam.size(), 7u);
    EXPECT_EQ(lastExam.front().ID(), 434);
    EXPECT_EQ(lastExam.back().ID(), 440);
    // Equal addresses show that the manager returns a view of the table and not a copy, so a write
    // through the span would change the table itself.
    EXPECT_EQ(lastExam.data(), AIInfoData::Inner(62).data()) << "the table's own array";
    EXPECT_TRUE(Level(63).empty());
    EXPECT_TRUE(Level(-1).empty());
}

TEST_F(AIInfoTable, ResolvesCarPaintAndDriverOfARow) {
    // Index 3 of level 24 is its fourth hand-tuned row: driver 12, car 7, paint 70.
    const AIInfo& r = Level(24)[3];
    ASSERT_NE(r.CarInfo(), nullptr);
    EXPECT_EQ(r.CarInfo()->Id(), 7);
    ASSERT_NE(r.PaintInfo(), nullptr);
    EXPECT_EQ(r.PaintInfo()->Id(), 70);
    EXPECT_EQ(r.RoleInfo()->Id(), 12);
    // The real acceleration falls as the stored number grows: a stored 19 gives 75 / 19, about
    // 3.95.
    EXPECT_FLOAT_EQ(Level(0)[0].RealAccele(), 75.0f / 19.0f);
}

TEST_F(AIInfoTable, DriversAnswerTheirNamesAndRanks) {
    const RoleInfo& first = RoleInfoData::datas()[0];
    EXPECT_EQ(first.GID(), 24001);
    EXPECT_EQ(first.Name(), i18n::GetString(424));
    // A driver from the table has the same text for both names.
    EXPECT_EQ(first.ColorName(), first.Name());
    ASSERT_NE(first.ArchiveInfo(), nullptr);
    EXPECT_EQ(first.ArchiveInfo()->Id(), 9);
    EXPECT_EQ(RoleInfoData::datas()[15].RankId(), 2);
}

// An opponent made from outside the table has no driver until one is set, even though its driver
// id of 0 exists in the table.
TEST(AIInfoMatch, CarriesTheDriverAndNameGivenFromOutside) {
    AIInfoMatch ghost(AIInfoMatch::FIRST_ID, AIInfoMatch::FIRST_GID, 0, AIInfoMatch::MATCH_AI_LEVEL, 3, 21, 2, 0, 5, 1,
                      "Stale", 0, 0, 0, 300, 0);
    EXPECT_EQ(ghost.RoleInfo(), nullptr) << "whatever the driver id holds";
    // With a stored acceleration of 0 the division gives infinity, so a caller has to expect a
    // value that is not finite.
    EXPECT_EQ(ghost.RealAccele(), std::numeric_limits<float>::infinity());
    auto driver = std::make_shared<RoleInfoMatch>();
    // Both names are optional and stay without a value until SetName is called.
    EXPECT_FALSE(driver->Name().has_value());
    EXPECT_FALSE(driver->ColorName().has_value());
    driver->SetName("[ff0000]Rival");
    ghost.SetRoleInfo(driver);
    ASSERT_NE(ghost.RoleInfo(), nullptr);
    // The colour tag is kept in both names; Name does not strip it.
    EXPECT_EQ(ghost.RoleInfo()->Name(), "[ff0000]Rival");
    EXPECT_EQ(ghost.RoleInfo()->ColorName(), "[ff0000]Rival");
}

}  // namespace
