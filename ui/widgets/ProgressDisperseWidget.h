// ProgressDisperseWidget: a bar of separate segments for a value counted in steps (one segment a step), built at
// run time from two atlas sprites (an empty and a filled segment), with a text for each step value.
// Adapts to the screen once, when created. Layouts with no segments and values outside the bar do nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class SpriteAtlas;
class UILabel;
class UISprite;
}  // namespace engine

class ProgressDisperseWidget : public AbstractWidget {
public:
    int fullLevel = 0;
    int space = 0;
    int widthTotal = 0;
    // One segment's width, from the layout.
    int widthItem = 0;
    std::vector<engine::Ref<engine::UISprite>> itemList;
    // The text id shown for each step value.
    std::vector<int> showArray;
    // Null: the UI atlas.
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::string imgBackground = "ui_segment_bg";
    std::string imgForeground = "ui_segment_fg";
    engine::Ref<engine::UILabel> labelItem;
    engine::Ref<engine::UILabel> labelValue;
    // Holds the segments; null: the widget's own object.
    engine::Ref<engine::GameObject> parentProgress;

    void Awake() override;
    void Start() override {}

    void Init(const std::string& itemStr) { SetLabelItem(itemStr); }
    void SetLabelItem(const std::string& str);
    // Rebuilds fullLevel segments sized as for fixFullLevel steps when given (else fullLevel), space apart across
    // widthTotal. n <= 0 leaves the bar empty.
    void ResetLayout(int levels, int gap, int total, std::vector<int> texts, std::optional<int> fixFullLevel = {});
    // Fills segments 0..val and shows step val's text; val outside the bar or the texts changes nothing.
    void SetValue(int val);
};
