/*
 * Builds rows of medals, a condition text and treasure from a prefab template, then trims each row
 * to fit its medal count. BuildTemplate lays out a row with every part present; Create
 * instantiates that template, places the copy and hands it to ShowInfo, which destroys what the
 * row must not show. Nothing destroyed is built again, so a row can lose parts but not regain
 * them.
 */
#include "online/prize/ItemAwardWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/Constant.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

using namespace ui::style;

namespace online {

namespace {

// Takes the whole game object away, not just the component; a null component is accepted.
void DestroyRef(engine::Component* c) {
    if (c) engine::Destroy(c->gameObject());
}

}  // namespace

ItemAwardWidget* ItemAwardWidget::Create(engine::Transform* parent, int index, int medalCount,
                                         const std::string& condition, int, int) {
    const engine::Template* original = engine::Resources::Load(Constant::RES_ITEM_AWARD);
    if (original == nullptr) return nullptr;
    engine::GameObject* go = engine::Instantiate(original, parent);
    engine::Transform& t = go->transform();
    // The step is negated so that rows run downwards: index 2 lands at y = -60.
    t.SetLocalPosition({0.f, static_cast<float>(-ROW_STEP * index), 0.f});
    if (parent) {
        t.SetLocalScale(parent->localScale());
        t.SetLocalRotation(parent->localRotation());
    }
    auto* item = go->GetComponent<ItemAwardWidget>();
    if (item) item->ShowInfo(medalCount, condition);
    return item;
}

ItemAwardWidget* ItemAwardWidget::Create4Break(engine::Transform* parent, int index, const std::string& condition,
                                               int unused1, int unused2) {
    return Create(parent, index, -1, condition, unused1, unused2);
}

ItemAwardWidget* ItemAwardWidget::Create(engine::Transform*, int, const LevelInfo&) {
    return nullptr;
}

// A positive count keeps that many medals and the treasure; zero or less keeps imgRecord instead
// and turns the condition red.
void ItemAwardWidget::ShowInfo(int medalCount, const std::string& condition) {
    if (medalCount > 0) {
        DestroyRef(imgRecord.Get());
        // With 3 medals and a count of 2, one is dropped: Medal0 goes, Medal1 and Medal2 stay. A
        // count of 5 gives -2, clamped to 0, so the loop cannot run outside the list.
        const int drop =
            std::clamp(static_cast<int>(medalList.size()) - medalCount, 0, static_cast<int>(medalList.size()));
        for (int i = 0; i < drop; ++i)
            if (auto* m = medalList[static_cast<std::size_t>(i)].Get()) engine::Destroy(m);
        if (auto* l = labelCondition.Get()) l->text = condition;
        return;
    }
    for (auto& m : medalList)
        if (auto* o = m.Get()) engine::Destroy(o);
    if (auto* l = labelCondition.Get()) {
        l->text = condition;
        l->color = engine::Color(1.f, 0.f, 0.f, 1.f);
    }
    DestroyRef(imgTreasure.Get());
    DestroyRef(labelTreasure.Get());
}

void ItemAwardWidget::BuildTemplate(engine::GameObject& root) {
    auto* item = root.AddComponent<ItemAwardWidget>();
    for (int i = 0; i < MEDALS; ++i)
        item->medalList.emplace_back(
            ui::build::Sprite(&root, "Medal" + std::to_string(i), SPRITE_STAR, {26, 26}, {-300.f + 28.f * i, 0, 0}, 4)
                ->gameObject());
    // Shares x = -272 with Medal1, which is why ShowInfo leaves only one of the two kinds
    // standing.
    item->imgRecord = ui::build::Sprite(&root, "ImgRecord", SPRITE_ICON_INFO, {26, 26}, {-272, 0, 0}, 4);
    auto* condition = ui::build::Label(&root, "LabelCondition", "", FONT_CAPTION, {-200, 0, 0}, 4, TEXT);
    condition->pivot = {0.f, 0.5f};
    item->labelCondition = condition;
    item->imgAward = ui::build::Sprite(&root, "ImgAward", SPRITE_ICON_COIN, {26, 26}, {120, 0, 0}, 4);
    item->labelAward = ui::build::Label(&root, "LabelAward", "", FONT_CAPTION, {180, 0, 0}, 4, GOLD);
    item->imgTreasure = ui::build::Sprite(&root, "ImgTreasure", SPRITE_ICON_N2O, {26, 26}, {240, 0, 0}, 4);
    item->labelTreasure = ui::build::Label(&root, "LabelTreasure", "", FONT_CAPTION, {300, 0, 0}, 4, N2O);
}

}  // namespace online
