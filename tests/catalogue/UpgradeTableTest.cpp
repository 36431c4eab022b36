/*
 * Checks the upgrade table, which holds six levels for each car, and the purchase requests built
 * from its steps. One test walks every row and compares sums and id ranges, and the others probe
 * the lookup by car, the ownership of requests and their texts. A row describes the step that
 * leads up to its own level, so level 0 has nothing to buy.
 */
#include "catalogue/UpgradeInfoData.h"

#include <gtest/gtest.h>

#include <set>

#include "CatalogueFixture.h"
#include "catalogue/BuyInfo.h"
#include "catalogue/UpgradeInfo.h"
#include "catalogue/UpgradeInfoModel.h"

using UpgradeTable = CatalogueFixture;

// Sums worked out by hand over the whole level table: a shifted or mistyped value in any car's row changes one.
TEST_F(UpgradeTable, WholeTableMatchesItsHandWorkedTotals) {
    long speeds = 0, accels = 0, fullUpgradeCost = 0;
    std::set<int> gids;
    for (int car = 0; car < UpgradeInfoData::INNER_COUNT; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        const auto levels = UpgradeInfoData::Inner(car);
        ASSERT_EQ(levels.size(), 6u);
        for (int level = 0; level < 6; ++level) {
            UpgradeInfo& row = levels[static_cast<std::size_t>(level)];
            EXPECT_EQ(row.CarId(), car);
            EXPECT_EQ(row.Level(), level);
            // Ids follow car and level, so car 2 at level 3 has id 15. Global ids rise by one
            // within a car only.
            EXPECT_EQ(row.Id(), 6 * car + level);
            if (level > 0) {
                EXPECT_EQ(row.GID(), levels[static_cast<std::size_t>(level - 1)].GID() + 1)
                    << "GIDs rise with the level";
                auto request = row.UpgradeBuyInfo();
                ASSERT_NE(request, nullptr);
                fullUpgradeCost += request->Currency();
            } else {
                // Level 0 adds nothing to the cost, and both of its shop ids are expected to hold
                // 38.
                EXPECT_EQ(row.MaxSpeedShopInfoId(), 38);
                EXPECT_EQ(row.AcceleShopInfoId(), 38);
            }
            speeds += row.MaxSpeed();
            accels += row.Accele();
            gids.insert(row.GID());
        }
    }
    EXPECT_EQ(speeds, 31572);
    EXPECT_EQ(accels, 3623);
    EXPECT_EQ(fullUpgradeCost, 598000) << "coins to take every car from level 0 to 5";
    // 16 cars with 6 levels make 96 rows. That many distinct ids between 31001 and 31096 leave no
    // gap.
    EXPECT_EQ(gids.size(), 96u);
    EXPECT_EQ(*gids.begin(), 31001);
    EXPECT_EQ(*gids.rbegin(), 31096);
}

TEST_F(UpgradeTable, ArraysAreFoundByCarNotByPosition) {
    EXPECT_TRUE(UpgradeInfoModel::GetUpgradeArray(16).empty());
    EXPECT_TRUE(UpgradeInfoModel::GetUpgradeArray(-1).empty());
    const struct {
        // The cars do not stand in global id order: car 4 starts at 31031 and car 5 at 31025.
        // Working the id out as 31001 + 6 * car would give car 4 the rows of car 5.
        int car, firstGid;
    } cases[] = {{0, 31001}, {4, 31031}, {5, 31025}, {6, 31043}, {7, 31061}, {8, 31037}};
    for (const auto& c : cases) {
        const auto levels = UpgradeInfoModel::GetUpgradeArray(c.car);
        ASSERT_EQ(levels.size(), 6u) << c.car;
        EXPECT_EQ(levels.front().GID(), c.firstGid) << c.car;
        EXPECT_EQ(levels.back().GID(), c.firstGid + 5) << c.car;
    }
}

TEST_F(UpgradeTable, EachReadOfAStepsRequestIsANewEqualRequest) {
    UpgradeInfo& step = UpgradeInfoData::Inner(6)[1];
    auto first = step.UpgradeBuyInfo();
    // Both requests are kept alive together, so different addresses prove two objects. A freed
    // first request could have left its address to the second.
    auto second = step.UpgradeBuyInfo();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Currency(), 4000);
    EXPECT_EQ(second->Currency(), first->Currency());
    EXPECT_EQ(second->Name(), first->Name());
    EXPECT_EQ(second->Desc(), first->Desc());
    EXPECT_EQ(second->TypeItem(), first->TypeItem());
}

TEST_F(UpgradeTable, AStepsNameAndToastSayFromWhichLevelToWhich) {
    const struct {
        int car, level;
        // The row index is the level reached, so the row for level 5 names the step from 4 to 5.
        const char *name, *toast;
    } cases[] = {{6, 1, "Upgrade from level 0 to 1", "Succeed in upgrading from level 0 to 1!"},
                 {0, 5, "Upgrade from level 4 to 5", "Succeed in upgrading from level 4 to 5!"}};
    for (const auto& c : cases) {
        auto request = UpgradeInfoData::Inner(c.car)[static_cast<std::size_t>(c.level)].UpgradeBuyInfo();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->Name(), c.name);
        EXPECT_EQ(request->Desc(), c.toast);
    }
}
