#include "catalogue/ItemNewStoreGoodsWidget.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/ShopInfoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "profile/Constant.h"

namespace {

// Both pack templates: the item on the root and a discount badge below it.
void BuildItem(engine::GameObject& root) {
    // The badge is wired by hand because the item reads it through its widgetBenefit field. Its
    // parent is set without keeping the world position, so it sits relative to the root.
    auto* item = root.AddComponent<ItemNewStoreGoodsWidget>();
    auto* badge = engine::GameObject::Create("WidgetBenefit");
    badge->transform().SetParent(&root.transform(), false);
    item->widgetBenefit = badge;
}

class StoreItem : public GarageFixture {
protected:
    // The base set-up comes first because it provides the engine and registers the catalogue's
    // start-up, which LoadProfile then runs. Both templates must be registered before a test calls
    // Make.
    void SetUp() override {
        GarageFixture::SetUp();
        engine::Resources::Register(Constant::RES_ITEM_NEW_STORE_GOODS_COIN, &BuildItem);
        engine::Resources::Register(Constant::RES_ITEM_NEW_STORE_GOODS_N2O, &BuildItem);
        list = engine::GameObject::Create("StoreList");
        LoadProfile();
    }
    // Undoes the set-up in reverse: the templates go first, then the base fixture's state.
    void TearDown() override {
        engine::Resources::ResetForTests();
        GarageFixture::TearDown();
    }
    // Creates an item under the list and answers null when the goods have no item. The callback
    // counts into updates, so a test can tell whether a purchase was reported and how often.
    ItemNewStoreGoodsWidget* Make(ShopInfo* row, int index = 0) {
        return ItemNewStoreGoodsWidget::Create(nullptr, &list->transform(), row, index,
                                               [this](engine::GameObject*) { ++updates; });
    }
    engine::GameObject* list = nullptr;
    int updates = 0;
};

// Each index moves an item by 42 in x and 158 in y from (-46, -170). Index 2 gives -46 + 84 = 38
// and -170 + 316 = 146.
TEST_F(StoreItem, ItemsOfAListStepAlongTheStoreLayout) {
    const struct {
        int index;
        float x, y;
    } cases[] = {{0, -46, -170}, {1, -4, -12}, {2, 38, 146}};
    for (const auto& c : cases) {
        ItemNewStoreGoodsWidget* item = Make(ShopInfoData::GetById(ShopInfoData::GOOD_COIN_1), c.index);
        ASSERT_NE(item, nullptr);
        const engine::Vector3 p = item->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, 0.f);
        EXPECT_EQ(item->transform().parent(), &list->transform());
    }
}

// A car is sold in the shop table too, but Create answers null for it, so callers must check the
// result.
TEST_F(StoreItem, OnlyCoinAndNitroPacksHaveAnItem) {
    EXPECT_EQ(Make(ShopInfoData::GetById(ShopInfoData::GOOD_TESLA)), nullptr);
    EXPECT_NE(Make(ShopInfoData::GetById(ShopInfoData::GOOD_N2O_2)), nullptr);
}

TEST_F(StoreItem, ShowsTheAmountAndABadgeOnlyForADiscountedPack) {
    ItemNewStoreGoodsWidget* full = Make(ShopInfoData::GetById(ShopInfoData::GOOD_COIN_1));
    EXPECT_EQ(full->labelItem, "x60000");
    EXPECT_FALSE(full->widgetBenefit->activeSelf());
    ItemNewStoreGoodsWidget* cheap = Make(ShopInfoData::GetById(ShopInfoData::GOOD_N2O_2));
    EXPECT_EQ(cheap->labelItem, "x75");
    EXPECT_TRUE(cheap->widgetBenefit->activeSelf());
    EXPECT_EQ(cheap->labelBenefitHint, "[FFFF00]8 dis[-]");
}

// The balance goes from 1000 to 1000 - 100 + 500 = 1400, which shows that the price was taken and
// the coins were delivered once each. The pack is a local passed by pointer, so the click has to
// happen while it is still in scope.
TEST_F(StoreItem, AClickBuysThePackThenToastsAndUpdatesOnce) {
    // A pack on sale for 100 coins that brings 500.
    ShopInfo pack(0, 40001, 450, "SHOP_COIN", "All", true, 1, 100, std::nullopt, 1, 500, 0, 0, 0, 0, 451, 453);
    ItemNewStoreGoodsWidget* item = Make(&pack);
    Step(1);  // the item starts and binds its click
    ASSERT_TRUE(item->Delegate());
    GameSettings::SetCountCoin(1000);
    engine::LogCapture log;
    item->Delegate()(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), 1400);
    EXPECT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(log.Contains("Buy Success"));
}

// The item is still created and can be clicked, but the click changes no coins, shows no toast and
// reports no update. The balance of 1000 is set after the profile load, so it is the figure the
// click starts from.
TEST_F(StoreItem, APackTheGameDoesNotSellTakesNothing) {
    ItemNewStoreGoodsWidget* item = Make(ShopInfoData::GetById(ShopInfoData::GOOD_COIN_2));
    Step(1);
    GameSettings::SetCountCoin(1000);
    item->Delegate()(nullptr);
    EXPECT_EQ(GameSettings::CountCoin(), 1000);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Toasts().empty());
}

}  // namespace
