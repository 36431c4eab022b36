/*
 * Create instantiates the badge template under a parent, resets its scale and rotation, and passes
 * it to init, which lifts its depths. SetValue then writes the number and stretches the background
 * by the change in the text's width. BuildTemplate sets the pivots and the two references that the
 * other methods rely on.
 */
#include "ui/widgets/ItemMarkCornerWidget.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "ui/UiBuild.h"

ItemMarkCornerWidget* ItemMarkCornerWidget::Create(engine::GameObject* parent, const engine::Vector3& pos,
                                                   int minDepth) {
    const engine::Template* t = engine::Resources::Load(RES_PATH);
    // Callers must accept null: it is returned when the template or the parent is missing.
    if (t == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t, &parent->transform());
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(engine::Vector3::one());
    o->transform().SetLocalEulerAngles(engine::Vector3::zero());
    auto* w = o->GetComponent<ItemMarkCornerWidget>();
    return w ? w->init(minDepth) : nullptr;
}

ItemMarkCornerWidget* ItemMarkCornerWidget::init(int minDepth) {
    // Adding the same amount to both keeps the number one level above its background.
    if (auto* bg = background.Get()) bg->depth += minDepth;
    if (auto* l = label.Get()) l->depth += minDepth;
    return this;
}

void ItemMarkCornerWidget::SetValue(int val) {
    auto* bg = background.Get();
    auto* l = label.Get();
    if (bg) bg->spriteName = val <= 0 ? IMG_BG_GRAY : IMG_BG;
    if (!l) return;
    // Has to be measured before the text changes, because the background grows by the difference:
    // going from a text 12 wide to one 24 wide turns a 48 wide pill into 60, and a shorter number
    // shrinks it again. The padding around the digits so stays constant.
    const float before = l->printedWidth();
    l->text = std::to_string(val);
    const float after = l->printedWidth();
    if (bg) bg->width += after - before;
}

void ItemMarkCornerWidget::Awake() {
    CacheObject();
    AdaptView();
}

void ItemMarkCornerWidget::BuildTemplate(engine::GameObject& root) {
    // The pill's left end sits at the button's corner and it grows to the right with the digits.
    auto* bg = ui::build::Sprite(&root, "Background", IMG_BG, {36, 32}, {0, 0, 0}, 20, 15.f);
    // The left pivot keeps the left end still while SetValue changes the width. At -18, half of
    // the starting 36, the empty pill is centred on the root.
    bg->pivot = {0.f, 0.5f};
    bg->gameObject()->transform().SetLocalPosition({-18, 0, 0});
    // The text starts empty, matching the 36 wide pill, so the first SetValue adds the full width
    // of its digits. Its left edge at -6 lies 12 inside the pill's left end.
    auto* l = ui::build::Label(&root, "Label", "", ui::style::FONT_CAPTION, {-6, 1, 0}, 21);
    l->pivot = {0.f, 0.5f};
    auto* w = root.AddComponent<ItemMarkCornerWidget>();
    w->background = bg;
    w->label = l;
}
