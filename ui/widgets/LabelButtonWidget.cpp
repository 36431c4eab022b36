/*
 * Adds a text label to the image button. The label reference may be empty, in which case the
 * setters do nothing and GetObjLabel returns null. The base class acts first in Disabled, Enabled
 * and AdjustDepth, then the label follows.
 */
#include "ui/widgets/LabelButtonWidget.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UILabel.h"
#include "profile/text/i18n.h"

void LabelButtonWidget::SetLabel(int labelId) {
    SetLabel(i18n::GetString(labelId));
}

void LabelButtonWidget::SetLabel(const std::string& txt) {
    if (auto* l = label.Get()) l->text = txt;
}

void LabelButtonWidget::SetLabelSize(int size) {
    if (auto* l = label.Get()) l->fontSize = size;
}

void LabelButtonWidget::SetLabelColor(const engine::Color& c) {
    if (auto* l = label.Get()) l->color = c;
}

engine::GameObject* LabelButtonWidget::GetObjLabel() const {
    auto* l = label.Get();
    return l ? l->gameObject() : nullptr;
}

void LabelButtonWidget::Disabled(bool changeColor) {
    ImageButtonWidget::Disabled(changeColor);
    if (!changeColor) return;
    if (auto* l = label.Get()) {
        labelColor = l->color;
        l->color = LABEL_GREY;
    }
}

void LabelButtonWidget::Enabled(bool changeColor) {
    ImageButtonWidget::Enabled(changeColor);
    if (!changeColor) return;
    // A colour set through SetLabelColor while the label was greyed is replaced here by the saved
    // one.
    if (auto* l = label.Get()) l->color = labelColor;
}

void LabelButtonWidget::AdjustDepth(int minDepth) {
    ImageButtonWidget::AdjustDepth(minDepth);
    // The depth is added, not set: two calls with 10 raise the label by 20.
    if (auto* l = label.Get()) l->depth += minDepth;
}
