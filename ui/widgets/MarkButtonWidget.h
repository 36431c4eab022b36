// MarkButtonWidget: a button with an icon, two labels and a corner counter placed by its template.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/widgets/ImageButtonWidget.h"

class ItemMarkCornerWidget;
namespace engine {
class UILabel;
}

class MarkButtonWidget : public ImageButtonWidget {
public:
    engine::Ref<engine::UISprite> icon;
    engine::Ref<engine::UILabel> label;
    engine::Ref<engine::UILabel> labelSub;
    engine::Ref<ItemMarkCornerWidget> markLabel;

    void SetIcon(const std::string& iconName);
    void SetLabel(const std::string& txt);
    void SetLabel(int labelId);
    void SetLabelSub(const std::string& txt);
    void SetLabelSub(int labelId);
    // 0 or less hides the counter; otherwise shows the number.
    void SetMarkValue(int val);
};
