// LabelButtonWidget: an ImageButtonWidget with a text label. Disabling with colour greys the label too
// (remembering the colour it had), enabling with colour gives it back.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "ui/widgets/ImageButtonWidget.h"

namespace engine {
class UILabel;
}

class LabelButtonWidget : public ImageButtonWidget {
public:
    static constexpr engine::Color LABEL_GREY{0.6f, 0.6f, 0.6f, 1.f};

    engine::Ref<engine::UILabel> label;
    // The label's colour while it is greyed; each Disabled(true) takes the colour showing then.
    engine::Color labelColor = engine::Color::white();

    // Text by id (i18n::GetString) or as given.
    void SetLabel(int labelId);
    void SetLabel(const std::string& txt);
    void SetLabelSize(int size);
    // The label's colour now (labelColor is not changed).
    void SetLabelColor(const engine::Color& c);
    engine::GameObject* GetObjLabel() const;

    using ImageButtonWidget::Disabled;
    using ImageButtonWidget::Enabled;
    void Disabled(bool changeColor) override;
    void Enabled(bool changeColor) override;
    void AdjustDepth(int minDepth) override;
};
