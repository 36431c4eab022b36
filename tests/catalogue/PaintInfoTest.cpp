/*
 * Checks the paint table and the whole life of a paint: its colours, its lookup by car or id, its
 * ownership in the store, its shop goods and its purchase. Paints begin locked unless the store
 * says otherwise or they are a car's free first paint, and the profile load then grants them all.
 * Tests of locked paints therefore either skip LoadProfile or take a paint back afterwards. The
 * event counters and toasts of GarageFixture show which changes count as a player's purchase.
 */
#include "catalogue/PaintInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GarageFixture.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/PaintInfoData.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/ShopInfo.h"
#include "engine/store/Prefs.h"

namespace {

using engine::Prefs;

// Paint(id) indexes the table directly, since a paint's id is its row, so ids must stay within 0
// to 111. Bytes builds the expected colours with the catalogue's own conversion, so both sides of
// a comparison are rounded alike.
class Paints : public GarageFixture {
protected:
    PaintInfo& Paint(int id) { return PaintInfoData::datas()[static_cast<std::size_t>(id)]; }
    static PaintColor Bytes(int r, int g, int b) { return content::ColorFromBytes(r, g, b); }
};

// Row 37 has GID 34001 + 37 = 34038 and is the third of car 4's paints, which start at row 35.
// Colours are held as fractions of 255 with full alpha, so a blue of 152 is about 0.596.
TEST_F(Paints, TheWorkedExamplePaintFollowsFromItsNameAndCar) {
    const PaintInfo& sea = Paint(37);
    EXPECT_EQ(sea.CarId(), 4);
    EXPECT_EQ(sea.GID(), 34038);
    EXPECT_EQ(sea.PaintNameStringId(), 552);
    EXPECT_EQ(sea.ColorBlock(), Bytes(24, 61, 152));
    EXPECT_EQ(sea.MatelColor1(), Bytes(0, 73, 255));
    EXPECT_EQ(sea.MatelColor2(), Bytes(26, 21, 55));
    EXPECT_EQ(sea.GlassColor1(), Bytes(87, 85, 108));
    EXPECT_EQ(sea.GlassColor2(), Bytes(255, 255, 255));
    EXPECT_EQ(sea.MatelPic(), "PIC-NA");
    EXPECT_EQ(sea.GlassPic(), "PIC-NA");
    EXPECT_EQ(sea.GoodID(), 49);
    EXPECT_FLOAT_EQ(sea.ColorBlock().b, 152.f / 255.f);
    EXPECT_FLOAT_EQ(sea.ColorBlock().a, 1.f);
}

// The first paint seen with a given name, and with a given car, becomes the reference for later
// ones. emplace inserts only when the key is new and otherwise answers the entry already there,
// which is what the comparisons use.
TEST_F(Paints, ColoursDependOnlyOnTheNameAndGlassOnlyOnTheCar) {
    std::map<int, const PaintInfo*> byName;
    std::map<int, const PaintInfo*> byCar;
    std::map<int, int> uses;
    for (const PaintInfo& p : PaintInfoData::datas()) {
        ++uses[p.PaintNameStringId()];
        auto [name, newName] = byName.emplace(p.PaintNameStringId(), &p);
        if (!newName) {
            EXPECT_EQ(p.ColorBlock(), name->second->ColorBlock()) << p.Id();
            EXPECT_EQ(p.MatelColor1(), name->second->MatelColor1()) << p.Id();
            EXPECT_EQ(p.MatelColor2(), name->second->MatelColor2()) << p.Id();
        }
        auto [car, newCar] = byCar.emplace(p.CarId(), &p);
        if (!newCar) {
            EXPECT_EQ(p.GlassColor1(), car->second->GlassColor1()) << p.Id();
            EXPECT_EQ(p.GlassColor2(), car->second->GlassColor2()) << p.Id();
        }
    }
    EXPECT_EQ(byName.size(), 20u) << "every preset but the unused 543 and 544";
    EXPECT_EQ(uses[542], 14);
    EXPECT_EQ(uses[549], 10);
    // count() is used because operator[] would add the missing keys to the map with null pointers.
    EXPECT_EQ(byName.count(543) + byName.count(544), 0u);
    // Two presets the table spells out, and the one car whose glass is tinted grey on grey.
    EXPECT_EQ(byName[563]->MatelColor1(), Bytes(213, 143, 196));
    EXPECT_EQ(byName[545]->MatelColor1(), Bytes(221, 25, 194));
    EXPECT_EQ(byCar[0]->GlassColor2(), Bytes(153, 154, 156));
    EXPECT_EQ(byCar[9]->GlassColor2(), Bytes(82, 75, 70));
}

// Paint ranges do not follow the car ids: car 5 starts at 28, before car 4 at 35, and car 7 starts
// at 70, after car 10 at 63. A car's first paint must be looked up, not computed as car * 7.
TEST_F(Paints, EachCarHasSevenPaintsInTheTablesCarOrder) {
    const std::map<int, int> firstPaintOfCar = {{0, 0},  {4, 35}, {5, 28},  {7, 70},
                                                {8, 49}, {9, 56}, {10, 63}, {15, 105}};
    for (const auto& [car, first] : firstPaintOfCar) {
        std::span<PaintInfo> paints = PaintInfoManager::GetPaintList(car);
        ASSERT_EQ(paints.size(), 7u) << car;
        for (std::size_t p = 0; p < 7; ++p) EXPECT_EQ(paints[p].Id(), first + static_cast<int>(p));
        // Equal data pointers show that the manager and the car give views of the same table rows,
        // so a change made through one is seen through the other.
        EXPECT_EQ(paints.data(), CarInfoManager::GetCarInfoById(car)->PaintArray().data());
    }
    EXPECT_TRUE(PaintInfoManager::GetPaintList(16).empty());
    // The goods ids of car 3's seven paints. Paints can share goods, as 49 and 50 appear twice, so
    // a goods id does not identify a paint.
    const int rows[] = {47, 48, 49, 49, 50, 50, 51};
    for (std::size_t p = 0; p < 7; ++p) EXPECT_EQ(PaintInfoManager::GetPaintList(3)[p].GoodID(), rows[p]);
}

// An unknown GID answers 0, which is also the id of the first paint, whereas an unknown id answers
// null. Random picks are repeated 20 times because a single draw could land on the right car by
// chance.
TEST_F(Paints, LooksUpPaintsById) {
    EXPECT_EQ(PaintInfoManager::GetPaintIdByGid(34038), 37);
    EXPECT_EQ(PaintInfoManager::GetPaintIdByGid(40000), 0);
    EXPECT_EQ(PaintInfoManager::GetPaintInfoById(112), nullptr);
    EXPECT_EQ(PaintInfoManager::GetPaintInfoById(111)->GID(), 34112);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PaintInfoManager::GetRandomPaint(6)->CarId(), 6);
    EXPECT_EQ(PaintInfoManager::GetRandomPaint(16), nullptr);
}

