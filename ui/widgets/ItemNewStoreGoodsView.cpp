/*
 * Builds the two store card templates, which differ in icon, amount colour and registered path,
 * and keeps their texts current. BuildTemplate puts the goods component and this view on the same
 * root and wires the references between them. LateUpdate then polls the goods component, so
 * nothing has to notify the view of a change.
 */
#include "ui/widgets/ItemNewStoreGoodsView.h"

#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/ItemNewStoreGoodsWidget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

using namespace ui::style;

void ItemNewStoreGoodsView::LateUpdate() {
    const ItemNewStoreGoodsWidget* goods = item.Get();
    if (goods == nullptr) return;
    // Comparing first means a label is written only when its text differs, though the check runs
    // each frame.
    if (auto* l = labelItem.Get(); l && l->text != goods->labelItem) l->text = goods->labelItem;
    if (auto* l = labelBenefitHint.Get(); l && l->text != goods->labelBenefitHint) l->text = goods->labelBenefitHint;
}

void ItemNewStoreGoodsView::BuildTemplate(engine::GameObject& root, bool n2o) {
    constexpr engine::Vector2 CARD{420, 140};
    ui::build::Sprite(&root, "Background", SPRITE_PANEL_INNER, CARD, {}, 2, 12);
    // The collider has the background's size, so a press anywhere on the card counts.
    root.AddComponent<engine::UICollider>()->size = CARD;
    ui::build::Sprite(&root, "Icon", n2o ? SPRITE_ICON_N2O : SPRITE_ICON_COIN, {84, 84}, {-140, 0, 0}, 3);
    auto* amount = ui::build::Label(&root, "LabelItem", "", FONT_TITLE, {30, 0, 0}, 4, n2o ? N2O : GOLD);
    // The discount badge sits on the card's top right corner.
    engine::GameObject* badge = ui::build::Child(&root, "WidgetBenefit", {150, 58, 0});
    ui::build::Sprite(badge, "Background", SPRITE_BUTTON_PRIMARY, {150, 48}, {}, 5, 12);
    auto* hint = ui::build::Label(badge, "LabelBenefitHint", "", FONT_CAPTION, {}, 6);

    auto* goods = root.AddComponent<ItemNewStoreGoodsWidget>();
    goods->widgetBenefit = badge;
    goods->soundBuySuccess = assets::GameSounds::Get().Find(assets::SOUND_BUY_SUCCESS);
    auto* view = root.AddComponent<ItemNewStoreGoodsView>();
    view->item = goods;
    view->labelItem = amount;
    view->labelBenefitHint = hint;
}

void ItemNewStoreGoodsView::RegisterTemplates() {
    // A registered builder takes just the root, so each lambda fixes n2o for its path.
    engine::Resources::Register(Constant::RES_ITEM_NEW_STORE_GOODS_COIN,
                                [](engine::GameObject& root) { BuildTemplate(root, false); });
    engine::Resources::Register(Constant::RES_ITEM_NEW_STORE_GOODS_N2O,
                                [](engine::GameObject& root) { BuildTemplate(root, true); });
}
