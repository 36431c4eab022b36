/*
 * Init builds the dots and SetIndex marks one by swapping sprite names. Init leaves every dot
 * unmarked, so SetIndex has to be called after each Init. Both walk indexList, whose order is the
 * page order.
 */
#include "ui/widgets/ItemIndexWidget.h"

#include <algorithm>

#include "assets/UiAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "profile/Utils.h"
#include "ui/UiBuild.h"

void ItemIndexWidget::Awake() {
    CacheObject();
    AdaptView();
}

void ItemIndexWidget::Init(int countTotal, int gap, int depth) {
    // The old dots' objects go first; clearing the list alone would leave them on screen.
    for (const auto& dot : indexList)
        if (dot) engine::Destroy(dot->gameObject());
    indexList.clear();
    if (countTotal <= 0) return;
    const std::shared_ptr<engine::SpriteAtlas> source = atlas ? atlas : assets::SharedUiAtlas();
    const engine::SpriteFrame* frame = source->Find(imgDot);
    // A dot sprite 8 wide is drawn 32 wide; 32 is also the size used when the atlas lacks the
    // sprite.
    const float w = frame ? static_cast<float>(frame->width) * 4.f : 32.f;
    const float h = frame ? static_cast<float>(frame->height) * 4.f : 32.f;
    for (int i = 0; i < countTotal; ++i) {
        auto* dot = ui::build::Sprite(gameObject(), "Dot" + std::to_string(i), imgDot, {w, h},
                                      {Utils::GetPositionOfList(i, countTotal, gap), 0, 0}, depth);
        dot->atlas = source;
        dot->SetAlpha(ALPHA_ITEM_INDEX);
        indexList.emplace_back(dot);
    }
}

void ItemIndexWidget::SetIndex(int index) {
    // Also guards the clamp below, whose upper bound would be -1 on an empty row.
    if (indexList.empty()) return;
    for (const auto& dot : indexList)
        if (dot) dot->spriteName = imgDot;
    // With 5 dots, page 7 marks dot 4 and page -1 marks dot 0.
    const int selected = std::clamp(index, 0, static_cast<int>(indexList.size()) - 1);
    if (auto* dot = indexList[static_cast<std::size_t>(selected)].Get()) dot->spriteName = imgDotSelected;
}
