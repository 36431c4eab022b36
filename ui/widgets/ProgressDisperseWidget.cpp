/*
 * Lays out a row of segment sprites and fills them up to a step. ResetLayout must run before
 * SetValue, because it creates the segments and stores the text ids that SetValue looks up. Each
 * layout replaces the previous segments, so the bar starts again from empty.
 */
#include "ui/widgets/ProgressDisperseWidget.h"

#include <algorithm>

#include "assets/UiAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"

void ProgressDisperseWidget::Awake() {
    CacheObject();
    AdaptView();
}

void ProgressDisperseWidget::SetLabelItem(const std::string& str) {
    if (auto* l = labelItem.Get()) l->text = str;
}

void ProgressDisperseWidget::ResetLayout(int levels, int gap, int total, std::vector<int> texts,
                                         std::optional<int> fixFullLevel) {
    const int n = fixFullLevel.value_or(levels);
    fullLevel = levels;
    space = gap;
    widthTotal = total;
    showArray = std::move(texts);
    for (const auto& item : itemList)
        if (item) engine::Destroy(item->gameObject());
    itemList.clear();
    if (n <= 0) {
        widthItem = 0;
        return;
    }
    // Whole-number division drops the remainder: total 300, gap 5 and n 4 give 285 / 4 = 71. With
    // levels 3 and fixFullLevel 4, three segments of 71 are built and the fourth place stays free.
    widthItem = (widthTotal - space * (n - 1)) / n;
    const std::shared_ptr<engine::SpriteAtlas> source = atlas ? atlas : assets::SharedUiAtlas();
    const engine::SpriteFrame* frame = source->Find(imgBackground);
    const float height = frame ? static_cast<float>(frame->height) : 20.f;
    engine::GameObject* holder = parentProgress ? parentProgress.Get() : gameObject();
    for (int i = 0; i < fullLevel; ++i) {
        auto* s = ui::build::Sprite(holder, "Segment" + std::to_string(i), imgBackground,
                                    {static_cast<float>(widthItem), height},
                                    {static_cast<float>(i * (space + widthItem)), 0, 0}, 15, 5.f);
        s->atlas = source;
        // The pivot at the left edge makes x the segment's start, so the first one begins at 0.
        s->pivot = {0.f, 0.5f};
        itemList.emplace_back(s);
    }
}

void ProgressDisperseWidget::SetValue(int val) {
    // The shorter list sets the limit; with either one empty, last is -1 and any val is refused.
    const int last = std::min(static_cast<int>(itemList.size()), static_cast<int>(showArray.size())) - 1;
    if (val < 0 || val > last) {
        engine::Log("ProgressDisperseWidget: value " + std::to_string(val) + " outside the bar, ignored");
        return;
    }
    // Steps count from 0, so val 2 fills three segments.
    for (int i = 0; i <= val; ++i)
        if (auto* s = itemList[static_cast<std::size_t>(i)].Get()) s->spriteName = imgForeground;
    if (auto* l = labelValue.Get()) l->text = i18n::GetString(showArray[static_cast<std::size_t>(val)]);
}
