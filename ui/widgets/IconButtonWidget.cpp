/*
 * Fills one icon and one label in two layouts, price or plain text, by changing pivots, positions
 * and sprite names in place. Going to text destroys the icon sprite, so a later price shows
 * without one. The corner badge is a separate object that this button creates, shows, hides and
 * drops through markLabel.
 */
#include "ui/widgets/IconButtonWidget.h"

#include "catalogue/BuyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "profile/text/i18n.h"
#include "ui/widgets/ItemMarkCornerWidget.h"

void IconButtonWidget::SetLabel(const std::string& txt) {
    if (auto* l = label.Get()) l->text = txt;
}

void IconButtonWidget::SetLabel(int labelId) {
    SetLabel(i18n::GetString(labelId));
}

void IconButtonWidget::SetLabelSub(const std::string& txt) {
    if (auto* l = labelSub.Get()) l->text = txt;
}

void IconButtonWidget::SetLabelSub(int labelId) {
    SetLabelSub(i18n::GetString(labelId));
}

void IconButtonWidget::ShowCurrencyContent(const BuyInfo* info) {
    if (info == nullptr || info->TypeCurrency() != 1) return;
    auto* i = icon.Get();
    auto* l = label.Get();
    if (i) {
        i->gameObject()->SetActive(true);
        i->spriteName = IMG_COIN;
    }
    if (l) {
        // With the pivot at the left edge a longer price grows to the right, away from the icon.
        l->pivot = {0.f, 0.5f};
        l->text = std::to_string(info->Currency());
    }
    auto* bg = imgBG.Get();
    // Only this background has fixed places for icon and price; on others both stay where they
    // were. Just x is replaced, so y and z keep the template's values.
    if (bg && bg->spriteName == IMG_BG_1) {
        if (i) {
            auto p = i->transform().localPosition();
            i->transform().SetLocalPosition({-35, p.y, p.z});
        }
        if (l) {
            auto p = l->transform().localPosition();
            l->transform().SetLocalPosition({-23, p.y, p.z});
        }
    }
}

void IconButtonWidget::ShowCurrencyContent(int /*buyId*/) {
    const BuyInfo empty;
    ShowCurrencyContent(&empty);
}

void IconButtonWidget::ShowLabelContent(const std::string& txt) {
    if (auto* i = icon.Get()) {
        // Destroys the sprite component, not its object; the reference is cleared so that later
        // calls skip the icon.
        engine::Destroy(i);
        icon.Reset();
    }
    if (auto* l = label.Get()) {
        // The centre pivot undoes the left alignment a price may have left behind, so the text is
        // centred on its position.
        l->pivot = {0.5f, 0.5f};
        l->transform().SetLocalPosition({0, -3, 0});
        l->text = txt;
    }
}

void IconButtonWidget::SetMarkValue(int val) {
    if (!markLabel) {
        auto* bg = imgBG.Get();
        // Whole units, truncated toward zero, as the badge art is aligned to them.
        const int w = bg ? static_cast<int>(bg->width) : 0;
        const int h = bg ? static_cast<int>(bg->height) : 0;
        // Offsets from the button's centre: a 90 by 61 background gives x = -45 and y = 30 - 5 =
        // 25, just under the top edge.
        const int x = -(w / 2);
        const int y = h / 2 - 5;
        markLabel = ItemMarkCornerWidget::Create(gameObject(), {static_cast<float>(x), static_cast<float>(y), 0}, 0);
    }
    auto* mark = markLabel.Get();
    // Create can return null; the reference then stays empty and the next call tries again.
    if (mark == nullptr) return;
    if (val <= 0) {
        // A hidden badge keeps its object and its old number until a positive value shows it
        // again.
        mark->Hide();
    } else {
        mark->Show();
        mark->SetValue(val);
    }
}

void IconButtonWidget::RemoveMark() {
    if (auto* mark = markLabel.Get()) mark->Remove();
    // An empty reference makes the next SetMarkValue build a new badge.
    markLabel.Reset();
}

ItemMarkCornerWidget* IconButtonWidget::MarkLabel() const {
    return markLabel.Get();
}
