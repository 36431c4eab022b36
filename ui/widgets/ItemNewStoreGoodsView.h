// The look of the store's coin-pack and N2O-pack entries: the two templates "Prefab/Component/ItemNewStoreGoodsCoin"
// and "Prefab/Component/ItemNewStoreGoodsN2O" (a card with the pack's icon, its amount and a discount badge, the
// whole card one button) around the catalogue's ItemNewStoreGoodsWidget, whose texts this view draws. The card's
// purchase sound is set here. RegisterTemplates is called once by ui::RegisterUi.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ItemNewStoreGoodsWidget;
namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class ItemNewStoreGoodsView : public engine::Component {
public:
    engine::Ref<ItemNewStoreGoodsWidget> item;
    engine::Ref<engine::UILabel> labelItem, labelBenefitHint;

    // Copies the item's amount and badge texts onto the card's labels (the item may change them at any time).
    void LateUpdate() override;

    static void RegisterTemplates();
    // The two templates' builder; `n2o` picks the N2O pack's icon and colour.
    static void BuildTemplate(engine::GameObject& root, bool n2o);
};
