/*
 * Keeps a boolean state and draws it on two label buttons. A click reaches SwitchState, which
 * flips isOn and calls ShowState; that restyles both sides and then runs the callback of the new
 * state. TurnOn and TurnOff use the same drawing path with isInit true, which returns before the
 * callback.
 */
#include "ui/widgets/SwitchButtonWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UILabel.h"
#include "ui/UiStyle.h"
#include "ui/widgets/LabelButtonWidget.h"

void SwitchButtonWidget::Awake() {
    CacheObject();
    AdaptView();
}

void SwitchButtonWidget::Start() {
    // AbstractWidget::Start is not called, since Awake has already adapted the view.
    SetDelegate(ui::Weak(this, &SwitchButtonWidget::SwitchState));
}

void SwitchButtonWidget::SetLabel(const std::string& txt) {
    if (auto* l = label.Get()) l->text = txt;
}

void SwitchButtonWidget::InitLabel(const std::string& labelTitle, const std::string& labelOn,
                                   const std::string& labelOff) {
    SetLabel(labelTitle);
    if (auto* b = btnOn.Get()) b->SetLabel(labelOn);
    if (auto* b = btnOff.Get()) b->SetLabel(labelOff);
}

void SwitchButtonWidget::InitDelegate(ClickDelegate on, ClickDelegate off) {
    delOn = std::move(on);
    delOff = std::move(off);
}

void SwitchButtonWidget::TurnOn() {
    isOn = true;
    ShowState(true);
}

void SwitchButtonWidget::TurnOff() {
    isOn = false;
    ShowState(true);
}

void SwitchButtonWidget::SwitchState(engine::GameObject*) {
    if (!isSwitchAble) return;
    isOn = !isOn;
    ShowState(false);
}

namespace {

// labelX is an absolute local x, so repeated calls do not add up; y and z are kept.
void ShowSide(LabelButtonWidget* side, bool lit, float labelX) {
    if (side == nullptr) return;
    if (auto* bg = side->GetObjBG()) bg->SetActive(lit);
    if (auto* l = side->label.Get()) {
        auto p = l->transform().localPosition();
        l->transform().SetLocalPosition({labelX, p.y, p.z});
        l->color = lit ? ui::style::SWITCH_ON : ui::style::LABEL_GREY;
    }
}

}  // namespace

void SwitchButtonWidget::ShowState(bool isInit) {
    if (isOn) {
        ShowSide(btnOn.Get(), true, 0.f);
        // An unlit label is shifted by 10 units, to +10 on the off side and -10 on the on side; a
        // lit one sits at 0.
        ShowSide(btnOff.Get(), false, 10.f);
    } else {
        ShowSide(btnOn.Get(), false, -10.f);
        ShowSide(btnOff.Get(), true, 0.f);
    }
    if (isInit) return;
    ui::Call(isOn ? delOn : delOff, nullptr);
}

void SwitchButtonWidget::Disabled() {
    for (LabelButtonWidget* side : {btnOn.Get(), btnOff.Get()}) {
        if (side == nullptr) continue;
        side->Disabled(false);
        if (auto* tint = side->GetComponent<engine::UIButtonColor>()) tint->SetEnabled(true);
        side->SetAlpha(0.7f);
    }
    // SwitchState checks this flag; TurnOn and TurnOff do not, so code can still change the state.
    isSwitchAble = false;
}
