// ItemMarkCornerWidget: the counter badge at a button's top-left corner ("3" on a red pill). Its background is a
// sliced sprite that grows and shrinks with the number's width. Template "Prefab/Component/ItemMarkCorner".
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

class ItemMarkCornerWidget : public AbstractWidget {
public:
    static constexpr const char* IMG_BG_GRAY = "bg_amount_gray";
    static constexpr const char* IMG_BG = "bg_amount";
    static constexpr const char* RES_PATH = "Prefab/Component/ItemMarkCorner";

    engine::Ref<engine::UISprite> background;
    engine::Ref<engine::UILabel> label;

    // Instantiates the badge under parent at a local position (unit scale, no rotation) and raises it by
    // minDepth; none when the template is not registered.
    static ItemMarkCornerWidget* Create(engine::GameObject* parent, const engine::Vector3& pos, int minDepth);
    ItemMarkCornerWidget* init(int minDepth);
    // The number, on the grey pill for 0 or less, else on the red one; the pill's width changes by exactly the
    // change of the label's width.
    void SetValue(int val);

    void Awake() override;
    void Start() override {}

    // The badge's template (a sliced pill and a label).
    static void BuildTemplate(engine::GameObject& root);
};
