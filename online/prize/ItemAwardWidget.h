// A medal row ("Prefab/Component/ItemAward"): the medals a condition earns, the condition's text, and the prize and
// treasure it brings; a row whose count is not above 0 (a broken condition) shows no medal, its condition in red
// and no treasure. No screen lists such rows today; the template is registered with the prize-race screens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/base/AbstractWidget.h"

class LevelInfo;
namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
}  // namespace engine

namespace online {

class ItemAwardWidget : public AbstractWidget {
public:
    static constexpr int MEDALS = 3;
    // Rows stand this far apart, downwards, in the parent's units.
    static constexpr int ROW_STEP = 30;

    std::vector<engine::Ref<engine::GameObject>> medalList;
    engine::Ref<engine::UISprite> imgRecord, imgAward, imgTreasure;
    engine::Ref<engine::UILabel> labelCondition, labelAward, labelTreasure;

    // Row `index` under `parent` (at (0, -30 index, 0), the parent's scale and rotation) showing `medalCount` of
    // the medals and the condition; the last two numbers are not used. Null when the template is missing.
    static ItemAwardWidget* Create(engine::Transform* parent, int index, int medalCount, const std::string& condition,
                                   int unused1, int unused2);
    // The same row for a broken condition (a medal count of -1).
    static ItemAwardWidget* Create4Break(engine::Transform* parent, int index, const std::string& condition,
                                         int unused1, int unused2);
    // A level's row: does nothing and answers none.
    static ItemAwardWidget* Create(engine::Transform* parent, int index, const LevelInfo& level);

    // Keeps `medalCount` medals (the first ones go) and the condition; with none, no medal, a red condition and
    // no treasure.
    void ShowInfo(int medalCount, const std::string& condition);

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace online
