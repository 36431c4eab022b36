// The store's pack entries as the UI kit makes them: both templates resolve, show the pack and ring on a purchase.
#include <gtest/gtest.h>

#include "assets/MenuSoundSynth.h"
#include "catalogue/ItemNewStoreGoodsWidget.h"
#include "catalogue/ShopInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ItemNewStoreGoodsView.h"

namespace {

class StoreGoodsItem : public DialogFixture {
protected:
    // Gives "(missing)" for a path that isn't found, so the comparison fails with a readable text
    // instead of a null dereference. An object that is found must carry a UILabel.
    static std::string Label(engine::GameObject* item, const std::string& path) {
        engine::Transform* t = item->transform().Find(path);
        return t ? t->gameObject()->GetComponent<engine::UILabel>()->text : std::string("(missing)");
    }
};

TEST_F(StoreGoodsItem, BothPackTemplatesAreRegisteredAndDrawTheirPack) {
    // A coin pack on sale and an N2O pack at full price.
    ShopInfo coins(0, 40001, 450, "SHOP_COIN", "All", true, 1, 100, 8.f, 1, 500, 0, 0, 0, 0, 451, 453);
    // It has no value where the coin pack has 8.f, and that is what leaves its badge off.
    ShopInfo n2o(1, 40002, 450, "SHOP_N2O", "All", true, 1, 100, std::nullopt, 2, 25, 0, 0, 0, 0, 451, 453);
    // Pairs each row with what its template must show: the 500 of the coin pack reads "x500", the
    // 25 of the other "x25".
    const struct {
        ShopInfo* row;
        const char* path;
        const char* icon;
        const char* amount;
        bool badge;
    } cases[] = {
        {&coins, Constant::RES_ITEM_NEW_STORE_GOODS_COIN, ui::style::SPRITE_ICON_COIN, "x500", true},
        {&n2o, Constant::RES_ITEM_NEW_STORE_GOODS_N2O, ui::style::SPRITE_ICON_N2O, "x25", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Loading the path first separates an unregistered template from a failure inside Create.
        ASSERT_NE(engine::Resources::Load(c.path), nullptr);
        ItemNewStoreGoodsWidget* item = ItemNewStoreGoodsWidget::Create(screen, &panelRoot->transform(), c.row, 0, {});
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->soundBuySuccess, nullptr);
        // One frame runs before the icon, labels and badge are read.
        Step();
        engine::GameObject* o = item->gameObject();
        EXPECT_EQ(o->transform().Find("Icon")->gameObject()->GetComponent<engine::UISprite>()->spriteName, c.icon);
        EXPECT_EQ(Label(o, "LabelItem"), c.amount);
        // The badge object exists in both templates; without a discount it is inactive rather than
        // absent, so Find must still return it.
        EXPECT_EQ(o->transform().Find("WidgetBenefit")->gameObject()->activeSelf(), c.badge);
        // The hint text is checked just for the pack with a badge: 8.f is written without decimals
        // inside a colour tag.
        if (c.badge) {
            EXPECT_EQ(Label(o, "WidgetBenefit/LabelBenefitHint"), "[FFFF00]8 dis[-]");
        }
    }
}

TEST_F(StoreGoodsItem, AClickOnTheCardBuysThePackAndPlaysThePurchaseSound) {
    // The purchase sound is expected on this object's source. It is given its tag and the sound
    // switch is turned on before the click, since the click is what plays the clip.
    auto* effect = engine::GameObject::Create("SoundEffect");
    effect->tag = Constant::TAG_SOUND_EFFECT;
    auto* source = effect->AddComponent<engine::AudioSource>();
    GameSettings::SetSoundSwitch(1);
    GameSettings::SetCountCoin(1000);
    ShopInfo pack(0, 40001, 450, "SHOP_COIN", "All", true, 1, 100, std::nullopt, 1, 500, 0, 0, 0, 0, 451, 453);
    int updates = 0;
    // The callback counts through a reference to the local above, which stays alive because the
    // click happens inside this test.
    ItemNewStoreGoodsWidget* item = ItemNewStoreGoodsWidget::Create(screen, &panelRoot->transform(), &pack, 0,
                                                                    [&updates](engine::GameObject*) { ++updates; });
    ASSERT_NE(item, nullptr);
    Step();
    auto* listener = engine::UIEventListener::Get(item->gameObject());
    // Stops here if no handler is bound, before the handler is called directly.
    ASSERT_TRUE(listener->onClick);
    listener->onClick(item->gameObject());
    // 1000 coins - 100 for the price + 500 from the pack = 1400, so both the charge and the reward
    // must be booked.
    EXPECT_EQ(GameSettings::CountCoin(), 1400);
    EXPECT_EQ(updates, 1);
    // The source was created without a clip, so a clip here was set by the purchase.
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), assets::SOUND_BUY_SUCCESS);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
