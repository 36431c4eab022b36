/*
 * Writes the dialog's title, and does nothing when no title label is linked.
 */
#include "ui/dialogs/DialogBaseWidget.h"

#include "engine/gui/UILabel.h"

void DialogBaseWidget::SetTitle(const std::string& title) {
    if (auto* l = labelTitle.Get()) l->text = title;
}
