/*
 * Forwards texts, a sprite name and a count to the button's parts, skipping a part whose reference
 * is empty; text ids go through i18n first.
 */
#include "ui/widgets/MarkButtonWidget.h"

#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "ui/widgets/ItemMarkCornerWidget.h"

void MarkButtonWidget::SetIcon(const std::string& iconName) {
    if (auto* i = icon.Get()) i->spriteName = iconName;
}

void MarkButtonWidget::SetLabel(const std::string& txt) {
    if (auto* l = label.Get()) l->text = txt;
}

void MarkButtonWidget::SetLabel(int labelId) {
    SetLabel(i18n::GetString(labelId));
}

void MarkButtonWidget::SetLabelSub(const std::string& txt) {
    if (auto* l = labelSub.Get()) l->text = txt;
}

void MarkButtonWidget::SetLabelSub(int labelId) {
    SetLabelSub(i18n::GetString(labelId));
}

void MarkButtonWidget::SetMarkValue(int val) {
    auto* mark = markLabel.Get();
    if (mark == nullptr) return;
    // A count of 0 or less does not reach SetValue, so the badge's grey pill is not shown through
    // this call.
    if (val <= 0) {
        mark->Hide();
    } else {
        mark->Show();
        mark->SetValue(val);
    }
}
