// ItemIndexWidget: the row of page dots under a paged list (level map, exam list, prize-race list): a centred row
// of faint dots with the current page's dot marked. Adapts to the screen once, when created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class SpriteAtlas;
class UISprite;
}  // namespace engine

class ItemIndexWidget : public AbstractWidget {
public:
    static constexpr float ALPHA_ITEM_INDEX = 0.3f;

    std::vector<engine::Ref<engine::UISprite>> indexList;
    // Null: the UI atlas.
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::string imgDot = "ui_dot";
    std::string imgDotSelected = "ui_dot_selected";

    void Awake() override;
    void Start() override {}

    // Rebuilds countTotal dots, gap apart and centred, at four times the dot sprite's size; countTotal <= 0
    // leaves the row empty.
    void Init(int countTotal, int gap, int depth);
    // Marks the dot of the page, clamped into the row; nothing on an empty row.
    void SetIndex(int index);
};

// ItemSettingWidget: a settings list item; it has only the widget base's behaviour.
class ItemSettingWidget : public AbstractWidget {};