// Any stored value such as 5 counts as owned here, and a missing key means locked. The load then
// writes 1 for every paint, including the free ones and the one that held 5.
TEST_F(Paints, OwnershipIsReadFromTheStoreUntilStartUpGrantsEveryPaint) {
    Prefs::SetInt("PaintUnlocked3", 5);
    EXPECT_FALSE(Paint(3).IsLocked());
    EXPECT_TRUE(Paint(4).IsLocked());
    EXPECT_FALSE(Paint(0).IsLocked()) << "the first paint of a car is free";
    LoadProfile();
    for (const PaintInfo& p : PaintInfoData::datas())
        EXPECT_EQ(Prefs::GetInt("PaintUnlocked" + std::to_string(p.Id())), 1);
    EXPECT_TRUE(PaintInfoManager::IsAllPaintUnlocked());
    // Owning everything is reported as the single entry -1 instead of a list of 112 GIDs.
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaints(), std::vector<int>{-1});
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaintsWealth(), 500000);
    EXPECT_EQ(firstPaintEvents, 0) << "the start-up grant is not the player's first paint";
    EXPECT_TRUE(paintsBought.empty()) << "nor a purchase";
    EXPECT_TRUE(Toasts().empty());
}

// Seven paints are owned, but the list starts at 34002 because 34001 is the car's free paint. The
// wealth of 480000 covers the remaining six.
TEST_F(Paints, OnlyTheFirstCarsPaintsOwnedAreListedAndCountedWithoutTheFreeOne) {
    for (int id = 0; id < 7; ++id) Prefs::SetInt("PaintUnlocked" + std::to_string(id), 1);
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaints(), (std::vector<int>{34002, 34003, 34004, 34005, 34006, 34007}));
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaintsWealth(), 480000);
}

