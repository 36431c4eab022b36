// IconButtonWidget: a price button (a coin icon and the price) that can also be a plain text button, with a
// counter badge at its corner made on first use.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/widgets/ImageButtonWidget.h"

class BuyInfo;
class ItemMarkCornerWidget;
namespace engine {
class UILabel;
}

class IconButtonWidget : public ImageButtonWidget {
public:
    static constexpr const char* IMG_COIN = "item_coin";
    static constexpr const char* IMG_DIAMOND = "item_diamond";
    static constexpr const char* IMG_BG_0 = "btn_small_color";
    static constexpr const char* IMG_BG_1 = "btn_small2_color";

    engine::Ref<engine::UISprite> icon;
    engine::Ref<engine::UILabel> label;
    engine::Ref<engine::UILabel> labelSub;

    void SetLabel(const std::string& txt);
    void SetLabel(int labelId);
    void SetLabelSub(const std::string& txt);
    void SetLabelSub(int labelId);
    // Shows a coin price: the coin icon, the price left-aligned, and on the "btn_small2_color" background the
    // icon at x -35 and the price at x -23. A null request or one not priced in coins changes nothing.
    void ShowCurrencyContent(const BuyInfo* info);
    void ShowCurrencyContent(int buyId);
    // Turns the price button into a text button: the icon goes, the text is centred at (0, -3).
    void ShowLabelContent(const std::string& txt);
    // The corner counter: made on first call at the background's top-left corner; 0 or less hides it.
    void SetMarkValue(int val);
    void RemoveMark();
    ItemMarkCornerWidget* MarkLabel() const;

private:
    engine::Ref<ItemMarkCornerWidget> markLabel;
};