// Without a paid paint the answer is nullopt, not an empty list; the free first paints do not
// count.
TEST_F(Paints, WithNoPaintOwnedTheOnlineListIsNone) {
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaints(), std::nullopt);
    EXPECT_EQ(PaintInfoManager::GetUnlockedPaintsWealth(), 0);
}

// Both the goods and the purchase details inside them are new objects on each read, so a pointer
// from one read cannot be used to recognise or alter the next. The texts are put together from the
// car's and the paint's names.
TEST_F(Paints, GoodsAreACopyNamedForCarAndPaintMadeAnewOnEveryRead) {
    const auto first = Paint(37).ShopInfo();
    const auto second = Paint(37).ShopInfo();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->BuyInfo().get(), second->BuyInfo().get());
    const std::string name = CarInfoManager::GetCarInfoById(4)->CarName() + Paint(37).PaintName();
    EXPECT_EQ(second->BuyInfo()->Name(), name + " Paint");
    EXPECT_EQ(second->BuyInfo()->Desc(), "Succeed in unlocking " + name + " paint!");
    EXPECT_EQ(second->BuyInfo()->Currency(), 29000);
}

TEST_F(Paints, BuyingAPaintOwnsItOnceAndAPendingOneRefusesASecond) {
    GameSettings::LoadData();
    // Take the paints back so a purchase means something.
    Prefs::SetInt("PaintUnlocked40", 0);
    // Must follow the store change: the rows already hold the granted state, and the reset makes
    // paint 40 be read again as locked.
    content::ResetForTests();
    int done = 0;
    GameSettings::SetCountCoin(100);
    // 100 coins are too few, so a dialog opens and the paint stays pending until that dialog is
    // answered.
    Paint(40).UnlockPaint(nullptr, [&](engine::GameObject*) { ++done; });  // short: waits on the dialog
    EXPECT_TRUE(Paint(40).IsPurchasePending());
    GameSettings::SetCountCoin(100000);
    Paint(40).UnlockPaint(nullptr, [&](engine::GameObject*) { ++done; });
    EXPECT_TRUE(Paint(40).IsLockedFlag()) << "ignored while the first is pending";
    // Cancelling clears the pending state without buying or calling done. The third attempt can
    // then go through with the 100000 coins, which is why done ends at 1 after three calls.
    screens->CancelLastDialog();
    Paint(40).UnlockPaint(nullptr, [&](engine::GameObject*) { ++done; });
    EXPECT_FALSE(Paint(40).IsLocked());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(firstPaintEvents, 1);
    // One purchase event, for the one paid purchase: the car's global id and the paint's.
    EXPECT_EQ(paintsBought,
              std::vector<std::string>{std::to_string(CarInfoManager::GetCarInfoById(Paint(40).CarId())->GID()) + "_" +
                                       std::to_string(Paint(40).GID())});
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_NE(Toasts()[0].find(Paint(40).PaintName()), std::string::npos);
}

// Unlocking goes through every paint, but the player sees only the message passed in, once,
// instead of a toast for each paint.
TEST_F(Paints, UnlockingAllShowsOneToast) {
    PaintInfoManager::UnlockAllImmediately("Unlock All Paints");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Unlock All Paints"});
    EXPECT_TRUE(PaintInfoManager::IsAllPaintUnlocked());
}

}  // namespace
